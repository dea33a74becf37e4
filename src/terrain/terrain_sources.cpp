/*
 * Gathers a terrain model's breaklines from a DXF drawing's layers and from point codes, and
 * writes Polish log lines about what was taken. collectTerrainSources clears the output first.
 * drawingLines then reads the drawing through readLines, checks the lines against the requested
 * layers and logs a summary. Only if that read succeeded are the code lines appended, together
 * with their report. readBreaklineLayers runs the same reader with an empty filter, only to list
 * the layers that carry heights.
 */
#include "terrain/terrain_sources.h"

#include <algorithm>
#include <unordered_set>

#include "platform/number_text.h"

namespace merilon {
namespace {

// How many layer names a log line lists before it says how many more there are.
constexpr std::size_t kListedLayers = 10;

// For 13 names, the first 10 are joined with ", " and " i 3 innych" follows; 10 or fewer names get
// no tail.
std::string layerList(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t k = 0; k < names.size() && k < kListedLayers; ++k) {
    text += (k > 0 ? ", " : "") + names[k];
  }
  if (names.size() > kListedLayers) {
    text += " i " + formatInt(static_cast<long long>(names.size() - kListedLayers)) + " innych";
  }
  return text;
}

// Reads the lines of the drawing on the layers of `filter`.
TerrainSourcesStatus readLines(const std::filesystem::path& path, const DxfLayerFilter& filter,
                               const TerrainSourceHooks& hooks, std::vector<TerrainLine>& lines,
                               std::vector<std::string>& log, std::string& error) {
  const std::string file = path.string();
  DxfPairReader reader;
  // The reader's own message is wrapped so that the file name leads it.
  if (!reader.open(path, error)) {
    error = "Nie można odczytać pliku " + file + ": " + error;
    return TerrainSourcesStatus::CannotRead;
  }
  if (reader.isBinary()) {
    error = "Plik: " + file + " nie jest plikiem DXF w postaci tekstowej (zapisano go binarnie).";
    return TerrainSourcesStatus::CannotRead;
  }
  DxfBreaklineHooks readHooks;
  // Reader log lines go straight into the caller's log, ahead of the summary that drawingLines
  // adds.
  readHooks.log = [&log](const std::string& text) { log.push_back(text); };
  readHooks.progress = hooks.progress;
  readHooks.progressEvery = hooks.progressEvery;
  // Only Aborted is passed on; any other reader result counts as Ok.
  if (readDxfBreaklines(reader, filter, readHooks, lines) == DxfBreaklineResult::Aborted) {
    return TerrainSourcesStatus::Aborted;
  }
  return TerrainSourcesStatus::Ok;
}

TerrainSourcesStatus drawingLines(const TerrainSourceSettings& settings,
                                  const TerrainSourceHooks& hooks, TerrainSources& out,
                                  std::string& error) {
  const std::string file = settings.breaklineFile.string();
  std::vector<TerrainLine> lines;
  if (const TerrainSourcesStatus status =
          readLines(settings.breaklineFile, settings.breaklineLayers, hooks, lines, out.log, error);
      status != TerrainSourcesStatus::Ok) {
    return status;
  }
  const std::vector<DxfBreaklineLayer> layers = breaklineLayers(lines);
  std::vector<std::string> names;
  std::unordered_set<std::string> taken;
  for (const DxfBreaklineLayer& layer : layers) {
    names.push_back(layer.name);
    taken.insert(layer.name);
  }
  // Without a choice, the layers that hold a line with a height; a layer of 2D lines only is no
  // breakline layer.
  if (settings.breaklineLayers.empty()) {
    // Lines whose code is not among the returned layer names are erased. Flat lines on a returned
    // layer stay and are counted below. When layers were named, nothing is erased here.
    std::erase_if(lines, [&taken](const TerrainLine& l) { return taken.count(l.code) == 0; });
  }
  for (const std::string& asked : settings.breaklineLayers) {
    // Each asked name and each found name go through layerNameKey, so they match as that key does.
    // A missing layer only adds a log line, and the result stays Ok.
    const std::string key = layerNameKey(asked);
    const bool found = std::any_of(names.begin(), names.end(), [&key](const std::string& name) {
      return layerNameKey(name) == key;
    });
    if (!found)
      out.log.push_back("Warstwa " + asked + " nie ma linii z wysokościami w pliku " + file);
  }
  out.drawingLines = static_cast<int>(lines.size());
  out.flatDrawingLines = static_cast<int>(std::count_if(lines.begin(), lines.end(), isFlatLine));
  std::string summary = "Linie nieciągłości z pliku " + file + ": " + formatInt(out.drawingLines);
  if (!names.empty()) summary += " (warstwy: " + layerList(names) + ")";
  out.log.push_back(summary);
  out.breaklines = std::move(lines);
  return TerrainSourcesStatus::Ok;
}

}  // namespace

TerrainSourcesStatus readBreaklineLayers(const std::filesystem::path& file,
                                         const TerrainSourceHooks& hooks,
                                         std::vector<DxfBreaklineLayer>& layers,
                                         std::string& error) {
  std::vector<TerrainLine> lines;
  std::vector<std::string> log;
  // An empty filter reads every layer. The log is thrown away, and layers is filled even when the
  // read failed.
  const TerrainSourcesStatus status = readLines(file, {}, hooks, lines, log, error);
  layers = breaklineLayers(lines);
  return status;
}

DxfLayerFilter parseLayerList(std::string_view text) {
  const std::vector<std::string> names = parseLineCodes(text);
  return DxfLayerFilter(names.begin(), names.end());
}

TerrainSourcesStatus collectTerrainSources(const PointStore& points, Alignment* alignment,
                                           const TerrainSourceSettings& settings,
                                           const TerrainSourceHooks& hooks, TerrainSources& out,
                                           std::string& error) {
  // Reset first so that the counts, lines and log of an earlier call never carry over.
  out = {};
  if (!settings.breaklineFile.empty()) {
    if (const TerrainSourcesStatus status = drawingLines(settings, hooks, out, error);
        status != TerrainSourcesStatus::Ok) {
      return status;
    }
  }
  // Code lines go after the drawing's lines, and their report lines after its summary.
  if (settings.codeLines) {
    CodeLinesReport report;
    std::vector<TerrainLine> lines =
        codeLines(points, alignment, settings.codeLineSettings, report);
    out.codeLines = static_cast<int>(lines.size());
    for (std::string& line : codeLinesLog(report)) out.log.push_back(std::move(line));
    out.breaklines.insert(out.breaklines.end(), std::make_move_iterator(lines.begin()),
                          std::make_move_iterator(lines.end()));
  }
  return TerrainSourcesStatus::Ok;
}

}  // namespace merilon
