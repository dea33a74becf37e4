#include "drawing/terrain_command.h"

#include <chrono>

#include "dxf/dxf_pair_reader.h"
#include "dxf/dxf_read_command.h"
#include "platform/busy_cursor.h"
#include "platform/number_text.h"
#include "points/numeric_helpers.h"
#include "shell/program.h"
#include "terrain/code_lines.h"
#include "terrain/dxf_breaklines.h"
#include "terrain/height_grid.h"
#include "terrain/terrain_log.h"

namespace merilon {
namespace {

constexpr const char* kTitle = "Model terenu";

std::uint64_t mix(std::uint64_t key, double v) {
  std::uint64_t bits = 0;
  static_assert(sizeof bits == sizeof v);
  __builtin_memcpy(&bits, &v, sizeof v);
  return (key ^ bits) * 0x100000001b3ULL;
}

// The underlay's lines with heights, read again from its file when another drawing was loaded.
const std::vector<TerrainLine>& underlayLines(Program& program) {
  TerrainSources& s = program.terrainSources;
  const DxfUnderlay& u = program.underlay;
  const std::uint64_t key = mix(static_cast<std::uint64_t>(u.elementCount), u.underlayShown);
  if (s.underlayFile == u.underlayFileName && s.underlayKey == key) return s.underlayLines;
  s.underlayLines.clear();
  s.underlayFile = u.underlayFileName;
  s.underlayKey = key;
  if (!u.underlayShown || u.underlayFileName.empty()) return s.underlayLines;
  DxfPairReader reader;
  std::string error;
  if (!reader.open(u.underlayFileName, error)) {
    program.main.logMessage("Nie można odczytać linii nieciągłości z pliku " +
                            u.underlayFileName.string() + ": " + error);
    return s.underlayLines;
  }
  DxfBreaklineHooks hooks;
  hooks.log = [&program](const std::string& line) { program.main.logMessage(line); };
  BusyCursor busy(program.platform);
  readDxfBreaklines(reader, {}, hooks, s.underlayLines);
  return s.underlayLines;
}

// The breaklines the settings name: the underlay's lines on the ticked layers, then the lines
// from point codes.
std::vector<TerrainLine> breaklinesOf(Program& program) {
  const TerrainSettings& settings = program.terrainSettings;
  std::vector<TerrainLine> lines;
  if (!settings.breaklineLayers.empty()) {
    std::vector<std::string> keys;
    for (const std::string& layer : settings.breaklineLayers) keys.push_back(layerNameKey(layer));
    for (const TerrainLine& line : underlayLines(program)) {
      if (std::find(keys.begin(), keys.end(), layerNameKey(line.code)) != keys.end()) {
        lines.push_back(line);
      }
    }
  }
  if (settings.codeLines) {
    const std::vector<TerrainLine>& coded = currentCodeLines(program);
    lines.insert(lines.end(), coded.begin(), coded.end());
  }
  return lines;
}

}  // namespace

const std::vector<TerrainLine>& currentCodeLines(Program& program) {
  TerrainSources& s = program.terrainSources;
  const TerrainSettings& settings = program.terrainSettings;
  Alignment& al = program.alignment;
  const bool withAlignment = al.count > al.first;
  std::uint64_t key = mix(program.points.changeCount(), settings.lineGap);
  key = mix(key, withAlignment ? al.minX + al.maxY + al.count : -1);
  for (const char c : settings.lineCodes) key = mix(key, c);
  if (key == s.codeLinesKey) return s.codeLines;
  CodeLineSettings options;
  options.alongCodes = settings.lineCodes;
  options.gap = settings.lineGap;
  CodeLinesReport report;
  s.codeLines = codeLines(program.points, withAlignment ? &al : nullptr, options, report);
  s.codeLinesKey = key;
  return s.codeLines;
}

std::vector<std::string> underlayBreaklineLayers(Program& program) {
  std::vector<std::string> names;
  for (const DxfBreaklineLayer& layer : breaklineLayers(underlayLines(program))) {
    names.push_back(layer.name);
  }
  return names;
}

TerrainBuildOutcome buildTerrainModel(Program& program) {
  TFORM_Main& main = program.main;
  TGRAFIKA& window = program.GRAFIKA;
  Platform& platform = program.platform;
  CommandGuard guard(main);
  BusyCursor busy(platform);
  // The drawing window's bar and "Przerwij" show only while the model is being built.
  struct Showing {
    TGRAFIKA& w;
    explicit Showing(TGRAFIKA& window) : w(window) {
      w.terrainBuilding = true;
      w.ProgressBar1.visible = w.Button1.visible = true;
      w.ProgressBar1.position = 0;
    }
    ~Showing() {
      w.terrainBuilding = false;
      w.ProgressBar1.visible = w.Button1.visible = false;
      w.setStatus("");
    }
  } showing(window);
  dropTerrain(program);
  main.logMessage("Budowa modelu terenu " + timeOfDay());
  const std::vector<TerrainLine> breaklines = breaklinesOf(program);
  main.progressStart(100);
  TerrainOptions options;
  options.maxBorderEdge = program.terrainSettings.maxBorderEdge;
  const TerrainProgress progress = [&](int percent) {
    window.ProgressBar1.position = percent;
    window.setStatus("    Budowa modelu terenu: " + formatInt(percent) + "%");
    main.progressPosition(percent);
    if (!main.abortRequested) return true;
    main.abortRequested = false;
    return showMessage(platform, MessageIcon::Warning, MessageButtons::YesNo,
                       "Zatrzymano budowę modelu terenu", "Przerwać budowę modelu terenu?",
                       DialogResult::No) != DialogResult::Yes;
  };
  TerrainBuildReport report;
  const TerrainBuildStatus status =
      program.terrain.build(program.points, breaklines, options, progress, report);
  main.progressPosition(0);
  if (status == TerrainBuildStatus::Built) {
    program.terrainPointsChange = program.points.changeCount();
    for (const std::string& line : terrainBuildLogLines(report)) main.logMessage(line);
    return TerrainBuildOutcome::Built;
  }
  program.terrain.clear();
  if (status == TerrainBuildStatus::Aborted) {
    main.logMessage(terrainBuildMessage(status));
    return TerrainBuildOutcome::Aborted;
  }
  showMessage(platform,
              status == TerrainBuildStatus::OutOfMemory ? MessageIcon::Error : MessageIcon::Warning,
              MessageButtons::Ok, kTitle, terrainBuildMessage(status));
  return TerrainBuildOutcome::NotBuilt;
}

bool terrainCurrent(Program& program) {
  if (program.terrain.empty()) return false;
  if (program.points.changeCount() == program.terrainPointsChange) return true;
  dropTerrain(program);
  return false;
}

void dropTerrain(Program& program) {
  program.terrain.clear();
  program.GRAFIKA.terrainPicture.clear();
}

void updateTerrainPoint(Program& program, int index) {
  // A model that no longer matches the points is built again when next needed, not patched.
  if (program.terrain.empty() || program.GRAFIKA.terrainBuilding) return;
  program.terrain.updatePoint(program.points, index);
  program.terrainPointsChange = program.points.changeCount();
}

void saveHeightGridCommand(Program& program) {
  TFORM_Main& main = program.main;
  Platform& platform = program.platform;
  if (!terrainCurrent(program) && buildTerrainModel(program) != TerrainBuildOutcome::Built) return;
  FileDialogRequest request;
  request.title = "Zapisz siatkę wysokości (ASC)";
  request.filter = "Siatka wysokości ASC|*.asc|Wszystkie pliki|*.*";
  request.defaultExtension = "asc";
  request.initialFolder = main.dataFolder;
  if (!main.pointFileName.empty())
    request.proposedName = stripExtension(main.pointFileName) + ".asc";
  const auto chosen = platform.chooseSaveFile(request);
  if (!chosen || chosen->empty()) return;
  CommandGuard guard(main);
  BusyCursor busy(platform);
  if (chosen->has_parent_path()) main.dataFolder = chosen->parent_path();
  if (!confirmOverwrite(platform, chosen->string(), MessageIcon::Question)) return;
  const TerrainMesh& mesh = program.terrain.mesh();
  const WorldBox window = meshExtent(mesh);
  const double cell = program.terrainSettings.gridCell;
  HeightGrid grid;
  const HeightGridStatus status = makeHeightGrid(mesh, window, cell, grid);
  if (status != HeightGridStatus::Done) {
    showMessage(platform, MessageIcon::Error, MessageButtons::Ok, kTitle,
                heightGridStatusMessage(status, window, cell));
    return;
  }
  std::string error;
  if (!writeHeightGrid(*chosen, grid, error)) {
    main.reportFileError("Błąd zapisu pliku", chosen->string(), error);
    return;
  }
  main.logMessage("Zapisano siatkę wysokości " + chosen->string() + ": " +
                  formatInt(static_cast<long long>(grid.cols)) + " x " +
                  formatInt(static_cast<long long>(grid.rows)) + " oczek po " +
                  formatGeneral(cell) + " m");
}

}  // namespace merilon
