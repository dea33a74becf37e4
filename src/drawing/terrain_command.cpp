/*
 * Keeps the Program's terrain model in step with its points. buildTerrainModel gathers breaklines
 * from the underlay's chosen layers and from point codes, builds program.terrain with progress and
 * a stop question, and stores the points' change counter in terrainPointsChange. terrainCurrent
 * compares that counter with the points and drops a stale model. updateTerrainPoint either patches
 * one vertex or rebuilds when coded lines are involved. program.terrainLines caches the code lines
 * and the underlay's layer names under keys made by mix, together with what the model was built
 * from. The height-grid save and the DXF export first make sure a current model exists.
 */
#include "drawing/terrain_command.h"

#include <chrono>

#include "dxf/dxf_export.h"
#include "dxf/dxf_read_command.h"
#include "platform/busy_cursor.h"
#include "platform/cp1250.h"
#include "platform/number_text.h"
#include "points/numeric_helpers.h"
#include "shell/program.h"
#include "terrain/code_lines.h"
#include "terrain/contours.h"
#include "terrain/dxf_breaklines.h"
#include "terrain/height_grid.h"
#include "terrain/terrain_log.h"
#include "terrain/terrain_sources.h"

namespace merilon {
namespace {

constexpr const char* kTitle = "Model terenu";

// XORs the value's bit pattern into the key and multiplies by a fixed odd constant. Any change to
// an input, even between 0.0 and -0.0, usually gives a different key.
std::uint64_t mix(std::uint64_t key, double v) {
  std::uint64_t bits = 0;
  static_assert(sizeof bits == sizeof v);
  __builtin_memcpy(&bits, &v, sizeof v);
  return (key ^ bits) * 0x100000001b3ULL;
}

// Only the along-alignment codes and the gap are copied; other options keep their defaults.
CodeLineSettings codeLineSettings(const TerrainSettings& settings) {
  CodeLineSettings options;
  options.alongCodes = settings.lineCodes;
  options.gap = settings.lineGap;
  return options;
}

// An alignment counts as loaded only when `count` exceeds `first`.
Alignment* loadedAlignment(Program& program) {
  Alignment& al = program.alignment;
  return al.count > al.first ? &al : nullptr;
}

// Whether point `index`, of this symbol before or after an edit, is joined into a line: one of
// "Kody linii wzdłuż trasy" along a loaded alignment, or a code followed by digits that names one
// of the model's lines or, after the edit, another point carries too. A symbol no other point
// carries is the point's name ("P00012"): editing such points keeps the fast update.
bool codedSymbol(Program& program, int index, std::string_view symbol, bool after) {
  // A new point has an empty old symbol, which can never belong to a line.
  if (symbol.empty()) return false;
  if (loadedAlignment(program) != nullptr) {
    // The configured codes are compared in CP1250, the encoding of the stored symbols.
    for (const std::string& code : parseLineCodes(program.terrainSettings.lineCodes)) {
      if (encodeCp1250(code) == symbol) return true;
    }
  }
  // A symbol in which numberedLineCode finds no code cannot name a numbered line.
  if (numberedLineCode(symbol).empty()) return false;
  // The model's codes are kept in UTF-8, so the symbol is decoded before the lookup.
  if (program.terrainLines.modelLineCodes.contains(decodeCp1250(symbol))) return true;
  // Before the edit, only membership in the model's lines matters. After the edit, a second point
  // with the same symbol would form a new line.
  if (!after) return false;
  const PointStore& points = program.points;
  for (int i = 1; i <= points.pointCount(); ++i) {
    if (i != index && points.pointName[static_cast<std::size_t>(i)].raw() == symbol) return true;
  }
  return false;
}

// Replaces, rather than extends, the set of codes the model was built with.
void rememberModelLines(TerrainLineCache& cache, const std::vector<TerrainLine>& codeLines) {
  cache.modelLineCodes.clear();
  for (const TerrainLine& line : codeLines) cache.modelLineCodes.insert(line.code);
}

// Builds the model again with the underlay's lines it had and the code lines joined anew; a
// model that no longer comes out is dropped (the next drawing says why).
void rebuildWithCodeLines(Program& program) {
  BusyCursor busy(program.platform);
  // The underlay lines saved at the last full build come first, then the code lines joined from
  // the current points.
  std::vector<TerrainLine> lines = program.terrainLines.modelDrawingLines;
  const std::vector<TerrainLine>& coded = currentCodeLines(program);
  lines.insert(lines.end(), coded.begin(), coded.end());
  rememberModelLines(program.terrainLines, coded);
  TerrainOptions options;
  options.maxBorderEdge = program.terrainSettings.maxBorderEdge;
  TerrainBuildReport report;
  // Builds without progress, so this rebuild cannot be stopped.
  if (program.terrain.build(program.points, lines, options, nullptr, report) !=
      TerrainBuildStatus::Built) {
    dropTerrain(program);
    return;
  }
  // Records the change counter so that terrainCurrent accepts the rebuilt model.
  program.terrainPointsChange = program.points.changeCount();
}

}  // namespace

const std::vector<TerrainLine>& currentCodeLines(Program& program) {
  TerrainLineCache& cache = program.terrainLines;
  const TerrainSettings& settings = program.terrainSettings;
  Alignment* al = loadedAlignment(program);
  // The key covers the points' change counter, the gap, a sum of the alignment's minX, maxY and
  // count (or -1 without one), and each character of the codes. The reference returned stays valid
  // until the next recompute.
  std::uint64_t key = mix(program.points.changeCount(), settings.lineGap);
  key = mix(key, al ? al->minX + al->maxY + al->count : -1);
  for (const char c : settings.lineCodes) key = mix(key, c);
  if (key == cache.codeLinesKey) return cache.codeLines;
  CodeLinesReport report;
  cache.codeLines = codeLines(program.points, al, codeLineSettings(settings), report);
  cache.codeLinesKey = key;
  return cache.codeLines;
}

std::vector<std::string> underlayBreaklineLayers(Program& program) {
  TerrainLineCache& cache = program.terrainLines;
  const DxfUnderlay& u = program.underlay;
  // The key combines the underlay's element count with its shown flag; the file name is compared
  // separately.
  const std::uint64_t key = mix(static_cast<std::uint64_t>(u.elementCount), u.underlayShown);
  if (cache.layersFile == u.underlayFileName && cache.layersKey == key) return cache.layers;
  // The cache is stamped before reading, so a failed read is logged once and returns the empty
  // list until the underlay changes.
  cache.layers.clear();
  cache.layersFile = u.underlayFileName;
  cache.layersKey = key;
  // A hidden underlay, or one without a file, offers no layers.
  if (!u.underlayShown || u.underlayFileName.empty()) return cache.layers;
  BusyCursor busy(program.platform);
  std::vector<DxfBreaklineLayer> layers;
  std::string error;
  if (readBreaklineLayers(u.underlayFileName, {}, layers, error) != TerrainSourcesStatus::Ok) {
    program.main.logMessage(error);
    return cache.layers;
  }
  for (const DxfBreaklineLayer& layer : layers) cache.layers.push_back(layer.name);
  return cache.layers;
}

// Drops the old model first, so a failed or stopped build leaves none. Showing's destructor hides
// the bar and clears the status on every return path.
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
  main.progressStart(100);
  // The question of "Przerwij": true when the user wants the building to stop.
  const auto stopWanted = [&] {
    // Clears the request flag so that one press asks the question once. The dialog's default
    // answer is No.
    if (!main.abortRequested) return false;
    main.abortRequested = false;
    return showMessage(platform, MessageIcon::Warning, MessageButtons::YesNo,
                       "Zatrzymano budowę modelu terenu", "Przerwać budowę modelu terenu?",
                       DialogResult::No) == DialogResult::Yes;
  };
  const TerrainSettings& settings = program.terrainSettings;
  TerrainSourceSettings sources;
  // Underlay breaklines are used only when layers were chosen and the underlay is shown.
  if (!settings.breaklineLayers.empty() && program.underlay.underlayShown) {
    sources.breaklineFile = program.underlay.underlayFileName;
    sources.breaklineLayers.insert(settings.breaklineLayers.begin(),
                                   settings.breaklineLayers.end());
  }
  sources.codeLines = settings.codeLines;
  sources.codeLineSettings = codeLineSettings(settings);
  TerrainSourceHooks sourceHooks;
  // Pumps pending events so that "Przerwij" can be pressed while sources are read. This hook
  // returns true to stop, whereas the build's progress below returns true to go on.
  sourceHooks.progress = [&](std::uintmax_t) {
    platform.processPendingEvents();
    return stopWanted();
  };
  CollectedTerrainLines lines;
  std::string error;
  const TerrainSourcesStatus read = collectTerrainSources(program.points, loadedAlignment(program),
                                                          sources, sourceHooks, lines, error);
  // The reader's log lines are written even when reading failed or stopped.
  for (const std::string& line : lines.log) main.logMessage(line);
  if (read == TerrainSourcesStatus::Aborted) {
    main.logMessage(terrainBuildMessage(TerrainBuildStatus::Aborted));
    return TerrainBuildOutcome::Aborted;
  }
  if (read == TerrainSourcesStatus::CannotRead) {
    showMessage(platform, MessageIcon::Error, MessageButtons::Ok, kTitle, error);
    return TerrainBuildOutcome::NotBuilt;
  }
  const std::vector<TerrainLine>& breaklines = lines.breaklines;
  TerrainOptions options;
  options.maxBorderEdge = program.terrainSettings.maxBorderEdge;
  const TerrainProgress progress = [&](int percent) {
    window.ProgressBar1.position = percent;
    window.setStatus("    Budowa modelu terenu: " + formatInt(percent) + "%");
    main.progressPosition(percent);
    return !stopWanted();
  };
  TerrainBuildReport report;
  const TerrainBuildStatus status =
      program.terrain.build(program.points, breaklines, options, progress, report);
  // Resets the main window's progress position whatever the outcome.
  main.progressPosition(0);
  if (status == TerrainBuildStatus::Built) {
    program.terrainPointsChange = program.points.changeCount();
    TerrainLineCache& cache = program.terrainLines;
    // The first drawingLines breaklines come from the underlay and the rest from point codes. With
    // 10 breaklines and drawingLines = 3, three are kept and the codes of the other seven are
    // remembered.
    cache.modelDrawingLines.assign(breaklines.begin(), breaklines.begin() + lines.drawingLines);
    cache.modelCodeLines = settings.codeLines;
    rememberModelLines(
        cache, std::vector<TerrainLine>(breaklines.begin() + lines.drawingLines, breaklines.end()));
    for (const std::string& line : terrainBuildLogLines(report)) main.logMessage(line);
    return TerrainBuildOutcome::Built;
  }
  // Clears whatever the failed build left behind.
  program.terrain.clear();
  if (status == TerrainBuildStatus::Aborted) {
    main.logMessage(terrainBuildMessage(status));
    return TerrainBuildOutcome::Aborted;
  }
  // Out of memory is shown as an error; every other failure is shown as a warning.
  showMessage(platform,
              status == TerrainBuildStatus::OutOfMemory ? MessageIcon::Error : MessageIcon::Warning,
              MessageButtons::Ok, kTitle, terrainBuildMessage(status));
  return TerrainBuildOutcome::NotBuilt;
}

bool terrainCurrent(Program& program) {
  if (program.terrain.empty()) return false;
  // A surface read from a file is the model whatever the points do.
  if (program.terrain.fromSurface()) return true;
  // The counter matches only when every point change since the build went through
  // updateTerrainPoint or a rebuild.
  if (program.points.changeCount() == program.terrainPointsChange) return true;
  dropTerrain(program);
  return false;
}

// Clears the mesh, the record of the lines it was built with, and the drawn picture. The code-line
// and layer caches stay, since their keys decide when they are rebuilt.
void dropTerrain(Program& program) {
  program.terrain.clear();
  program.terrainLines.modelDrawingLines.clear();
  program.terrainLines.modelCodeLines = false;
  program.terrainLines.modelLineCodes.clear();
  program.GRAFIKA.terrainPicture.clear();
}

void updateTerrainPoint(Program& program, int index, std::string_view oldSymbol) {
  // A model that no longer matches the points is built again when next needed, not patched.
  if (program.terrain.empty() || program.terrain.fromSurface() || program.GRAFIKA.terrainBuilding) {
    return;
  }
  const PointStore& points = program.points;
  // An index outside 1..pointCount, such as a point taken away, gives an empty new symbol.
  const std::string_view newSymbol = index >= 1 && index <= points.pointCount()
                                         ? points.pointName[static_cast<std::size_t>(index)].raw()
                                         : std::string_view();
  // Rejoining is needed only when code lines were breaklines of this model.
  if (program.terrainLines.modelCodeLines && (codedSymbol(program, index, oldSymbol, false) ||
                                              codedSymbol(program, index, newSymbol, true))) {
    rebuildWithCodeLines(program);
    return;
  }
  program.terrain.updatePoint(program.points, index);
  // Records the counter after the patch, so that terrainCurrent keeps the model.
  program.terrainPointsChange = program.points.changeCount();
}

void saveHeightGridCommand(Program& program) {
  TFORM_Main& main = program.main;
  Platform& platform = program.platform;
  // Uses the current model or builds one; a build that fails or is stopped ends the command.
  if (!terrainCurrent(program) && buildTerrainModel(program) != TerrainBuildOutcome::Built) return;
  FileDialogRequest request;
  request.title = "Zapisz siatkę wysokości (ASC)";
  request.filter = "Siatka wysokości ASC|*.asc|Wszystkie pliki|*.*";
  request.defaultExtension = "asc";
  request.initialFolder = main.dataFolder;
  if (!main.pointFileName.empty())
    request.proposedName = stripExtension(main.pointFileName) + ".asc";
  const auto chosen = platform.chooseSaveFile(request);
  // A cancelled dialog or an empty path saves nothing.
  if (!chosen || chosen->empty()) return;
  CommandGuard guard(main);
  BusyCursor busy(platform);
  // The folder is remembered before the overwrite question, so declining the overwrite still moves
  // it.
  if (chosen->has_parent_path()) main.dataFolder = chosen->parent_path();
  if (!confirmOverwrite(platform, chosen->string(), MessageIcon::Question)) return;
  const TerrainMesh& mesh = program.terrain.mesh();
  // The grid covers the mesh's extent, with the cell size taken from the terrain settings.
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

// `content` receives pointers to the caller's `contours` and to the cached code lines, which stay
// valid until currentCodeLines recomputes them.
bool terrainExportContent(Program& program, bool wantContours, bool wantCodeLines,
                          ContourSet& contours, DxfTerrainContent& content) {
  if (wantContours) {
    if (!terrainCurrent(program) && buildTerrainModel(program) != TerrainBuildOutcome::Built) {
      return false;
    }
    ContourOptions options;
    options.interval = program.terrainSettings.contourInterval;
    options.indexEvery = program.terrainSettings.indexEvery;
    const ContourStatus status = computeContours(program.terrain.mesh(), options, contours);
    if (status != ContourStatus::Done) {
      showMessage(program.platform, MessageIcon::Warning, MessageButtons::Ok,
                  "Generowanie rysunku DXF", contourStatusMessage(status, options));
      return false;
    }
    content.contours = &contours;
  }
  // Code lines come from the points alone and need no model.
  if (wantCodeLines) content.codeLines = &currentCodeLines(program);
  return true;
}

}  // namespace merilon
