/*
 * Runs the 3D DXF export. The main-window command checks that points exist and shows the dialog
 * modeless; "Dalej" closes it and calls `exportDxf3d`. That function confirms a coordinate
 * transformation, chooses and confirms the file name, then obtains the terrain content before
 * blocking commands. It writes the header, extents, support lines and the layer table, then the
 * entities in a fixed order: points, symbols, heights, numbers, cross-sections, contours, code
 * lines. The file is committed at the end.
 */
#include "dxf/dxf_export.h"

#include <cmath>
#include <numbers>

#include "alignment/alignment_geometry.h"
#include "alignment/cross_section_text.h"
#include "dxf/dxf_support_texts.h"
#include "dxf/dxf_terrain_export.h"
#include "dxf/dxf_writer.h"
#include "platform/busy_cursor.h"
#include "platform/number_text.h"
#include "platform/text_file.h"
#include "points/no_value.h"
#include "points/numeric_helpers.h"
#include "points/record_parser.h"
#include "shell/program.h"

namespace merilon {
namespace {

// The colour entries of KOLOR used by the export.
constexpr int kPointColour = 7;
constexpr int kLabelColour = 5;
constexpr int kHeightColour = 1;

// Every box starts unticked.
void setCheckBox(CheckBox& c, const char* caption) {
  c.caption = caption;
  c.checked = false;
}

// A text read as NO_VALUE gives a height of 1.0.
double heightField(const Edit& e) {
  const double v = parseFloatText(e.text);
  return v == NO_VALUE ? 1.0 : v;
}

// The cross-sections of the current .TER text: chainage labels and the 3D segments between the
// points of each section, coloured by the layer value of the segment's first point.
void writeCrossSections(Program& program, DxfWriter& writer, double chainageLabelHeight) {
  TFormPoprzeczka& sections = program.FormPoprzeczka;
  const std::string& terFile = sections.lastTerFileName;
  // Loads the .TER text only when no text is loaded yet. A failed read leaves `sectionTextLoaded`
  // false, so the function returns below.
  if (!sections.sectionTextLoaded && !terFile.empty() && fileExists(terFile)) {
    std::vector<std::string> lines;
    std::string error;
    if (readCp1250Lines(terFile, lines, error)) {
      sections.workText = std::move(lines);
      sections.sectionTextLoaded = true;
    }
  }
  const std::vector<std::string>& text = sections.workText;
  // Without sections, or without the axis that places them, there is nothing to draw.
  if (!sections.sectionTextLoaded || text.size() < 5 || terFile.empty()) return;
  // Sections are placed along the axis, so without an axis nothing is drawn.
  if (program.alignment.count < 1) return;
  // The shared reader takes the announced count only as far as the lines go, so that a count
  // of 2147483647 costs what the file holds.
  const CrossSectionText read = readCrossSectionText(text, program.parser);
  // A text whose count line holds the placeholder of a short run has no sections to draw.
  if (read.announcedSections < 0) return;
  const auto& colours = program.settings.colours;
  for (const TerSection& section : read.sections) {
    const double chainage = section.chainage;
    double xa = 0, ya = 0, azimuth = 0;
    // The axis point and the azimuth at the section's chainage.
    pointAtChainage(program.alignment, chainage, xa, ya, azimuth);
    const double sinA = std::sin(azimuth), cosA = std::cos(azimuth);
    double prevX = 0, prevY = 0, prevZ = 0, prevT = 0;
    for (std::size_t j = 0; j < section.points.size(); ++j) {
      const SectionPoint& p = section.points[j];
      const double d = p.offset, z = p.height, t = p.layerValue;
      // The offset is laid perpendicular to the azimuth; with azimuth 0 and d = 2, the point is
      // (xa + 2, ya).
      const double bx = xa + d * cosA, by = ya - d * sinA;
      // The first point carries the chainage label instead of a segment. The label is pushed 1.2 h
      // along (-sinA, -cosA) and turned by -azimuth in degrees; with h = 1 and azimuth 0, it lies
      // 1.2 below the point at angle 0.
      if (j == 0) {
        const double h = chainageLabelHeight;
        writer.writeText("PIKPOPRZ", formatFixed(chainage, 2), colours[kLabelColour],
                         bx - kChainageLabelOffsetFactor * h * sinA,
                         by - kChainageLabelOffsetFactor * h * cosA, z, h,
                         -azimuth * 180 / std::numbers::pi);
      } else {
        // The colour comes from the previous point's layer value: zero gives entry 3, negative
        // gives 6, positive gives 2.
        const int colour = prevT == 0 ? colours[3] : (prevT < 0 ? colours[6] : colours[2]);
        writer.write3dLine("POPRZECZ", colour, prevX, prevY, prevZ, bx, by, z);
      }
      prevX = bx;
      prevY = by;
      prevZ = z;
      prevT = t;
    }
  }
}

}  // namespace

const std::vector<DxfLayer>& dxfLayers() {
  // Built on the first call; the vector's order is the order of the layer table.
  static const std::vector<DxfLayer> layers = {
      {"PUNKTY", 3},   {"NR_PKTOW", 8}, {"RZEDNE", 3},  {"SYMB-PKT", 3}, {"LINIE", 3},
      {"GRANICE", 8},  {"WARSTIN", 3},  {"WARSTGL", 3}, {"WARSOPIS", 3}, {"SYMBOLE", 3},
      {"POPRZECZ", 3}, {"PIKPOPRZ", 3}, {"NAW-1", 3},   {"NAW-2", 3},    {"NAW-3", 3},
      {"W-OSI", 3},    {"KORONA-P", 3}, {"ROW-P", 3},   {"SKARPA-P", 3}, {"POSRED", 3}};
  return layers;
}

TFormDXF::TFormDXF(Program& program) : program_(program) {
  Caption = "Dane rysunku DXF 3D";
  GroupBox1.caption = "Wybór elementów do rysowania";
  setCheckBox(CheckBox1, "Punkty");
  setCheckBox(CheckBox3, "Symbole");
  setCheckBox(CheckBox5, "Rzędne");
  setCheckBox(CheckBox6, "Nr punktów");
  setCheckBox(CheckBox2, "Przekroje poprzeczne");
  setCheckBox(CheckBox7, "Warstwice");
  setCheckBox(CheckBox8, "Linie z kodów");
  Label1.caption = "Wysokość opisów";
  Label2.caption = "Wysokość opisu pikietaży";
  // The default label heights are 0.50 and 1.00.
  Edit1.text = "0.50";
  Edit2.text = "1.00";
  Edit1.keyFilter = KeyFilter::Decimal;
  Edit2.keyFilter = KeyFilter::Decimal;
  Button1.caption = "Dalej";
  Button2.caption = "Rezygnuj";
}

void TFormDXF::Button1Click() {
  // The dialog stays open beside the main window; while a long command runs there, the export
  // waits (it would move the progress bar and the points under the running loop).
  if (program_.main.commandRunning()) {
    program_.platform.beep();
    return;
  }
  // The dialog is closed before the export begins.
  program_.platform.closeForm(*this);
  exportDxf3d(program_, *this);
}

void TFormDXF::Button2Click() { program_.platform.closeForm(*this); }

void generateDxf3dCommand(Program& program) {
  TFORM_Main& main = program.main;
  if (program.points.pointCount() == 0) {
    showMessage(program.platform, MessageIcon::Warning, MessageButtons::Ok,
                "Generowanie rysunku DXF", "Nie wczytano punktów !!!");
    return;
  }
  // Commands are disabled around the call that shows the dialog, and enabled again once that call
  // returns.
  main.disableCommands();
  program.platform.showModeless(program.FormDXF);
  main.enableCommands();
}

void exportDxf3d(Program& program, TFormDXF& dialog) {
  Platform& platform = program.platform;
  TFORM_Main& main = program.main;
  if (program.points.pointCount() == 0) {
    // The points were replaced by an empty set while the dialog stood open.
    showMessage(platform, MessageIcon::Warning, MessageButtons::Ok, "Generowanie rysunku DXF",
                "Nie wczytano punktów !!!");
    return;
  }
  // Settings are read again here, so the transformation and colours below are current.
  readSettings(program);
  const Settings& settings = program.settings;
  if (!settings.dxfOut.isIdentity()) {
    const auto answer = showMessage(
        platform, MessageIcon::Question, MessageButtons::YesNo, "Transformacja wsólrzędnych",
        "Wspólrzędne punktów poddane zostaną transformacji zgodnie z zapisem w pliku "
        "\"merilon.knf\". Czy mimo to zapisywac?");
    // Any answer other than Yes cancels before a file is chosen.
    if (answer != DialogResult::Yes) return;
  }
  // The first export proposes the point file's name.
  if (dialog.lastDxfName.empty()) dialog.lastDxfName = main.pointFileName;
  FileDialogRequest request;
  request.filter = "Pliki rysunkowe DXF|*.dxf";
  request.defaultExtension = "dxf";
  request.initialFolder = main.dataFolder;
  request.proposedName = stripExtension(dialog.lastDxfName) + ".dxf";
  const auto chosen = platform.chooseSaveFile(request);
  if (!chosen || chosen->empty()) return;
  // The extension is forced: a chosen "plan.txt" gives "plan.dxf".
  const std::string name = stripExtension(chosen->string()) + ".dxf";
  dialog.lastDxfName = name;
  if (chosen->has_parent_path()) main.dataFolder = chosen->parent_path();
  // Overwriting is confirmed only once the name is final.
  if (!confirmOverwrite(platform, name, MessageIcon::Warning)) return;

  // The terrain comes first: building the model is a long command of its own.
  DxfTerrainContent terrain;
  const bool drawContours = dialog.CheckBox7.checked, drawCodeLines = dialog.CheckBox8.checked;
  // The terrain callback may run a long model build, so it comes before the command guard. A
  // missing callback only warns and the export goes on; a callback returning false ends the
  // export.
  if (drawContours || drawCodeLines) {
    if (!dialog.terrainContent) {
      showMessage(platform, MessageIcon::Warning, MessageButtons::Ok, "Generowanie rysunku DXF",
                  "Brak modelu terenu: warstwice i linie z kodów nie zostaną zapisane");
    } else if (!dialog.terrainContent(drawContours, drawCodeLines, terrain)) {
      return;
    }
  }

  // Writing is a long command: nothing may change the points while the progress bar lets the
  // user's clicks through.
  CommandGuard guard(main);
  BusyCursor busy(platform);
  SafeFileWriter file(name);
  if (!file.open()) {
    main.reportFileError("Błąd zapisu pliku", name, file.error());
    return;
  }
  const double labelHeight = heightField(dialog.Edit1);
  const double chainageLabelHeight = heightField(dialog.Edit2);
  PointStore& points = program.points;
  const int n = points.pointCount();
  const bool drawPoints = dialog.CheckBox1.checked, drawSymbols = dialog.CheckBox3.checked;
  const bool drawHeights = dialog.CheckBox5.checked, drawNumbers = dialog.CheckBox6.checked;
  // The progress total is the points times the point boxes ticked; 100 points with 3 boxes give
  // 300. Cross-sections and terrain entities do not move the bar.
  const int boxes = int(drawPoints) + int(drawSymbols) + int(drawHeights) + int(drawNumbers);
  main.progressStart(n * boxes);
  int counter = 0;
  auto advance = [&] { main.progressPosition(++counter); };

  // The extents must be computed before the header writes them.
  points.computePointExtents();
  const PointExtents& e = points.extents;
  const auto& colours = settings.colours;
  {
    // The writer's scope ends before `commit` is called.
    DxfWriter writer(file, settings);
    writer.writeHeader();
    writer.writeExtents(e.minX, e.minY, e.minZ, e.maxX, e.maxY, e.maxZ);
    writer.copySupportLines(loadSupportText(program.options.programFolder, "NMT_d1.bin"));
    // The count is taken from the same table that is written, so the announced count and the
    // layers agree.
    writer.beginLayerTable(static_cast<int>(dxfLayers().size()));
    for (const DxfLayer& layer : dxfLayers()) writer.writeLayer(layer.name, layer.colour);
    writer.copySupportLines(loadSupportText(program.options.programFolder, "NMT_d2.bin"));
    writer.beginEntities();
    // With a label height of 0.5 the offset is 0.525: symbols are placed that far above the point,
    // numbers that far below.
    const double offset = kLabelOffsetFactor * labelHeight;
    if (drawPoints) {
      // Points are indexed from 1 to n.
      for (int i = 1; i <= n; ++i) {
        writer.writePoint("PUNKTY", colours[kPointColour], points.pointX[i], points.pointY[i],
                          points.pointZ[i]);
        advance();
      }
    }
    if (drawSymbols) {
      for (int i = 1; i <= n; ++i) {
        writer.writeText("SYMBOLE", points.pointName[i].raw(), colours[kLabelColour],
                         points.pointX[i], points.pointY[i] + offset, points.pointZ[i] + kLabelLift,
                         labelHeight, 0);
        advance();
      }
    }
    if (drawHeights) {
      std::string label;
      for (int i = 1; i <= n; ++i) {
        label.clear();
        appendFixed(label, points.pointZ[i], 2);
        writer.writeText("RZEDNE", label, colours[kHeightColour], points.pointX[i],
                         points.pointY[i], points.pointZ[i] + kLabelLift, labelHeight, 0);
        advance();
      }
    }
    if (drawNumbers) {
      for (int i = 1; i <= n; ++i) {
        // The label is the point's index, not its name.
        writer.writeText("NR_PKTOW", formatInt(i), colours[kLabelColour], points.pointX[i],
                         points.pointY[i] - offset, points.pointZ[i] + kLabelLift, labelHeight, 0);
        advance();
      }
    }
    if (dialog.CheckBox2.checked) writeCrossSections(program, writer, chainageLabelHeight);
    // The callback may leave either pointer null; only what it filled is written.
    if (drawContours && terrain.contours) {
      writeContourEntities(writer, *terrain.contours, labelHeight);
    }
    if (drawCodeLines && terrain.codeLines) writeCodeLineEntities(writer, *terrain.codeLines);
    writer.endSection();
    writer.writeEof();
  }
  // A failed commit is reported like a failed open.
  if (!file.commit()) main.reportFileError("Błąd zapisu pliku", name, file.error());
  // Resets the progress bar after the export, whether the commit succeeded or not.
  main.progressPosition(0);
}

}  // namespace merilon
