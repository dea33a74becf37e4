// Work bounded by the size of the input on files made to cost: a DXF underlay of entities of
// kinds it leaves out, a LandXML file of many alignments, LandXML groups of points one after
// another and nested deep, a DXF drawing that is one line without end, and the contours of a survey
// whose model is one fan around a single point. Each runs over a series of sizes, so that the time
// is seen to grow in proportion to the input (the fitted complexity is printed after each series).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "alignment/landxml_alignment.h"
#include "bench_process.h"
#include "bench_support.h"
#include "dxf/dxf_pair_reader.h"
#include "dxf/dxf_underlay_reader.h"
#include "landxml/landxml_document.h"
#include "landxml/landxml_points_reader.h"
#include "terrain/contours.h"

namespace {

using namespace merilon;
using merilon::bench::benchFolder;

void writeFile(const std::filesystem::path& file, const std::string& text) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

// A drawing of `count` entities of a kind the underlay does not draw, named with a Polish
// capital in code page 1250: about 20 bytes an entity (4 MB for 200,000).
std::filesystem::path unknownKinds(long count) {
  const auto file = benchFolder() / ("unknown_kinds_" + std::to_string(count) + ".dxf");
  if (std::filesystem::exists(file)) return file;
  std::string text = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  for (long k = 0; k < count; ++k) text += "  0\r\n\xAFURAW\r\n  8\r\nMAPA\r\n";
  text += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  writeFile(file, text);
  return file;
}

void BM_UnderlayLoadUnknownKinds(benchmark::State& state) {
  const auto file = unknownKinds(state.range(0));
  for (auto _ : state) {
    DxfPairReader reader;
    std::string error;
    reader.open(file, error);
    DxfUnderlay underlay;
    UnderlayReadHooks hooks;
    std::size_t logLines = 0;
    hooks.log = [&logLines](const std::string&) { ++logLines; };
    readUnderlay(reader, underlay, hooks);
    benchmark::DoNotOptimize(logLines);
  }
  state.SetComplexityN(state.range(0));
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
}
BENCHMARK(BM_UnderlayLoadUnknownKinds)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A LandXML file of `count` alignments of one straight each, on lines of their own.
std::filesystem::path manyAlignments(long count) {
  const auto file = benchFolder() / ("alignments_" + std::to_string(count) + ".xml");
  if (std::filesystem::exists(file)) return file;
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LandXML>\n<Alignments>\n";
  for (long k = 0; k < count; ++k) {
    text += "<Alignment name=\"Oś " + std::to_string(k) +
            "\" staStart=\"0\">\n<CoordGeom>\n<Line><Start>0 0</Start><End>100 0</End></Line>\n"
            "</CoordGeom>\n</Alignment>\n";
  }
  text += "</Alignments>\n</LandXML>\n";
  writeFile(file, text);
  return file;
}

void BM_LandXmlManyAlignments(benchmark::State& state) {
  const auto file = manyAlignments(state.range(0));
  for (auto _ : state) {
    LandXmlFile landXml;
    std::string error;
    landXml.load(file, error);
    benchmark::DoNotOptimize(landXml.alignments().size());
  }
  state.SetComplexityN(state.range(0));
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
}
BENCHMARK(BM_LandXmlManyAlignments)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// `count` groups of survey points with one point each, named with a few dozen namespace
// prefixes in turn, one after another or nested `count` deep: every group is a list the reader
// tries to take from the text.
std::string pointGroups(long count, bool nested) {
  auto prefix = [](long k) { return "p" + std::to_string(k % 40) + ":"; };
  std::string text = "<?xml version=\"1.0\"?>\n<LandXML>\n";
  for (long k = 0; k < count; ++k) {
    text += "<" + prefix(k) + "CgPoints><" + prefix(k) + "CgPoint name=\"" + std::to_string(k) +
            "\">1 2 3</" + prefix(k) + "CgPoint>\n";
    if (!nested) text += "</" + prefix(k) + "CgPoints>\n";
  }
  for (long k = count - 1; nested && k >= 0; --k) text += "</" + prefix(k) + "CgPoints>\n";
  return text + "</LandXML>\n";
}

void BM_LandXmlPointGroups(benchmark::State& state) {
  const std::string text = pointGroups(state.range(0), state.range(1) != 0);
  std::size_t points = 0;
  for (auto _ : state) {
    LandXmlDocument doc;
    std::string error;
    if (!doc.parseInPlace(std::string(text), error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    points = readLandXmlPoints(doc, nullptr).size();
  }
  state.SetComplexityN(state.range(0));
  state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_LandXmlPointGroups)
    ->ArgsProduct({{12500, 25000, 50000, 100000}, {0, 1}})
    ->ArgNames({"groups", "nested"})
    ->Unit(benchmark::kMillisecond);

// A point at nothing amid `count` points 10 m high on a circle of 100 m: its model is the fan of
// triangles around the centre, and each level runs once round the whole fan (the way round that
// crosses the fan's edges from the centre).
void BM_ContoursAroundAFan(benchmark::State& state) {
  const auto count = static_cast<std::uint32_t>(state.range(0));
  TerrainMesh mesh;
  mesh.x = {0};
  mesh.y = {0};
  mesh.z = {0};
  for (std::uint32_t k = 0; k < count; ++k) {
    const double angle = 2 * 3.141592653589793 * k / count;
    mesh.x.push_back(100 * std::cos(angle));
    mesh.y.push_back(100 * std::sin(angle));
    mesh.z.push_back(10);
    mesh.triangles.push_back({0, k + 1, (k + 1) % count + 1});
  }
  ContourSet set;
  for (auto _ : state) {
    if (computeContours(mesh, {1, 5}, set) != ContourStatus::Done) state.SkipWithError("refused");
  }
  state.SetComplexityN(state.range(0));
  state.counters["points"] = static_cast<double>(set.x.size());
}
BENCHMARK(BM_ContoursAroundAFan)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// merilon-cli dxf2txt on a drawing of `megabytes` MB of NUL bytes, one line without end: its
// wall time and peak memory, which must not follow the file's size.
void BM_Dxf2TxtOfALineWithoutEnd(benchmark::State& state) {
  const auto file = benchFolder() / ("nul_" + std::to_string(state.range(0)) + "MB.dxf");
  if (!std::filesystem::exists(file)) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    const std::string block(1 << 20, '\0');
    for (long k = 0; k < state.range(0); ++k) std::fwrite(block.data(), 1, block.size(), f);
    std::fclose(f);
  }
  const auto out = benchFolder() / "nul.txt";
  double peak = 0;
  for (auto _ : state) {
    const auto run = merilon::bench::runCli(
        benchFolder(), {"dxf2txt", file.string(), "-o", out.string(), "--force"});
    state.SetIterationTime(run.seconds);
    peak = std::max(peak, run.peakMegabytes);
  }
  state.counters["file_MB"] = static_cast<double>(state.range(0));
  state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_Dxf2TxtOfALineWithoutEnd)
    ->Arg(128)
    ->Arg(512)
    ->Arg(2048)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
