// "Dodatkowe pikietaże" of the cross-section dialog and merilon-cli's --at: whatever is typed,
// the list is read or refused with a word of the text, and the chainages that get a section are
// ascending, each centimetre once, inside the range, with every chainage typed either among
// them or reported as outside.
#include <algorithm>
#include <cmath>

#include "alignment/alignment.h"
#include "alignment/surface_sections.h"
#include "fuzz_program.h"

using namespace merilon;
using namespace merilon::fuzzing;

namespace {

// The chainages of prosta_luk.TRS: a straight, an arc and a straight.
Alignment& sharedAlignment() {
  static Alignment alignment = [] {
    Alignment a;
    QuietPlatform platform;
    if (!a.initialise(platform) || !a.setRecords(platform, {{0, 0, 0, 0, 0, 0},
                                                            {100, 0, 100, 0, 100, 0},
                                                            {257.08, 100, 200, 1.5708, 0, 0},
                                                            {357.08, 200, 200, 1.5708, 0, 0}})) {
      propertyFailed("no alignment");
    }
    return a;
  }();
  return alignment;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte shapes the range and the step, the rest is the typed text.
  const unsigned shape = size > 0 ? data[0] : 0;
  const std::string_view text = size > 0 ? asText(data + 1, size - 1) : std::string_view{};
  std::vector<double> extra;
  std::string bad;
  if (!parseChainageList(text, extra, bad)) {
    if (bad.empty() || text.find(bad) == std::string_view::npos ||
        bad.find_first_of(";,") != std::string::npos) {
      propertyFailed("refused without a word of the text: " + bad);
    }
    return 0;
  }
  if (!std::all_of(extra.begin(), extra.end(), [](double c) { return std::isfinite(c); })) {
    propertyFailed("a chainage that is no number");
  }
  SurfaceSectionParams p;
  p.startChainage = (shape & 7) * 25.0;
  p.endChainage = p.startChainage + 0.01 + (shape >> 3) * 11.3;
  p.step = 0.5 + (shape % 5) * 7;
  p.mainPoints = shape & 1;
  p.extraChainages = extra;
  std::vector<double> outside;
  const std::vector<double> chainages = surfaceSectionChainages(sharedAlignment(), p, &outside);
  const long long first = chainageCentimetres(p.startChainage);
  const long long last = chainageCentimetres(p.endChainage);
  for (std::size_t k = 0; k < chainages.size(); ++k) {
    const long long key = chainageCentimetres(chainages[k]);
    if (key < first || key > last) propertyFailed("a section outside the range");
    if (k > 0 && key <= chainageCentimetres(chainages[k - 1])) {
      propertyFailed("sections not ascending or a centimetre twice");
    }
  }
  for (double c : extra) {
    const bool far = c < p.startChainage - 0.006 || c > p.endChainage + 0.006;
    const bool reported = std::find(outside.begin(), outside.end(), c) != outside.end();
    if (far && !reported) propertyFailed("a chainage outside the range not reported");
    if (!reported && std::none_of(chainages.begin(), chainages.end(), [&](double s) {
          return chainageCentimetres(s) == chainageCentimetres(c);
        })) {
      propertyFailed("a chainage inside the range got no section");
    }
  }
  return 0;
}
