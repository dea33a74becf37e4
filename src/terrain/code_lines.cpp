#include "terrain/code_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>

#include "alignment/alignment.h"
#include "alignment/alignment_geometry.h"
#include "platform/cp1250.h"
#include "platform/number_text.h"
#include "points/no_value.h"
#include "points/point_store.h"

namespace merilon {
namespace {

std::size_t u(int i) { return static_cast<std::size_t>(i); }

// Looks a point's symbol up among the codes without making a string of it.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Whole centimetres, as chainages and offsets are written; huge figures saturate instead of
// overflowing.
long long centimetres(double v) {
  const double c = std::round(v * 100);
  if (!(c > -1e15)) return -1'000'000'000'000'000LL;
  if (!(c < 1e15)) return 1'000'000'000'000'000LL;
  return static_cast<long long>(c);
}

// Appends a vertex unless it stands where the line's last one does (to the millimetre): a shot
// taken twice adds no segment of no length.
void appendVertex(TerrainLine& line, double x, double y, double z) {
  if (!line.vertices.empty()) {
    const TerrainLineVertex& last = line.vertices.back();
    if (std::llround((x - last.x) * 1000) == 0 && std::llround((y - last.y) * 1000) == 0) return;
  }
  line.vertices.push_back({x, y, z});
}

// Keeps the lines of two vertices or more; the points of the others are counted as alone.
void keepLines(std::vector<TerrainLine>& lines, std::vector<int>& pointsPerLine,
               std::vector<TerrainLine>& out, int& kept, int& alone) {
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].vertices.size() >= 2) {
      out.push_back(std::move(lines[k]));
      ++kept;
    } else {
      alone += pointsPerLine[k];
    }
  }
}

// A symbol that one point alone carries names that point, not a line (the names the program
// gives, "P00012", are such), and is passed over without a word; the points of a symbol used
// more than once are the line's, those without a height counted.
void numberedLines(const PointStore& points, std::vector<TerrainLine>& out,
                   CodeLinesReport& report) {
  std::vector<std::pair<std::string_view, int>> numbered;
  for (int i = 1; i <= points.pointCount(); ++i) {
    const std::string_view symbol = points.pointName[u(i)].raw();
    if (!numberedLineCode(symbol).empty()) numbered.emplace_back(symbol, i);
  }
  // Sorting keeps the work in n log n however many symbols there are; each symbol's points
  // stay in point-number order.
  std::sort(numbered.begin(), numbered.end());
  std::vector<TerrainLine> lines;
  std::vector<int> pointsPerLine;
  std::vector<int> firstIndex;
  for (std::size_t from = 0; from < numbered.size();) {
    std::size_t to = from + 1;
    while (to < numbered.size() && numbered[to].first == numbered[from].first) ++to;
    if (to - from >= 2) {
      TerrainLine line{decodeCp1250(numbered[from].first), {}, false};
      int withHeight = 0;
      for (std::size_t k = from; k < to; ++k) {
        const auto i = u(numbered[k].second);
        if (points.pointZ[i] == NO_VALUE_F) {
          ++report.withoutHeight;
          continue;
        }
        ++withHeight;
        appendVertex(line, points.pointX[i], points.pointY[i], points.pointZ[i]);
      }
      lines.push_back(std::move(line));
      pointsPerLine.push_back(withHeight);
      firstIndex.push_back(numbered[from].second);
    }
    from = to;
  }
  // The lines in the order their symbols first occur.
  std::vector<std::size_t> order(lines.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::sort(order.begin(), order.end(),
            [&firstIndex](std::size_t a, std::size_t b) { return firstIndex[a] < firstIndex[b]; });
  std::vector<TerrainLine> ordered;
  std::vector<int> orderedCounts;
  for (std::size_t k : order) {
    ordered.push_back(std::move(lines[k]));
    orderedCounts.push_back(pointsPerLine[k]);
  }
  keepLines(ordered, orderedCounts, out, report.numberedLines, report.alone);
}

struct AlongPoint {
  std::size_t code = 0;
  int side = 0;  // 0 left, 1 right
  double chainage = 0;
  long long chainageCm = 0, offsetCm = 0;
  int index = 0;
};

void alongLines(const PointStore& points, Alignment& alignment, const CodeLineSettings& settings,
                std::vector<TerrainLine>& out, CodeLinesReport& report) {
  const std::vector<std::string> codes = parseLineCodes(settings.alongCodes);
  std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> codeIndex;
  for (std::size_t k = 0; k < codes.size(); ++k) codeIndex.try_emplace(encodeCp1250(codes[k]), k);
  if (codeIndex.empty()) return;

  double low = alignment.chainage[u(alignment.first)], high = low;
  for (int k = alignment.first; k <= alignment.count; ++k) {
    low = std::min(low, alignment.chainage[u(k)]);
    high = std::max(high, alignment.chainage[u(k)]);
  }
  // The projection stops this near its foot: a foot that near an end is still on the axis.
  constexpr double kTolerance = 0.0001;

  std::vector<AlongPoint> along;
  double chainage = low, offset = NO_VALUE_F;  // each projection starts from the last one
  for (int i = 1; i <= points.pointCount(); ++i) {
    const auto found = codeIndex.find(points.pointName[u(i)].raw());
    if (found == codeIndex.end()) continue;
    if (points.pointZ[u(i)] == NO_VALUE_F) {
      ++report.withoutHeight;
      continue;
    }
    double c = chainage, o = offset, footX = 0, footY = 0;
    if (!projectOnAlignment(alignment, points.pointX[u(i)], points.pointY[u(i)], c, o, footX,
                            footY) ||
        !(c >= low - kTolerance && c <= high + kTolerance)) {
      ++report.offAlignment;
      continue;
    }
    chainage = c;
    offset = o;
    const long long offsetCm = centimetres(o);
    if (offsetCm == 0) {
      ++report.onAxis;
      continue;
    }
    along.push_back({found->second, offsetCm < 0 ? 0 : 1, c, centimetres(c), offsetCm, i});
  }
  std::sort(along.begin(), along.end(), [](const AlongPoint& a, const AlongPoint& b) {
    if (a.code != b.code) return a.code < b.code;
    if (a.side != b.side) return a.side < b.side;
    if (a.chainage != b.chainage) return a.chainage < b.chainage;
    return a.index < b.index;
  });

  const long long gapCm = centimetres(settings.gap);
  std::vector<TerrainLine> lines;
  std::vector<int> pointsPerLine;
  struct LineEnd {
    std::size_t line;
    long long chainageCm;
  };
  // The open lines of the code and side being joined, by the offset of their last point.
  std::multimap<long long, LineEnd> open;
  for (std::size_t k = 0; k < along.size(); ++k) {
    const AlongPoint& p = along[k];
    if (k == 0 || p.code != along[k - 1].code || p.side != along[k - 1].side) open.clear();
    std::size_t line = lines.size();
    while (!open.empty()) {
      // The open line nearest across: the first at or beyond the offset, or the one before.
      auto nearest = open.lower_bound(p.offsetCm);
      if (nearest == open.end() ||
          (nearest != open.begin() &&
           p.offsetCm - std::prev(nearest)->first <= nearest->first - p.offsetCm)) {
        nearest = std::prev(nearest);
      }
      const long long alongCm = p.chainageCm - nearest->second.chainageCm;
      if (alongCm > gapCm) {
        // Too far back for this point, and so for every later one.
        open.erase(nearest);
        continue;
      }
      if (std::llabs(p.offsetCm - nearest->first) <= alongCm) {
        line = nearest->second.line;
        open.erase(nearest);
      }
      break;
    }
    if (line == lines.size()) {
      lines.push_back({codes[p.code], {}, false});
      pointsPerLine.push_back(0);
    }
    open.emplace(p.offsetCm, LineEnd{line, p.chainageCm});
    ++pointsPerLine[line];
    appendVertex(lines[line], points.pointX[u(p.index)], points.pointY[u(p.index)],
                 points.pointZ[u(p.index)]);
  }
  keepLines(lines, pointsPerLine, out, report.alongLines, report.alone);
}

}  // namespace

std::vector<std::string> parseLineCodes(std::string_view text) {
  std::vector<std::string> codes;
  while (true) {
    const std::size_t comma = text.find(',');
    std::string_view code = text.substr(0, comma);
    while (!code.empty() && isBlank(code.front())) code.remove_prefix(1);
    while (!code.empty() && isBlank(code.back())) code.remove_suffix(1);
    if (!code.empty()) codes.emplace_back(code);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return codes;
}

std::string_view numberedLineCode(std::string_view symbol) {
  std::size_t digits = symbol.size();
  while (digits > 0 && isDigit(symbol[digits - 1])) --digits;
  if (digits == symbol.size() || digits == 0) return {};
  const std::string_view code = symbol.substr(0, digits);
  for (char c : code) {
    if (isDigit(c) || isBlank(c)) return {};
  }
  return code;
}

std::vector<TerrainLine> codeLines(const PointStore& points, Alignment* alignment,
                                   const CodeLineSettings& settings, CodeLinesReport& report) {
  report = {};
  std::vector<TerrainLine> lines;
  numberedLines(points, lines, report);
  if (alignment != nullptr && alignment->count >= 1 && alignment->first <= alignment->count) {
    alongLines(points, *alignment, settings, lines, report);
  }
  return lines;
}

std::vector<std::string> codeLinesLog(const CodeLinesReport& report) {
  std::vector<std::string> log;
  log.push_back("Linie z kodów punktów: " + formatInt(report.numberedLines + report.alongLines) +
                " (z numerowanych symboli " + formatInt(report.numberedLines) + ", wzdłuż trasy " +
                formatInt(report.alongLines) + ")");
  const std::pair<int, const char*> leftOut[] = {
      {report.withoutHeight, "bez wysokości"},
      {report.offAlignment, "poza trasą"},
      {report.onAxis, "na osi trasy"},
      {report.alone, "bez drugiego punktu linii"},
  };
  for (const auto& [count, reason] : leftOut) {
    if (count > 0) {
      log.push_back("Pominięte punkty linii z kodów " + std::string(reason) + ": " +
                    formatInt(count));
    }
  }
  return log;
}

}  // namespace merilon
