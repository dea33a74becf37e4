// merilon-cli render: the drawing window's picture of a point file, with the alignment and the
// cross-sections, drawn by the same redraw on the Qt canvas of an offscreen image.
#include <charconv>
#include <cmath>
#include <numbers>

#include "cli/cli_args.h"
#include "cli/cli_commands.h"
#include "cli/cli_platform.h"
#include "cli/cli_program.h"
#include "cli/drawing_output.h"
#include "cli/input_kind.h"
#include "cli/terrain_cli_options.h"
#include "cli/render_pdf.h"
#include "platform/number_text.h"
#include "platform/text_file.h"
#include "points/numeric_helpers.h"
#include "shell/program.h"

#ifdef MERILON_HAVE_QT_CANVAS
#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>

#include "qt_canvas.h"
#endif

namespace merilon::cli {
namespace {

// "points,numbers" as toolbar button numbers; false on an unknown name.
bool layerButtons(const std::string& list, std::vector<int>& buttons, std::string& bad) {
  // Toolbar button numbers for each layer name. "none" is accepted but adds no button, so "none"
  // on its own leaves the list empty.
  static const std::pair<const char*, int> kNames[] = {
      {"points", 11},    {"numbers", 12},  {"heights", 13}, {"symbols", 14},
      {"alignment", 17}, {"sections", 18}, {"tin", 31},     {"contours", 32},
      {"codelines", 33}, {"none", 0}};
  std::size_t start = 0;
  // The loop runs while start <= size, so an empty last item is read too. For "points," the second
  // name is "", which is unknown and fails; an empty list fails the same way.
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(',', start), list.size());
    const std::string name(trimBlanks(std::string_view(list).substr(start, end - start)));
    bool known = false;
    // Duplicates are not merged: "points,points" pushes 11 twice.
    for (const auto& [n, b] : kNames) {
      if (name == n) {
        known = true;
        if (b != 0) buttons.push_back(b);
      }
    }
    if (!known) {
      bad = name;
      return false;
    }
    start = end + 1;
  }
  return true;
}

// Reads "WxH", split at the first x or X; each side must be an integer from 16 to 16384. For
// example, "1920x1080" gives 1920 and 1080. On failure w and h keep their earlier values.
bool parseSize(const std::string& text, int& w, int& h) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  const auto a = parseInt32(text.substr(0, x));
  const auto b = parseInt32(text.substr(x + 1));
  if (!a || !b || *a < 16 || *b < 16 || *a > 16384 || *b > 16384) return false;
  w = *a;
  h = *b;
  return true;
}

// Reads XMIN,YMIN,XMAX,YMAX: the first three values end at a comma and the fourth runs to the end
// of the text. A strictly positive extent is required in both axes, so "0,0,100,50" is accepted
// and "0,0,0,50" is not. On failure v may be partly filled.
bool parseWindow(const std::string& text, double (&v)[4]) {
  std::size_t start = 0;
  for (int k = 0; k < 4; ++k) {
    const std::size_t end = k < 3 ? text.find(',', start) : text.size();
    if (end == std::string::npos) return false;
    const auto value = parseDouble(std::string_view(text).substr(start, end - start));
    if (!value) return false;
    v[k] = *value;
    start = end + 1;
  }
  return v[2] > v[0] && v[3] > v[1];
}

}  // namespace

// Validates every option and input file before the drawing application starts. It then loads the
// points, the optional alignment, the sections text and the underlay, and sets the drawing window
// up on an offscreen Qt canvas of the requested size. The output is a PNG, or a PDF through
// printPdf when the name ends in .pdf.
int runRender(const std::vector<std::string>& words, const CliEnvironment& env) {
  CliArgs args;
  std::string error;
  if (const int status = parseCommandArgs("render", words, args); status != kExitOk) return status;
  if (args.positional.size() != 1 || !args.option("o")) {
    return usageError("render");
  }
  // The size used when --size is not given.
  int width = 1600, height = 1000;
  if (auto s = args.option("size"); s && !parseSize(*s, width, height)) {
    return badOptionValue("size", *s, "SZEROKOŚĆxWYSOKOŚĆ w pikselach, od 16 do 16384");
  }
  std::vector<int> layers;
  std::string bad;
  // Without --layers only the points layer is switched on.
  if (!layerButtons(args.option("layers").value_or("points"), layers, bad)) {
    return cliFail(kExitInput, "nieznana warstwa " + bad);
  }
  if (const int status = checkNumberOptions(args, {{.name = "angle"}}); status != kExitOk)
    return status;
  // The terrain layers' model: the terrain options as every terrain command reads them, and the
  // contours' interval and index step within the ranges of "Model terenu".
  TerrainCliOptions terrain;
  if (const int status = parseTerrainCliOptions(args, env, terrain); status != kExitOk)
    return status;
  if (const int status = checkNumberOptions(
          args, {{.name = "interval", .least = kMinContourInterval, .most = kMaxContourInterval},
                 {.name = "index-every", .least = 1, .most = kMaxIndexEvery, .whole = true}});
      status != kExitOk) {
    return status;
  }
  // --angle was checked as a number above, so value() has a value here; it is given in degrees,
  // and 90 becomes pi/2 radians.
  const double angle =
      parseDouble(args.option("angle").value_or("0")).value() / 180 * std::numbers::pi;
  double window[4] = {0, 0, 0, 0};
  const bool windowGiven = args.option("window").has_value();
  if (windowGiven && !parseWindow(*args.option("window"), window)) {
    return badOptionValue("window", *args.option("window"),
                          "XMIN,YMIN,XMAX,YMAX w metrach, XMIN < XMAX i YMIN < YMAX");
  }
  const std::string out = *args.option("o");
  PdfRender pdf;
  // readPdfRender decides between PDF and PNG from the output name alone.
  if (const int status = readPdfRender(args, out, pdf); status != kExitOk) return status;
  const std::string pointsFile = args.positional[0];
  // The side files are checked for existence before the point file; their kinds are checked
  // afterwards.
  for (const char* name : {"alignment", "sections", "underlay"}) {
    if (auto f = args.option(name)) {
      if (const int status = checkInputFile(*f); status != kExitOk) return status;
    }
  }
  if (const int status = checkInputFile(pointsFile); status != kExitOk) return status;
  if (const int status = checkInputKind(pointsFile, InputKind::PointFile); status != kExitOk)
    return status;
  if (auto s = args.option("sections")) {
    if (const int status = checkInputKind(*s, InputKind::SectionFile); status != kExitOk)
      return status;
  }
  if (const int status = checkOutputFile(out, args.has("force")); status != kExitOk) return status;
#ifndef MERILON_HAVE_QT_CANVAS
  (void)env;
  return failWithoutDrawing();
#else
  const auto app = startDrawingApplication();

  CliPlatform platform;
  bool failed = false;
  platform.answer = [&](const MessageRequest& r) {
    // Any error or warning box marks the run as failed. The flag is read after the points are
    // opened and after the underlay is loaded.
    if (r.icon == MessageIcon::Error || r.icon == MessageIcon::Warning) failed = true;
    return r.buttons == MessageButtons::Ok ? DialogResult::Ok : DialogResult::No;
  };
  auto program = startCliProgram(platform, env);
  if (!program) return cliFail(kExitInput, "brak pamięci");
  platform.openAnswers.push_back(pointsFile);
  program->main.Button3Click();
  // A file that opens but holds no points is refused with the same message.
  if (failed || program->points.pointCount() == 0) {
    return cliFail(kExitInput, "brak punktów w pliku " + pointsFile);
  }
  TFormPoprzeczka& sections = program->FormPoprzeczka;
  if (auto a = args.option("alignment")) {
    platform.openAnswers.push_back(*a);
    sections.Button5Click();
    if (!sections.alignmentLoaded) return cliFail(kExitInput, "nie wczytano trasy " + *a);
  }
  // The .TER text is handed to the sections window directly by filling its fields, without going
  // through its open dialog.
  if (auto s = args.option("sections")) {
    std::vector<std::string> lines;
    if (!readCp1250Lines(*s, lines, error)) {
      return cliFail(kExitInput, "nie można odczytać pliku " + *s + ": " + error);
    }
    sections.workText = std::move(lines);
    sections.sectionTextLoaded = true;
    sections.lastTerFileName = *s;
  }

  if (auto d = args.option("underlay")) {
    platform.openAnswers.push_back(*d);
    // The underlay is loaded through the menu command, which takes its file name from openAnswers.
    program->main.MenuClick(MenuCommand::LoadUnderlay);
    if (failed) return cliFail(kExitInput, "nie wczytano podkładu " + *d);
  }

  qt::QtCanvas canvas(width, height, 1);
  TGRAFIKA& drawing = program->GRAFIKA;
  drawing.setSurface(&canvas);
  // The settings are read only after the canvas is attached to the drawing window.
  readSettings(*program);
  // Buttons 31 and 32 are the tin and contours layers in kNames; only these need a terrain model
  // to be built.
  const bool modelWanted = std::find_if(layers.begin(), layers.end(), [](int b) {
                             return b == 31 || b == 32;
                           }) != layers.end();
  // The code lines drawn are joined as the model's are.
  program->terrainSettings.lineCodes = terrain.codeLineSettings.alongCodes;
  program->terrainSettings.lineGap = terrain.codeLineSettings.gap;
  if (modelWanted) {
    TerrainSettings& ts = program->terrainSettings;
    ts.maxBorderEdge = terrain.maxEdge;
    ts.contourInterval = terrain.contours.interval;
    ts.indexEvery = terrain.contours.indexEvery;
    // Both values were range-checked above, so dereferencing the parse results is safe; they
    // override the terrain options' contour values.
    if (auto t = args.option("interval")) ts.contourInterval = *parseDouble(*t);
    if (auto t = args.option("index-every")) ts.indexEvery = *parseInt32(*t);
    if (const int status = buildCliTerrainModel(program->points, terrain, program->terrain);
        status != kExitOk) {
      return status;
    }
    // Records the points' change count alongside the model that was built from them.
    program->terrainPointsChange = program->points.changeCount();
  }
  // Order matters: the window is activated, the layers are toggled, the angle is set, and then
  // CaloscClick fits the whole drawing before any --window zoom.
  drawing.FormActivate();
  for (int b : layers) drawing.layerClick(b);
  drawing.view.setAngle(angle);
  drawing.CaloscClick();
  if (windowGiven) {
    // The world corners become screen pixels, with v flipped against viewHeight. aspectCorner then
    // moves the second corner to match the view's aspect before zoomToWindow is called.
    const ViewPoint a = drawing.view.worldToScreen(window[0], window[1]);
    const ViewPoint b = drawing.view.worldToScreen(window[2], window[3]);
    const auto px = [](double u) { return static_cast<int>(std::lround(u)); };
    const int x0 = px(a.u), y0 = px(drawing.view.viewHeight - a.v);
    int x1 = 0, y1 = 0;
    aspectCorner(x0, y0, px(b.u), px(drawing.view.viewHeight - b.v), drawing.view.aspect, x1, y1);
    if (!drawing.view.zoomToWindow(x0, y0, x1, y1)) {
      return cliFail(kExitInput, "okno " + *args.option("window") +
                                     " ma na całym rysunku nie więcej niż 10 pikseli szerokości");
    }
    // The picture is redrawn after the zoom so that the snapshot or the print shows the window.
    drawing.redraw();
  }
  if (pdf.pdf) return printPdf(drawing, platform, out, pdf);
  // The picture is encoded in memory and written whole by the safe writer: a failed or killed
  // save leaves the old file as it was.
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !canvas.snapshot().save(&buffer, "PNG")) {
    return cliFail(kExitInput, "nie można zapisać pliku " + out + ": błąd kodowania obrazu PNG");
  }
  if (!writeFileBytes(out, std::string_view(png.constData(), static_cast<std::size_t>(png.size())),
                      error)) {
    return cliFail(kExitInput, "nie można zapisać pliku " + out + ": " + error);
  }
  return kExitOk;
#endif
}

}  // namespace merilon::cli
