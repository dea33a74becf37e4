/*
 * Opens a LandXML file the user picks. openLandXmlCommand chooses the file, updates the window's
 * file state and recent list, then hands the path to openLandXmlFile. That function reads and
 * parses the file, puts the survey points into the preview pane as records, and, when the file
 * holds TIN surfaces, asks which one to build the terrain model from. Progress runs 5, 15, 25 and
 * 30 between steps, and the build's own percent fills the rest. A stop request is checked between
 * steps and during the build.
 */
#include "landxml/landxml_open_command.h"

#include <utility>

#include "drawing/terrain_command.h"
#include "dxf/dxf_read_command.h"
#include "landxml/landxml_document.h"
#include "landxml/landxml_points_reader.h"
#include "landxml/landxml_surface_reader.h"
#include "platform/busy_cursor.h"
#include "platform/number_text.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "terrain/terrain_log.h"

namespace merilon {
namespace {

constexpr const char* kTitle = "Otwórz LandXML";

// The surface the user takes as the terrain model: a question for one, a list for several; -1
// for none.
int chooseSurface(Program& program, const std::vector<LandXmlSurfaceEntry>& surfaces) {
  // One surface gets a yes/no question that defaults to Yes and yields index 0 or -1; several get
  // a list instead.
  if (surfaces.size() == 1) {
    const auto answer =
        showMessage(program.platform, MessageIcon::Question, MessageButtons::YesNo, kTitle,
                    "Plik zawiera powierzchnię TIN \"" + surfaces.front().name +
                        "\". Przyjąć ją jako model terenu (zamiast modelu budowanego z punktów)?",
                    DialogResult::Yes);
    return answer == DialogResult::Yes ? 0 : -1;
  }
  // Each list line shows the surface's name, or a placeholder when it has none, with its point and
  // face counts, so unnamed surfaces can still be told apart.
  std::vector<std::string> items;
  for (const auto& s : surfaces) {
    items.push_back((s.name.empty() ? std::string("(bez nazwy)") : s.name) + "  (punktów " +
                    formatInt(static_cast<long long>(s.pointCount)) + ", trójkątów " +
                    formatInt(static_cast<long long>(s.faceCount)) + ")");
  }
  return program.FormPoprzeczka.FormWyborTrasy.chooseFrom(
      "Wybór powierzchni",
      "Plik zawiera kilka powierzchni TIN. Wybierz model terenu (Rezygnuj: bez modelu):",
      std::move(items));
}

}  // namespace

LandXmlOpenOutcome openLandXmlFile(TFORM_Main& main, const std::filesystem::path& file) {
  Program& program = main.program();
  Platform& platform = program.platform;
  auto log = [&main](const std::string& text) { main.logMessage(text); };
  // The abort flag is cleared before asking, so one stop press asks once; answering No lets the
  // read go on.
  const auto stopWanted = [&] {
    if (!main.abortRequested) return false;
    main.abortRequested = false;
    return showMessage(platform, MessageIcon::Warning, MessageButtons::YesNo,
                       "Zatrzymano wczytywanie pliku LandXML",
                       "Przerwać wczytywanie pliku LandXML?",
                       DialogResult::No) == DialogResult::Yes;
  };
  main.progressStart(100);
  std::string bytes, error;
  if (!LandXmlDocument::readBytes(file, bytes, error)) {
    main.reportFileError("Błąd odczytu pliku", file.string(), error);
    return LandXmlOpenOutcome::NotRead;
  }
  main.progressPosition(5);
  LandXmlDocument doc;
  const bool parsed = doc.parseInPlace(std::move(bytes), error);
  if (!parsed) {
    showMessage(platform, MessageIcon::Error, MessageButtons::Ok, kTitle,
                "Plik: " + file.string() + "\n" + error);
    return LandXmlOpenOutcome::NotRead;
  }
  main.progressPosition(15);
  if (stopWanted()) return LandXmlOpenOutcome::Aborted;
  // The pane is cleared only after the file parsed and the user did not stop, so a read or parse
  // failure leaves its earlier contents.
  main.PreviewMemo.clear();
  const std::vector<LandXmlPoint> points = readLandXmlPoints(doc, log);
  const std::vector<LandXmlSurfaceEntry> surfaces = listLandXmlSurfaces(doc);
  main.progressPosition(25);
  if (stopWanted()) return LandXmlOpenOutcome::Aborted;
  if (points.empty() && surfaces.empty()) {
    showMessage(platform, MessageIcon::Warning, MessageButtons::Ok, kTitle,
                "Plik: " + file.string() +
                    " nie zawiera punktów (<CgPoints>) ani powierzchni TIN (<Surface>).");
    return LandXmlOpenOutcome::NotRead;
  }
  if (!points.empty()) {
    main.PreviewMemo.setLines(landXmlPointRecords(points));
    // These positions match landXmlPointRecords: east, north and height are fields 1 to 3, and
    // field 4 is the code, or the name when there is no code.
    main.SeparatorCombo.text = ",(przecinek)";
    main.PositionXCombo.text = "1";
    main.PositionYCombo.text = "2";
    main.PositionZCombo.text = "3";
    main.PositionSymbolCombo.text = "4";
    // The code stands in the fifth field for the eye; LandXML codes are texts, no point types.
    main.PositionTypeCombo.text = "0";
  }
  main.progressPosition(30);
  // A file with points but no surfaces, or a declined surface, still counts as read.
  if (surfaces.empty()) return LandXmlOpenOutcome::Read;
  const int chosen = chooseSurface(program, surfaces);
  if (chosen < 0) return LandXmlOpenOutcome::Read;

  const LandXmlSurfaceEntry& entry = surfaces[static_cast<std::size_t>(chosen)];
  BusyCursor busy(platform);
  // Any earlier model is dropped before the build starts.
  dropTerrain(program);
  main.logMessage("Budowa modelu terenu z powierzchni \"" + entry.name + "\" " + timeOfDay());
  const TerrainProgress progress = [&](int percent) {
    // The build's 0 to 100 maps onto 30 to 100, so 50 percent shows as 30 + 35 = 65. Returning
    // false asks the build to stop.
    main.progressPosition(30 + percent * 70 / 100);
    return !stopWanted();
  };
  const TerrainBuildStatus status =
      buildLandXmlSurfaceModel(doc, entry, points, program.terrain, progress, log, error);
  if (status == TerrainBuildStatus::Built) {
    // Records the point set's change count the model was built against.
    program.terrainPointsChange = program.points.changeCount();
    return LandXmlOpenOutcome::Read;
  }
  // Any result other than Built clears what the build left. A stop returns Aborted, but other
  // failures only warn, since the points were already read.
  program.terrain.clear();
  if (status == TerrainBuildStatus::Aborted) {
    main.logMessage(terrainBuildMessage(status));
    return LandXmlOpenOutcome::Aborted;
  }
  showMessage(platform, MessageIcon::Warning, MessageButtons::Ok, kTitle, error);
  return LandXmlOpenOutcome::Read;
}

void openLandXmlCommand(TFORM_Main& main) {
  Platform& platform = main.program().platform;
  CommandGuard guard(main);
  const auto chosen = platform.chooseOpenFile(
      main.openDialogRequest(kTitle, "Pliki LandXML|*.xml;*.XML|Wszystkie pliki|*.*"));
  if (!chosen) return;
  platform.setBusyCursor(true);
  const std::string name = chosen->string();
  main.logMessage("Otwarcie pliku LandXML " + timeOfDay());
  // The data now comes from this file, so the text and DXF file names are cleared.
  main.currentTextFile.clear();
  main.currentDxfFile.clear();
  main.addRecentFile(name);
  if (chosen->has_parent_path()) main.dataFolder = chosen->parent_path();
  const LandXmlOpenOutcome outcome = openLandXmlFile(main, *chosen);
  // The bar is reset whatever the outcome; the summary lines below are logged only for Read,
  // counting the pane's lines.
  main.progressPosition(0);
  if (outcome != LandXmlOpenOutcome::Read) return;
  main.logMessage("Zakończono wczytywanie danych z pliku: " + name + "   " + timeOfDay());
  main.logMessage("Liczba wybranych punktów z pliku: " +
                  formatInt(static_cast<long long>(main.PreviewMemo.lineCount())));
}

}  // namespace merilon
