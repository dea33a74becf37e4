/*
 * Builds terrain cross-sections at chosen chainages of an alignment. surfaceSectionChainages
 * merges the regular steps, the main points and any extra chainages into one sorted list of whole
 * centimetres. For each chainage, surfaceSection collects the model's crossings along the
 * perpendicular from the left width to the right width, adds the axis, and thins the points to the
 * given accuracy. limitPoints then cuts them to the per-section limit, and points on a breakline
 * are named through BreaklineNames. generateSurfaceSections checks the parameters, runs this for
 * every chainage and writes the .TER text, logging the chainages it left out.
 */
#include "alignment/surface_sections.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "alignment/alignment.h"
#include "alignment/alignment_geometry.h"
#include "platform/number_text.h"
#include "terrain/terrain_model.h"

namespace merilon {
namespace {

std::string fixed2(double v) { return formatFixed(v, 2); }

// A section point before thinning: where it lies and whether it must stay.
struct Candidate {
  double offset = 0, z = 0, x = 0, y = 0;
  // keep marks points that thinning and limiting must not drop. breakline marks the points that
  // later receive a breakline name.
  bool keep = false;  // an end of a part inside the model, the axis or a breakline
  bool breakline = false;
};

// How far b lies in height from the line through a and c.
double deviation(const Candidate& a, const Candidate& b, const Candidate& c) {
  // A zero or negative span falls back to the plain height difference. With a = (0, 0), c = (10,
  // 10) and b = (4, 3), the line gives 4 at b, so the result is 1.
  const double span = c.offset - a.offset;
  if (span <= 0) return std::fabs(b.z - a.z);
  return std::fabs(b.z - (a.z + (b.offset - a.offset) / span * (c.z - a.z)));
}

// Leaves out, part by part, a point when it and every point left out since the last one kept lie
// within `accuracy` of the line from that point to the next one, so that the section drawn
// through the points kept stays within `accuracy` of the surface.
void thin(const std::vector<Candidate>& in, const std::vector<bool>& partStart, double accuracy,
          std::vector<Candidate>& out) {
  // Each point is tested against the chord from the last kept point to the next input point, and
  // all points skipped since then are rechecked. The first point failing accuracy is kept. A
  // part's last point is always kept, so in[i + 1] is never read past a part's end.
  out.clear();
  std::size_t lastKept = 0;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const bool partEnd = i + 1 == in.size() || partStart[i + 1];
    bool keep = partStart[i] || partEnd || in[i].keep;
    for (std::size_t j = lastKept + 1; !keep && j <= i; ++j) {
      keep = deviation(in[lastKept], in[j], in[i + 1]) >= accuracy;
    }
    if (keep) {
      out.push_back(in[i]);
      lastKept = i;
    }
  }
}

// Takes away the points that change the section least until the file's limit per section is
// met (points that must stay are never taken).
bool limitPoints(std::vector<Candidate>& points) {
  bool cut = false;
  while (points.size() > static_cast<std::size_t>(kMaxSectionPoints)) {
    std::size_t best = 0;
    double bestDeviation = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
      if (points[i].keep) continue;
      const double d = deviation(points[i - 1], points[i], points[i + 1]);
      if (d < bestDeviation) {
        bestDeviation = d;
        best = i;
      }
    }
    // best stays 0 when every interior point is marked keep. The loop then stops over the limit
    // instead of running forever.
    if (best == 0) break;
    points.erase(points.begin() + static_cast<std::ptrdiff_t>(best));
    cut = true;
  }
  return cut;
}

}  // namespace

long long chainageCentimetres(double chainage) {
  // A chainage typed beyond any road compares as one far chainage: its centimetres would not
  // fit the count.
  constexpr double kFar = 1e15;
  // Values of 1e15 or more in magnitude, or NaN, all map to ±1e17 centimetres. A NaN maps to the
  // positive value.
  if (!(std::fabs(chainage) < kFar)) return (chainage < 0 ? -100 : 100) * 1'000'000'000'000'000LL;
  // The centimetres the file will show, rounded as the text is (not as the binary value is).
  const std::string text = formatFixed(chainage, 2);
  long long value = 0;
  for (char ch : text) {
    if (ch >= '0' && ch <= '9') value = value * 10 + (ch - '0');
  }
  return text.starts_with('-') ? -value : value;
}

// Fields are separated by ';' or ','. Blanks around a field are trimmed and empty fields are
// skipped, so "1; 2,, 3" gives 1, 2, 3. The first unreadable or infinite field stops parsing; it
// goes to `bad`, and `out` keeps the values read before it.
bool parseChainageList(std::string_view text, std::vector<double>& out, std::string& bad) {
  out.clear();
  std::size_t pos = 0;
  // Using <= reads the last field after the last separator. An empty text gives one empty field
  // and succeeds with no values.
  while (pos <= text.size()) {
    std::size_t end = text.find_first_of(";,", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(pos, end - pos);
    while (!word.empty() && (word.front() == ' ' || word.front() == '\t')) word.remove_prefix(1);
    while (!word.empty() && (word.back() == ' ' || word.back() == '\t')) word.remove_suffix(1);
    if (!word.empty()) {
      const auto value = parseDouble(word);
      if (!value || !std::isfinite(*value)) {
        bad = std::string(word);
        return false;
      }
      out.push_back(*value);
    }
    pos = end + 1;
  }
  return true;
}

std::vector<double> surfaceSectionChainages(const Alignment& alignment,
                                            const SurfaceSectionParams& p,
                                            std::vector<double>* outside) {
  const long long first = chainageCentimetres(p.startChainage);
  const long long last = chainageCentimetres(p.endChainage);
  std::vector<long long> keys;
  if (p.step > 0 && last >= first) {
    for (long long k = 0;; ++k) {
      // Each step is computed from the start as start + k·step rather than by repeated addition,
      // so rounding does not build up along the range.
      const long long key = chainageCentimetres(p.startChainage + static_cast<double>(k) * p.step);
      if (key > last) break;
      keys.push_back(key);
    }
    // The end of the range is always added. With start 0, end 105 and step 25, the keys are 0,
    // 2500, 5000, 7500, 10000 and then 10500.
    keys.push_back(last);
  }
  auto inRange = [&](long long key) { return key >= first && key <= last; };
  if (p.mainPoints) {
    for (int k = alignment.first; k <= alignment.count; ++k) {
      const long long key = chainageCentimetres(alignment.chainage[static_cast<std::size_t>(k)]);
      if (inRange(key)) keys.push_back(key);
    }
  }
  // An extra chainage outside the range is passed to `outside` when it is given, and otherwise
  // dropped.
  for (double c : p.extraChainages) {
    if (inRange(chainageCentimetres(c))) {
      keys.push_back(chainageCentimetres(c));
    } else if (outside) {
      outside->push_back(c);
    }
  }
  std::sort(keys.begin(), keys.end());
  // Sorting and removing duplicates merges a step, a main point and an extra chainage that fall on
  // the same centimetre.
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  std::vector<double> chainages;
  chainages.reserve(keys.size());
  for (long long key : keys) chainages.push_back(static_cast<double>(key) / 100);
  return chainages;
}

// Boxes are stored in the same order as model.breaklines(), so nameAt can pair them by index. A
// line without vertices keeps an inverted infinite box and is never matched.
BreaklineNames::BreaklineNames(const TerrainModel& model) : model_(model) {
  for (const TerrainLine& line : model.breaklines()) {
    Box box{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
            -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (const auto& v : line.vertices) {
      box.minX = std::min(box.minX, v.x);
      box.minY = std::min(box.minY, v.y);
      box.maxX = std::max(box.maxX, v.x);
      box.maxY = std::max(box.maxY, v.y);
    }
    boxes_.push_back(box);
  }
}

// Returns the code of the first breakline, in model order, with a segment within 1 mm of the
// point, or an empty string. The box test skips lines that are too far away before any segment is
// checked.
std::string BreaklineNames::nameAt(double x, double y) const {
  constexpr double kNear = 0.001;
  const auto& lines = model_.breaklines();
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const Box& b = boxes_[l];
    if (x < b.minX - kNear || x > b.maxX + kNear || y < b.minY - kNear || y > b.maxY + kNear) {
      continue;
    }
    const auto& v = lines[l].vertices;
    // A closed line adds the segment from the last vertex back to the first. Lines with fewer than
    // two vertices are skipped by the loop condition.
    const std::size_t segments = lines[l].closed ? v.size() : v.size() - 1;
    for (std::size_t i = 0; i < segments && v.size() >= 2; ++i) {
      const auto& a = v[i];
      const auto& c = v[(i + 1) % v.size()];
      const double ex = c.x - a.x, ey = c.y - a.y;
      const double len2 = ex * ex + ey * ey;
      // The point is projected onto the segment and clamped to it. A zero-length segment is
      // measured from its first vertex.
      double t = len2 > 0 ? ((x - a.x) * ex + (y - a.y) * ey) / len2 : 0;
      t = std::clamp(t, 0.0, 1.0);
      const double dx = a.x + t * ex - x, dy = a.y + t * ey - y;
      if (dx * dx + dy * dy <= kNear * kNear) return lines[l].code;
    }
  }
  return {};
}

bool surfaceSection(const TerrainModel& model, Alignment& alignment, double chainage,
                    const SurfaceSectionParams& p, const BreaklineNames& names,
                    std::vector<TerPoint>& points, bool* limited) {
  points.clear();
  double ax, ay, azimuth, lx, ly, rx, ry;
  pointAtChainage(alignment, chainage, ax, ay, azimuth);
  offsetPoint(ax, ay, azimuth, -p.leftWidth, lx, ly);
  offsetPoint(ax, ay, azimuth, p.rightWidth, rx, ry);
  // Each thread reuses its own buffers across calls, so their capacity is not reallocated for
  // every section.
  thread_local std::vector<TerrainCrossing> crossings;
  model.crossingsAlong(lx, ly, rx, ry, crossings);
  // No crossing means the perpendicular misses the model. The caller counts the chainage as
  // skipped.
  if (crossings.empty()) return false;

  const double width = p.leftWidth + p.rightWidth;
  // t is the fraction of the way from left to right. With leftWidth 10 and rightWidth 20, the axis
  // is at t = 1/3 and a crossing at t = 0.5 lies at offset -10 + 0.5·30 = 5.
  const double axisT = width > 0 ? p.leftWidth / width : 0;
  thread_local std::vector<Candidate> all, kept;
  thread_local std::vector<bool> partStart;
  all.clear();
  partStart.clear();
  bool axisDone = false;
  for (std::size_t i = 0; i < crossings.size(); ++i) {
    const TerrainCrossing& c = crossings[i];
    // The axis between this crossing and the previous one of the same part: the surface is
    // linear there, so its height lies on the line between them.
    if (!axisDone && i > 0 && !c.afterGap && crossings[i - 1].t < axisT && axisT < c.t) {
      const TerrainCrossing& a = crossings[i - 1];
      const double f = (axisT - a.t) / (c.t - a.t);
      all.push_back(Candidate{0, a.z + f * (c.z - a.z), ax, ay, true, false});
      partStart.push_back(false);
      axisDone = true;
    }
    Candidate point{-p.leftWidth + c.t * width, c.z, c.x, c.y, c.onBreakline, c.onBreakline};
    // A crossing within 0.5 mm of the axis becomes the axis point itself, at offset 0, instead of
    // a separate point being inserted.
    if (!axisDone && std::fabs(c.t - axisT) * width < 0.0005) {
      point.offset = 0;
      point.keep = true;
      axisDone = true;
    }
    all.push_back(point);
    // A new part begins at the first crossing and after every gap. thin keeps both ends of each
    // part.
    partStart.push_back(i == 0 || c.afterGap);
  }
  thin(all, partStart, p.accuracy, kept);
  const bool cut = limitPoints(kept);
  if (limited) *limited = cut;
  points.reserve(kept.size());
  for (const Candidate& c : kept) {
    // Only breakline points are looked up by name. Every point is written with 0 in its third
    // field.
    points.push_back(TerPoint{c.offset, c.z, 0, c.breakline ? names.nameAt(c.x, c.y) : ""});
  }
  return true;
}

SurfaceSectionsStatus checkSurfaceSectionParams(const SurfaceSectionParams& p) {
  // The negated comparisons also reject NaN, and isfinite rejects an infinite step.
  if (!(p.step > 0) || !std::isfinite(p.step)) return SurfaceSectionsStatus::BadStep;
  if (!(chainageCentimetres(p.endChainage) > chainageCentimetres(p.startChainage))) {
    return SurfaceSectionsStatus::EmptyRange;
  }
  // Both widths must be non-negative, and together greater than zero, so that t can be turned into
  // an offset.
  if (!(p.leftWidth >= 0) || !(p.rightWidth >= 0) || !(p.leftWidth + p.rightWidth > 0)) {
    return SurfaceSectionsStatus::BadWidth;
  }
  return SurfaceSectionsStatus::Done;
}

SurfaceSectionsStatus generateSurfaceSections(const TerrainModel& model, Alignment& alignment,
                                              const SurfaceSectionParams& p,
                                              std::vector<std::string>& workText,
                                              SurfaceSectionsResult& result,
                                              const CrossSectionReport& report) {
  // The outputs are cleared first, so a refused call leaves them empty.
  workText.clear();
  result = SurfaceSectionsResult{};
  if (const SurfaceSectionsStatus refused = checkSurfaceSectionParams(p);
      refused != SurfaceSectionsStatus::Done) {
    return refused;
  }
  auto log = [&](const std::string& text) {
    if (report.log) report.log(text);
  };

  std::vector<double> outside;
  const std::vector<double> chainages = surfaceSectionChainages(alignment, p, &outside);
  if (!outside.empty()) {
    std::string list;
    for (double c : outside) list += (list.empty() ? "" : ", ") + fixed2(c);
    log("Pominięte pikietaże spoza zakresu: " + list);
  }
  // The breakline boxes are built once and shared by every section.
  const BreaklineNames names(model);
  startTerText(workText);
  if (report.progressStart) report.progressStart(static_cast<int>(chainages.size()));
  std::vector<TerPoint> section;
  double firstChainage = 0, lastChainage = 0;
  for (std::size_t k = 0; k < chainages.size(); ++k) {
    const double c = chainages[k];
    // Progress is reported at every 64th chainage, starting with the first.
    if (report.progressPosition && k % 64 == 0) report.progressPosition(static_cast<int>(k));
    bool limited = false;
    if (!surfaceSection(model, alignment, c, p, names, section, &limited)) {
      ++result.skipped;
      result.skippedChainages.push_back(c);
      continue;
    }
    // The limit is checked only after another section inside the model is found. It is logged at
    // that chainage, and the rest of the list is not processed.
    if (result.written == kMaxSections) {
      log("Przekroczono limit " + formatInt(kMaxSections) + " poprzeczek w pikietażu " + fixed2(c) +
          ", pozostałe pikietaże pominięto");
      break;
    }
    if (limited) {
      log("W pikietażu " + fixed2(c) + " przekroczono zakres punktów dla jednej poprzeczki " +
          formatInt(kMaxSectionPoints));
    }
    if (result.written == 0) firstChainage = c;
    lastChainage = c;
    ++result.written;
    appendTerSection(workText, c, section);
    if (report.status) report.status("Wygenerowano poprzeczkę w pikietażu " + fixed2(c));
  }
  // Asked only now: whether the model is empty takes a look at all of it.
  if (result.written == 0 && model.empty()) {
    workText.clear();
    result = SurfaceSectionsResult{};
    return SurfaceSectionsStatus::EmptyModel;
  }
  finishTerText(workText, result.written, firstChainage, lastChainage, lastChainage, report.log);
  if (result.skipped > 0) {
    std::string list;
    // The log lists at most the first five skipped chainages, followed by "…" when there are more.
    for (std::size_t k = 0; k < result.skippedChainages.size() && k < 5; ++k) {
      list += (k == 0 ? "" : ", ") + fixed2(result.skippedChainages[k]);
    }
    if (result.skippedChainages.size() > 5) list += ", …";
    log("Poprzeczki poza modelem terenu (pominięte): " + formatInt(result.skipped) + " (" + list +
        ")");
  }
  return SurfaceSectionsStatus::Done;
}

std::string surfaceSectionsStatusMessage(SurfaceSectionsStatus status,
                                         const SurfaceSectionParams& p) {
  switch (status) {
    case SurfaceSectionsStatus::Done:
      return {};
    case SurfaceSectionsStatus::BadStep:
      return "Krok poprzeczek musi być dodatni (podano " + formatGeneral(p.step) + ")";
    case SurfaceSectionsStatus::EmptyRange:
      return "Pusty zakres pikietaży: " + fixed2(p.startChainage) + " - " + fixed2(p.endChainage);
    case SurfaceSectionsStatus::BadWidth:
      return "Szerokość poprzeczki musi być dodatnia";
    case SurfaceSectionsStatus::EmptyModel:
      return "Model terenu nie ma trójkątów";
  }
  return {};
}

}  // namespace merilon
