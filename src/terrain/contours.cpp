#include "terrain/contours.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "platform/number_text.h"

namespace merilon {
namespace {

constexpr double kMinInterval = 0.001;
constexpr double kMaxLevels = 1e6;
constexpr double kMaxLabelsPerLine = 10000;
// All the labels of a set: lines of absurd length at thousands of levels would otherwise ask for
// billions.
constexpr std::size_t kMaxLabels = 1000000;

// A point of a contour; `vertex` names the mesh vertex it lies on when that lies at the level.
struct Point {
  double x, y;
  std::int64_t vertex = -1;
  bool operator==(const Point&) const = default;
};

// The triangles around every vertex, so that the neighbour across an edge is found among a
// handful of candidates.
struct VertexTriangles {
  std::vector<std::uint32_t> start;  // vertexCount + 1 offsets into `triangles`
  std::vector<std::uint32_t> triangles;

  explicit VertexTriangles(const TerrainMesh& mesh) : start(mesh.vertexCount() + 1, 0) {
    for (const auto& t : mesh.triangles) {
      for (std::uint32_t v : t) ++start[v + 1];
    }
    for (std::size_t v = 1; v < start.size(); ++v) start[v] += start[v - 1];
    triangles.resize(start.back());
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
    for (std::uint32_t t = 0; t < mesh.triangles.size(); ++t) {
      for (std::uint32_t v : mesh.triangles[t]) triangles[fill[v]++] = t;
    }
  }
};

class Tracer {
 public:
  Tracer(const TerrainMesh& mesh, const VertexTriangles& around)
      : mesh_(mesh), around_(around), stamp_(mesh.triangles.size(), -1) {}

  // Follows the level from triangle `t` both ways; appends the points (without the repeated
  // first of a closed line) to `points`, returns whether the line closed.
  bool trace(std::uint32_t t, double level, int levelId, std::vector<Point>& points) {
    level_ = level;
    levelId_ = levelId;
    forward_.clear();
    backward_.clear();
    int entry = 0, exit = 0;
    crossingEdges(t, entry, exit);
    stamp_[t] = levelId;
    forward_.push_back(crossing(t, entry));
    forward_.push_back(crossing(t, exit));
    const bool closed = walk(t, exit, forward_, t);
    if (!closed) walk(t, entry, backward_, t);
    points.insert(points.end(), backward_.rbegin(), backward_.rend());
    points.insert(points.end(), forward_.begin(), forward_.end());
    if (closed) points.pop_back();  // the walk came back to the first crossing
    return closed;
  }

  bool visited(std::uint32_t t, int levelId) const { return stamp_[t] == levelId; }

 private:
  bool below(std::uint32_t v) const { return mesh_.z[v] < level_; }

  // The two edges (0: v0-v1, 1: v1-v2, 2: v2-v0) whose ends lie on both sides of the level;
  // `exit` is the one that runs from below to above going counter-clockwise, so that walking
  // from entry to exit keeps the higher ground on the left.
  void crossingEdges(std::uint32_t t, int& entry, int& exit) const {
    const auto& v = mesh_.triangles[t];
    entry = exit = -1;
    for (int e = 0; e < 3; ++e) {
      const bool a = below(v[e]), b = below(v[(e + 1) % 3]);
      if (a && !b) exit = e;
      if (!a && b) entry = e;
    }
  }

  // Where the level crosses edge `e`, computed from its lower end, so that both triangles of the
  // edge give the same point; exactly the upper vertex when that lies at the level.
  Point crossing(std::uint32_t t, int e) const {
    const auto& v = mesh_.triangles[t];
    std::uint32_t lo = v[e], hi = v[(e + 1) % 3];
    if (!below(lo)) std::swap(lo, hi);
    const double zl = mesh_.z[lo], zh = mesh_.z[hi];
    if (zh == level_) return {mesh_.x[hi], mesh_.y[hi], hi};
    const double f = (level_ - zl) / (zh - zl);
    return {mesh_.x[lo] + f * (mesh_.x[hi] - mesh_.x[lo]),
            mesh_.y[lo] + f * (mesh_.y[hi] - mesh_.y[lo])};
  }

  // The other triangle holding edge `e` of `t`, or none at the border: the first other one in
  // the order of the triangles. It is looked up around the end with fewer triangles, so that a
  // centre among points on a circle costs no scan of its whole fan at every step. Both ends have
  // long lists only in a mesh that is no proper surface (edges shared by many triangles); there
  // each answer is kept, instead of being scanned for again at every level.
  std::int64_t neighbour(std::uint32_t t, int e) {
    const auto& v = mesh_.triangles[t];
    std::uint32_t a = v[e], b = v[(e + 1) % 3];
    const std::uint32_t aCount = around_.start[a + 1] - around_.start[a];
    const std::uint32_t bCount = around_.start[b + 1] - around_.start[b];
    if (aCount > bCount) std::swap(a, b);
    constexpr std::uint32_t kShortScan = 32;
    const bool keep = std::min(aCount, bCount) > kShortScan;
    const std::uint64_t key = std::uint64_t{t} << 2 | static_cast<std::uint64_t>(e);
    if (keep) {
      if (const auto it = longScans_.find(key); it != longScans_.end()) return it->second;
    }
    std::int64_t found = -1;
    for (std::uint32_t k = around_.start[a]; k < around_.start[a + 1]; ++k) {
      const std::uint32_t u = around_.triangles[k];
      if (u == t) continue;
      const auto& w = mesh_.triangles[u];
      if (w[0] == b || w[1] == b || w[2] == b) {
        found = u;
        break;
      }
    }
    if (keep) longScans_.emplace(key, found);
    return found;
  }

  // Walks out of `t` through edge `e`, appending crossings, until the border or back at `start`
  // (true).
  bool walk(std::uint32_t t, int e, std::vector<Point>& points, std::uint32_t start) {
    for (;;) {
      const auto& v = mesh_.triangles[t];
      const std::int64_t next = neighbour(t, e);
      if (next < 0) return false;
      const auto u = static_cast<std::uint32_t>(next);
      if (u == start) return true;
      if (stamp_[u] == levelId_) return false;  // a mesh that is no proper surface
      const auto& w = mesh_.triangles[u];
      // In the neighbour the shared edge is one crossing edge; the walk leaves by the other.
      int out = -1;
      for (int f = 0; f < 3; ++f) {
        const std::uint32_t p = w[f], q = w[(f + 1) % 3];
        const bool shared =
            (p == v[e] && q == v[(e + 1) % 3]) || (q == v[e] && p == v[(e + 1) % 3]);
        if (!shared && below(p) != below(q)) out = f;
      }
      if (out < 0) return false;
      stamp_[u] = levelId_;
      points.push_back(crossing(u, out));
      t = u;
      e = out;
    }
  }

  const TerrainMesh& mesh_;
  const VertexTriangles& around_;
  std::vector<int> stamp_;
  std::unordered_map<std::uint64_t, std::int64_t> longScans_;  // 4 · triangle + edge
  double level_ = 0;
  int levelId_ = 0;
  std::vector<Point> forward_, backward_;
};

// Points repeated in a row (the crossings at a vertex lying at the level) become one; a line of
// fewer than two points is no line. (A ring of two is an edge at the level passed both ways.)
void dropRepeats(std::vector<Point>& line, bool closed) {
  auto end = std::unique(line.begin(), line.end());
  line.erase(end, line.end());
  if (closed && line.size() > 1 && line.front() == line.back()) line.pop_back();
  if (line.size() < 2) line.clear();
}

struct TracedLine {
  std::vector<Point> points;
  bool closed = false;
};

std::uint64_t edgeKey(const Point& a, const Point& b) {
  const auto lo = static_cast<std::uint64_t>(std::min(a.vertex, b.vertex));
  const auto hi = static_cast<std::uint64_t>(std::max(a.vertex, b.vertex));
  return lo << 32 | hi;
}

// An edge lying at the level with lower ground on both sides is passed twice, once on each
// side: those edges are cut out of the lines (which fall apart there into open pieces) and kept
// once each in `spurs`.
void cutDoubledEdges(std::vector<TracedLine>& lines, std::vector<std::pair<Point, Point>>& spurs) {
  std::unordered_map<std::uint64_t, int> passes;
  auto forEachSegment = [](const TracedLine& l, auto&& f) {
    const std::size_t n = l.points.size();
    for (std::size_t k = 0; k + 1 < n || (l.closed && k < n); ++k)
      f(k, l.points[k], l.points[(k + 1) % n]);
  };
  for (const TracedLine& l : lines) {
    forEachSegment(l, [&](std::size_t, const Point& a, const Point& b) {
      if (a.vertex >= 0 && b.vertex >= 0) ++passes[edgeKey(a, b)];
    });
  }
  bool any = false;
  for (auto& [key, count] : passes) any = any || count > 1;
  if (!any) return;
  std::vector<TracedLine> out;
  for (TracedLine& l : lines) {
    std::vector<bool> cut;
    bool cuts = false;
    forEachSegment(l, [&](std::size_t, const Point& a, const Point& b) {
      const bool c = a.vertex >= 0 && b.vertex >= 0 && passes[edgeKey(a, b)] > 1;
      cut.push_back(c);
      cuts = cuts || c;
    });
    if (!cuts) {
      out.push_back(std::move(l));
      continue;
    }
    // The points in the order of the segments, a ring opened just after one of its cuts.
    std::vector<Point> seq;
    std::vector<bool> seqCut;
    const std::size_t n = l.points.size();
    std::size_t first = 0;
    if (l.closed) {
      while (!cut[first]) ++first;
      first = (first + 1) % n;
      for (std::size_t k = 0; k <= n; ++k) seq.push_back(l.points[(first + k) % n]);
      for (std::size_t k = 0; k < n; ++k) seqCut.push_back(cut[(first + k) % n]);
    } else {
      seq = l.points;
      seqCut = cut;
    }
    TracedLine piece;
    piece.points.push_back(seq[0]);
    auto finish = [&] {
      if (piece.points.size() >= 4 && piece.points.front() == piece.points.back()) {
        piece.points.pop_back();
        piece.closed = true;
      }
      if (piece.points.size() >= 2) out.push_back(std::move(piece));
      piece = TracedLine();
    };
    for (std::size_t k = 0; k < seqCut.size(); ++k) {
      if (seqCut[k]) {
        const std::uint64_t key = edgeKey(seq[k], seq[k + 1]);
        if (passes[key] == 2) spurs.emplace_back(seq[k], seq[k + 1]);
        passes[key] = 3;  // kept once
        finish();
      }
      piece.points.push_back(seq[k + 1]);
    }
    finish();
  }
  lines.swap(out);
}

// Spurs (segments along edges at a level) joined end to end into lines.
std::vector<std::vector<Point>> joinSpurs(std::vector<std::pair<Point, Point>>& spurs,
                                          std::vector<bool>& closedOut) {
  struct Hash {
    std::size_t operator()(const Point& p) const {
      return std::hash<double>()(p.x) * 31 + std::hash<double>()(p.y);
    }
  };
  std::unordered_multimap<Point, std::size_t, Hash> ends;
  for (std::size_t k = 0; k < spurs.size(); ++k) {
    ends.emplace(spurs[k].first, k);
    ends.emplace(spurs[k].second, k);
  }
  std::vector<bool> used(spurs.size(), false);
  auto take = [&](const Point& p) -> std::ptrdiff_t {
    auto [a, b] = ends.equal_range(p);
    for (auto it = a; it != b; ++it) {
      if (!used[it->second]) return static_cast<std::ptrdiff_t>(it->second);
    }
    return -1;
  };
  auto extend = [&](std::vector<Point>& line) {
    for (std::ptrdiff_t k; (k = take(line.back())) >= 0;) {
      used[k] = true;
      line.push_back(spurs[k].first == line.back() ? spurs[k].second : spurs[k].first);
    }
  };
  std::vector<std::vector<Point>> lines;
  for (std::size_t k = 0; k < spurs.size(); ++k) {
    if (used[k]) continue;
    used[k] = true;
    std::vector<Point> line = {spurs[k].first, spurs[k].second};
    extend(line);
    std::reverse(line.begin(), line.end());
    extend(line);
    const bool closed = line.size() > 3 && line.front() == line.back();
    if (closed) line.pop_back();
    lines.push_back(std::move(line));
    closedOut.push_back(closed);
  }
  return lines;
}

double lineLength(const ContourSet& set, const ContourPolyline& line) {
  double length = 0;
  const std::size_t n = line.closed ? line.count : line.count - 1;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t a = line.first + k, b = line.first + (k + 1) % line.count;
    length += std::hypot(set.x[b] - set.x[a], set.y[b] - set.y[a]);
  }
  return length;
}

// Labels spread evenly along an index contour: one per labelSpacing metres, at least one on a
// line of minLabelledLength or more, none at the very ends.
void labelLine(ContourSet& set, const ContourPolyline& line, const ContourOptions& options) {
  const double length = lineLength(set, line);
  if (!(length >= options.minLabelledLength) || !(length > 0) || !std::isfinite(length)) return;
  // A line of absurd length (coordinates beyond any survey) gets no flood of labels.
  const double wanted = options.labelSpacing > 0 ? std::floor(length / options.labelSpacing) : 1;
  const auto count = std::min(static_cast<std::size_t>(std::clamp(wanted, 1.0, kMaxLabelsPerLine)),
                              kMaxLabels - set.labels.size());
  const std::string text = formatFixed(line.level, 2);
  const std::size_t segments = line.closed ? line.count : line.count - 1;
  std::size_t k = 0;
  double done = 0;  // length of the segments before k
  for (std::size_t i = 0; i < count; ++i) {
    const double at = (static_cast<double>(i) + 0.5) * length / static_cast<double>(count);
    for (;;) {
      const std::size_t a = line.first + k, b = line.first + (k + 1) % line.count;
      const double dx = set.x[b] - set.x[a], dy = set.y[b] - set.y[a];
      const double d = std::hypot(dx, dy);
      if (done + d >= at || k + 1 == segments) {
        const double f = d > 0 ? std::clamp((at - done) / d, 0.0, 1.0) : 0;
        double angle = std::atan2(dy, dx) * 180 / std::numbers::pi;
        if (angle > 90) angle -= 180;
        if (angle <= -90) angle += 180;
        set.labels.push_back({set.x[a] + f * dx, set.y[a] + f * dy, angle, line.level, text});
        break;
      }
      done += d;
      ++k;
    }
  }
}

}  // namespace

void ContourSet::clear() {
  x.clear();
  y.clear();
  lines.clear();
  labels.clear();
}

double contourLevel(long long k, double interval) {
  const double scaled = static_cast<double>(k) * interval * 1e6;
  // Rounding to millionths and dividing gives the double nearest to a decimal level; beyond the
  // integers a double holds, the product is as good as it gets.
  if (std::fabs(scaled) < 1e15) return std::round(scaled) / 1e6;
  return static_cast<double>(k) * interval;
}

ContourStatus computeContours(const TerrainMesh& mesh, const ContourOptions& options,
                              ContourSet& out) {
  out.clear();
  const double interval = options.interval;
  if (!(interval >= kMinInterval) || !std::isfinite(interval) || options.indexEvery < 1) {
    return ContourStatus::BadInterval;
  }
  if (mesh.triangles.empty()) return ContourStatus::EmptyMesh;
  // The levels: whole multiples k · interval from below the lowest vertex to above the highest,
  // counted in whole units of the interval. The crossings of levels and triangles are counted
  // before any is traced, so that the work is known before it starts.
  double zMin = INFINITY, zMax = -INFINITY;
  for (double z : mesh.z) {
    zMin = std::min(zMin, z);
    zMax = std::max(zMax, z);
  }
  if (!std::isfinite(zMin) || !std::isfinite(zMax)) return ContourStatus::TooManyLevels;
  const double kLowD = std::floor(zMin / interval) - 1, kHighD = std::ceil(zMax / interval) + 1;
  if (kHighD - kLowD > kMaxLevels || std::fabs(kLowD) > 1e15 || std::fabs(kHighD) > 1e15) {
    return ContourStatus::TooManyLevels;
  }
  const auto kLow = static_cast<long long>(kLowD), kHigh = static_cast<long long>(kHighD);
  std::vector<double> levels;
  for (long long k = kLow; k <= kHigh; ++k) levels.push_back(contourLevel(k, interval));
  // A triangle crosses level j when its lowest vertex is below it and its highest is not.
  // The first level above z (z < level): found from z / interval, then made exact against the
  // levels as they are.
  const auto levelCount = static_cast<std::ptrdiff_t>(levels.size());
  auto firstAbove = [&](double z) {
    if (!(z == z)) return levels.size();  // no number: crosses nothing
    std::ptrdiff_t j = static_cast<std::ptrdiff_t>(
        std::clamp(std::floor(z / interval) - kLowD, 0.0, static_cast<double>(levelCount - 1)));
    while (j > 0 && levels[static_cast<std::size_t>(j - 1)] > z) --j;
    while (j < levelCount && levels[static_cast<std::size_t>(j)] <= z) ++j;
    return static_cast<std::size_t>(j);
  };
  std::vector<std::uint32_t> from(mesh.triangles.size()), to(mesh.triangles.size());
  std::vector<std::uint32_t> perLevel(levels.size() + 1, 0);
  double segments = 0;
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t) {
    const auto& v = mesh.triangles[t];
    const double lo = std::min({mesh.z[v[0]], mesh.z[v[1]], mesh.z[v[2]]});
    const double hi = std::max({mesh.z[v[0]], mesh.z[v[1]], mesh.z[v[2]]});
    from[t] = static_cast<std::uint32_t>(firstAbove(lo));
    // Levels up to and including hi: the first level above hi, less one.
    to[t] = static_cast<std::uint32_t>(firstAbove(hi));
    if (to[t] > from[t]) {
      segments += to[t] - from[t];
      ++perLevel[from[t]];
      --perLevel[to[t]];  // a running sum gives each level its count below
    }
  }
  if (segments > kMaxContourSegments) return ContourStatus::TooManyLevels;
  // The triangles of each level, grouped.
  std::vector<std::uint32_t> start(levels.size() + 1, 0);
  {
    std::uint32_t running = 0;
    for (std::size_t j = 0; j < levels.size(); ++j) {
      running += perLevel[j];
      start[j + 1] = start[j] + running;
    }
  }
  std::vector<std::uint32_t> byLevel(start.back());
  {
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
    for (std::uint32_t t = 0; t < mesh.triangles.size(); ++t) {
      for (std::uint32_t j = from[t]; j < to[t]; ++j) byLevel[fill[j]++] = t;
    }
  }
  from = {};
  to = {};
  const VertexTriangles around(mesh);
  Tracer tracer(mesh, around);
  std::vector<TracedLine> traced;
  std::vector<std::pair<Point, Point>> spurs;
  out.x.reserve(static_cast<std::size_t>(segments) + 1024);
  out.y.reserve(static_cast<std::size_t>(segments) + 1024);
  auto emit = [&](const std::vector<Point>& points, bool closed, double level, bool index) {
    ContourPolyline p;
    p.level = level;
    p.first = out.x.size();
    p.count = points.size();
    p.index = index;
    p.closed = closed;
    for (const Point& q : points) {
      out.x.push_back(q.x);
      out.y.push_back(q.y);
    }
    out.lines.push_back(p);
  };
  for (std::size_t j = 0; j < levels.size(); ++j) {
    const long long k = kLow + static_cast<long long>(j);
    const bool index = k % options.indexEvery == 0;
    traced.clear();
    spurs.clear();
    for (std::uint32_t i = start[j]; i < start[j + 1]; ++i) {
      const std::uint32_t t = byLevel[i];
      if (tracer.visited(t, static_cast<int>(j))) continue;
      TracedLine line;
      line.closed = tracer.trace(t, levels[j], static_cast<int>(j), line.points);
      dropRepeats(line.points, line.closed);
      if (!line.points.empty()) traced.push_back(std::move(line));
    }
    cutDoubledEdges(traced, spurs);
    for (const TracedLine& line : traced) emit(line.points, line.closed, levels[j], index);
    if (!spurs.empty()) {
      std::vector<bool> closed;
      const auto joined = joinSpurs(spurs, closed);
      for (std::size_t s = 0; s < joined.size(); ++s) emit(joined[s], closed[s], levels[j], index);
    }
  }
  for (const ContourPolyline& p : out.lines) {
    if (p.index && out.labels.size() < kMaxLabels) labelLine(out, p, options);
  }
  return ContourStatus::Done;
}

std::string contourStatusMessage(ContourStatus status, const ContourOptions& options) {
  switch (status) {
    case ContourStatus::Done:
      return {};
    case ContourStatus::EmptyMesh:
      return "Brak modelu terenu: nie ma z czego wyznaczyć warstwic";
    case ContourStatus::BadInterval:
      return "Błędne cięcie warstwic: " + formatGeneral(options.interval) +
             " (najmniej 0.001 m) lub co która warstwica główna: " + formatInt(options.indexEvery) +
             " (najmniej 1)";
    case ContourStatus::TooManyLevels:
      return "Zbyt wiele warstwic przy cięciu " + formatGeneral(options.interval) +
             " m dla tego modelu; zwiększ cięcie warstwic";
  }
  return {};
}

}  // namespace merilon
