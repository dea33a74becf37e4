// merilon-cli grid and contours: the terrain model of a point file written as a grid of heights
// (.asc) or as a contour drawing (DXF).
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_args.h"
#include "cli/cli_commands.h"
#include "cli/cli_platform.h"
#include "cli/cli_program.h"
#include "cli/contour_cli_options.h"
#include "cli/input_kind.h"
#include "cli/terrain_cli_options.h"
#include "dxf/dxf_terrain_export.h"
#include "platform/number_text.h"
#include "shell/program.h"
#include "terrain/contours.h"
#include "terrain/height_grid.h"

namespace merilon::cli {
namespace {

// The checks every terrain output command makes before any work: the point file and the
// output's name. kExitOk with `out` set, or the status.
int checkTerrainFiles(const CliArgs& args, std::string_view extension, std::string& out) {
  // Both callers check their options before calling this, so a usage mistake is reported before
  // any file is looked at.
  const std::string& file = args.positional.front();
  if (const int status = checkInputFile(file); status != kExitOk) return status;
  if (const int status = checkInputKind(file, InputKind::PointFile); status != kExitOk) {
    return status;
  }
  // Both callers refuse a missing -o before calling, so the dereference has a value; --force is
  // passed through to checkOutputName.
  return checkOutputName(*args.option("o"), extension, args.has("force"), out);
}

// "XMIN,YMIN,XMAX,YMAX": four numbers.
bool parseWindow(const std::string& text, WorldBox& box) {
  // Each comma-separated piece must parse as a number, and there must be exactly four of them.
  // "0,0,100,50" gives the box {0,0,100,50}, "0,0,100" fails on the count, and "1,2,x,4" fails at
  // x.
  std::vector<double> v;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = text.find(',', from);
    // When no comma is left, comma is npos, so comma - from is larger than the remaining length
    // and substr takes the rest of the text.
    const auto n = parseDouble(std::string_view(text).substr(from, comma - from));
    if (!n) return false;
    v.push_back(*n);
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  if (v.size() != 4) return false;
  // The box is assigned only on success, so a failed parse leaves the caller's box as it was.
  box = {v[0], v[1], v[2], v[3]};
  return true;
}

}  // namespace

// Options, cell size and window are checked before the files; the window falls back to the model's
// extent only once the model exists.
int runGrid(const std::vector<std::string>& words, const CliEnvironment& env) {
  CliArgs args;
  if (const int status = parseCommandArgs("grid", words, args); status != kExitOk) return status;
  if (args.positional.size() != 1 || !args.option("o")) return usageError("grid");
  TerrainCliOptions options;
  if (const int status = parseTerrainCliOptions(args, env, options); status != kExitOk)
    return status;
  if (const int status =
          checkNumberOptions(args, {{.name = "cell", .least = 0, .leastExcluded = true}});
      status != kExitOk) {
    return status;
  }
  // The cell defaults to 1 m; a given value was checked above to be strictly positive, which makes
  // the dereference valid.
  const double cell = args.option("cell") ? *parseDouble(*args.option("cell")) : 1.0;
  WorldBox window;
  const auto windowText = args.option("window");
  if (windowText && !parseWindow(*windowText, window)) {
    return badOptionValue("window", *windowText, "cztery liczby XMIN,YMIN,XMAX,YMAX");
  }
  std::string out;
  if (const int status = checkTerrainFiles(args, ".asc", out); status != kExitOk) return status;

  CliPlatform platform;
  auto program = startCliProgram(platform, env);
  if (!program) return cliFail(kExitInput, "brak pamięci");
  if (const int status = openCliPointFile(args.positional.front(), platform, *program);
      status != kExitOk) {
    return status;
  }
  TerrainModel model;
  if (const int status = buildCliTerrainModel(program->points, options, model); status != kExitOk) {
    return status;
  }
  // Without --window the grid covers the model's whole extent.
  if (!windowText) window = model.extent();
  HeightGrid grid;
  const HeightGridStatus made = makeHeightGrid(model.mesh(), window, cell, grid);
  if (made != HeightGridStatus::Done) {
    return cliFail(kExitInput, heightGridStatusMessage(made, window, cell));
  }
  std::string error;
  if (!writeHeightGrid(out, grid, error)) {
    return cliFail(kExitInput, "błąd zapisu pliku " + out + ": " + error);
  }
  std::printf("Siatka wysokości: kolumny %zu, wiersze %zu, oczko %s m\n", grid.cols, grid.rows,
              formatGeneral(cell).c_str());
  return kExitOk;
}

// The contour interval and index step start from the saved terrain settings and are then
// overridden by the contour options; the label height defaults to 0.5.
int runContours(const std::vector<std::string>& words, const CliEnvironment& env) {
  CliArgs args;
  if (const int status = parseCommandArgs("contours", words, args); status != kExitOk) {
    return status;
  }
  if (args.positional.size() != 1 || !args.option("o")) return usageError("contours");
  TerrainCliOptions options;
  if (const int status = parseTerrainCliOptions(args, env, options); status != kExitOk)
    return status;
  ContourOptions contourOptions = options.contours;
  double labelHeight = 0.5;
  if (const int status = parseContourCliOptions(args, contourOptions, labelHeight);
      status != kExitOk) {
    return status;
  }
  std::string out;
  if (const int status = checkTerrainFiles(args, ".dxf", out); status != kExitOk) return status;

  CliPlatform platform;
  auto program = startCliProgram(platform, env);
  if (!program) return cliFail(kExitInput, "brak pamięci");
  if (const int status = openCliPointFile(args.positional.front(), platform, *program);
      status != kExitOk) {
    return status;
  }
  TerrainModel model;
  if (const int status = buildCliTerrainModel(program->points, options, model); status != kExitOk) {
    return status;
  }
  ContourSet contours;
  const ContourStatus computed = computeContours(model.mesh(), contourOptions, contours);
  if (computed != ContourStatus::Done) {
    return cliFail(kExitInput, contourStatusMessage(computed, contourOptions));
  }
  // The program settings are read only after the contours are computed, since only the DXF writer
  // uses them. A non-identity dxfOut transform is announced on standard error.
  readSettings(*program);
  if (!program->settings.dxfOut.isIdentity()) {
    std::fprintf(stderr, "merilon-cli: współrzędne przekształcone według merilon.knf\n");
  }
  std::string error;
  if (!writeContourDrawing(out, program->settings, program->options.programFolder, contours,
                           labelHeight, error)) {
    return cliFail(kExitInput, "błąd zapisu pliku " + out + ": " + error);
  }
  std::size_t index = 0;
  // Adding up each line's index value gives the number reported as index (główne) contours.
  for (const ContourPolyline& line : contours.lines) index += line.index;
  std::printf("Warstwice: linie %zu (główne %zu), opisy %zu\n", contours.lines.size(), index,
              contours.labels.size());
  return kExitOk;
}

}  // namespace merilon::cli
