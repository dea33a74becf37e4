// Cross-sections taken from the terrain model instead of from points measured along the section
// lines: at a step along the alignment, at its main points and at chosen chainages, each across
// the axis with a point wherever the terrain changes slope (every triangle edge crossed), written
// as the same .TER text as the point method writes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "alignment/cross_sections.h"

namespace merilon {

class Alignment;
class TerrainModel;

struct SurfaceSectionParams {
  double startChainage = 0;
  double endChainage = 0;
  // Sections at start, start + step, ... up to the end chainage; the end chainage always gets
  // one, so the range is covered to its end whatever the step.
  double step = 10;
  bool mainPoints = false;                 // also at every main point of the alignment in the range
  std::vector<double> extraChainages;      // also at these, when in the range
  double leftWidth = 50, rightWidth = 50;  // metres from the axis, both positive
  // A point whose height differs by less than this from the line through its neighbours is
  // left out (ends, axis and breakline crossings stay).
  double accuracy = 0.01;
};

enum class SurfaceSectionsStatus { Done, BadStep, EmptyRange, BadWidth, EmptyModel };

struct SurfaceSectionsResult {
  int written = 0;
  // Sections the model does not reach at all, and their chainages.
  int skipped = 0;
  std::vector<double> skippedChainages;
};

// Chainages compare in whole centimetres, as the file writes them.
long long chainageCentimetres(double chainage);

// "125.50;310" (semicolons or commas between, blanks ignored) into numbers; false with the
// first word that is not a number in `bad`.
bool parseChainageList(std::string_view text, std::vector<double>& out, std::string& bad);

// The chainages that get a section, ascending, each centimetre once. Extra chainages outside
// the range are left out and put into `outside`.
std::vector<double> surfaceSectionChainages(const Alignment& alignment,
                                            const SurfaceSectionParams& params,
                                            std::vector<double>* outside = nullptr);

// Names the breakline a section crosses: the code of the first line passing within a
// millimetre of the place.
class BreaklineNames {
 public:
  explicit BreaklineNames(const TerrainModel& model);
  std::string nameAt(double x, double y) const;

 private:
  struct Box {
    double minX, minY, maxX, maxY;
  };
  const TerrainModel& model_;
  std::vector<Box> boxes_;
};

// One section: false when the model does not reach it. Offsets are negative to the left.
// `limited` tells whether points had to be taken away to meet the file's limit per section.
bool surfaceSection(const TerrainModel& model, Alignment& alignment, double chainage,
                    const SurfaceSectionParams& params, const BreaklineNames& names,
                    std::vector<TerPoint>& points, bool* limited = nullptr);

// What a run refuses before it looks at the model: a step that is not positive, a range empty
// in whole centimetres, no width.
SurfaceSectionsStatus checkSurfaceSectionParams(const SurfaceSectionParams& params);

// The whole run into `workText` (the .TER text), logging as the point method does plus the
// skipped sections. Anything but Done leaves `workText` empty; the message says why.
SurfaceSectionsStatus generateSurfaceSections(const TerrainModel& model, Alignment& alignment,
                                              const SurfaceSectionParams& params,
                                              std::vector<std::string>& workText,
                                              SurfaceSectionsResult& result,
                                              const CrossSectionReport& report = {});

std::string surfaceSectionsStatusMessage(SurfaceSectionsStatus status,
                                         const SurfaceSectionParams& params);

}  // namespace merilon
