// MERI_TEREN.knf as a user may edit it: whatever the lines say, the terrain settings stay in the
// ranges the dialog accepts.
#include "fuzz_program.h"
#include "terrain/terrain_settings.h"

using namespace merilon;
using namespace merilon::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzFolder folder;
  const auto file = folder.put(kTerrainSettingsFile, asText(data, size));
  TerrainSettings s;
  readTerrainSettings(file, s);
  if (!validContourInterval(s.contourInterval)) propertyFailed("contour interval out of range");
  if (!validIndexEvery(s.indexEvery)) propertyFailed("index contour step out of range");
  if (!validLength(s.lineGap) || !validLength(s.gridCell)) propertyFailed("a length not above 0");
  if (s.maxBorderEdge != 0 && !validLength(s.maxBorderEdge)) propertyFailed("border edge < 0");
  return 0;
}
