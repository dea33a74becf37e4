// The road axis as a LandXML <Alignment>: its elements as <Line>, <Curve> and <Spiral
// spiType="clothoid"> of <CoordGeom>, stationed as the alignment itself, with the terrain's
// longitudinal profile (<Profile><ProfSurf>) and the sections of a .TER file (<CrossSects>).
#pragma once

#include <string>
#include <vector>

#include "alignment/alignment.h"
#include "alignment/cross_section_text.h"
#include "alignment/surface_profile.h"
#include "landxml/xml_out.h"

namespace merilon {

struct LandXmlAlignmentContent {
  Alignment* alignment = nullptr;
  std::string name;
  // The profile and the sections of the surface named `surfaceName` (null: none).
  const std::vector<ProfilePoint>* profile = nullptr;
  const CrossSectionText* sections = nullptr;
  std::string surfaceName;
};

// Writes the <Alignment> element at nesting level `depth`. Coordinates, lengths and radii carry
// 15 significant digits, so that an axis read back lies within a micrometre of this one.
void writeLandXmlAlignment(XmlOut& out, int depth, const LandXmlAlignmentContent& content);

}  // namespace merilon
