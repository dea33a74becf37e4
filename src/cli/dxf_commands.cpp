// merilon-cli export-dxf, dxf2txt and raw2txt: the 3D export of "Generuj DXF3D" with the chosen
// boxes ticked, and "Wczytaj dane z DXF" or "Wczytaj dane z instrumentu" followed by "Zapisz dane
// txt".
#include <cstdio>
#include <functional>

#include "alignment/cross_section_dialog.h"
#include "cli/cli_args.h"
#include "cli/cli_commands.h"
#include "cli/cli_platform.h"
#include "cli/cli_program.h"
#include "cli/contour_cli_options.h"
#include "cli/input_kind.h"
#include "cli/terrain_cli_options.h"
#include "dxf/dxf_export.h"
#include "dxf/dxf_terrain_export.h"
#include "landxml/landxml_open_command.h"
#include "points/numeric_helpers.h"
#include "points/text_export.h"
#include "shell/program.h"
#include "terrain/code_lines.h"

namespace merilon::cli {
namespace {

// Nobody is there to confirm a coordinate transformation from merilon.knf: it is accepted and
// said so; an existing output was already allowed by --force; a failure is noted.
std::function<DialogResult(const MessageRequest&)> batchAnswers(bool& failed) {
  return [&failed](const MessageRequest& r) {
    if (r.title == "Zapis do pliku") return DialogResult::Yes;
    if (r.title.starts_with("Transformacja")) {
      std::fprintf(stderr, "merilon-cli: współrzędne przekształcone według merilon.knf\n");
      return DialogResult::Yes;
    }
    if (r.icon == MessageIcon::Error || r.icon == MessageIcon::Warning) failed = true;
    return r.buttons == MessageButtons::Ok ? DialogResult::Ok : DialogResult::No;
  };
}

}  // namespace

int runExportDxf(const std::vector<std::string>& words, const CliEnvironment& env) {
  CliArgs args;
  if (const int status = parseCommandArgs("export-dxf", words, args); status != kExitOk)
    return status;
  if (args.positional.size() != 1 || !args.option("o") ||
      args.option("sections").has_value() != args.option("alignment").has_value()) {
    return usageError("export-dxf");
  }
  if (const int status = checkNumberOptions(
          args, {{.name = "label-height", .least = 0, .leastExcluded = true},
                 {.name = "chainage-label-height", .least = 0, .leastExcluded = true}});
      status != kExitOk) {
    return status;
  }
  TerrainCliOptions terrainOptions;
  if (const int status = parseTerrainCliOptions(args, env, terrainOptions); status != kExitOk) {
    return status;
  }
  ContourOptions contourOptions = terrainOptions.contours;
  double unusedLabelHeight = 0;  // the contour labels take the points' label height
  if (const int status = parseContourCliOptions(args, contourOptions, unusedLabelHeight);
      status != kExitOk) {
    return status;
  }
  const std::string input = args.positional.front();
  std::vector<std::string> inputs = {input};
  if (auto s = args.option("sections")) inputs.push_back(*s);
  if (auto a = args.option("alignment")) inputs.push_back(*a);
  for (const auto& f : inputs) {
    if (const int status = checkInputFile(f); status != kExitOk) return status;
  }
  if (const int status = checkInputKind(input, InputKind::PointFile); status != kExitOk)
    return status;
  if (auto s = args.option("sections")) {
    if (const int status = checkInputKind(*s, InputKind::SectionFile); status != kExitOk)
      return status;
  }
  std::string out;
  if (const int status = checkOutputName(*args.option("o"), ".dxf", args.has("force"), out);
      status != kExitOk) {
    return status;
  }

  CliPlatform platform;
  bool failed = false;
  platform.answer = batchAnswers(failed);
  auto program = startCliProgram(platform, env);
  if (!program) return cliFail(kExitInput, "brak pamięci");
  TFORM_Main& main = program->main;
  platform.openAnswers.push_back(input);
  main.Button3Click();
  if (failed || program->points.pointCount() == 0) {
    return cliFail(kExitInput, "brak punktów w pliku " + input);
  }
  TFormPoprzeczka& sections = program->FormPoprzeczka;
  if (auto alignment = args.option("alignment")) {
    platform.openAnswers.push_back(*alignment);
    sections.Button5Click();
    if (!sections.alignmentLoaded) return cliFail(kExitInput, "nie wczytano trasy " + *alignment);
    // The export reads the sections from this file, as after a run of the dialog.
    sections.lastTerFileName = *args.option("sections");
    sections.sectionTextLoaded = false;
  }
  TFormDXF& dialog = program->FormDXF;
  main.Button7Click();
  dialog.CheckBox1.checked = args.has("points");
  dialog.CheckBox3.checked = args.has("symbols");
  dialog.CheckBox5.checked = args.has("heights");
  dialog.CheckBox6.checked = args.has("numbers");
  dialog.CheckBox2.checked = args.option("sections").has_value();
  applyOptions(
      args, {{"label-height", &dialog.Edit1.text}, {"chainage-label-height", &dialog.Edit2.text}});
  dialog.CheckBox7.checked = args.has("contours");
  dialog.CheckBox8.checked = args.has("code-lines");
  // The model is built when the export asks for it, after the questions about the file; the
  // lines of the point codes follow the alignment when one was given.
  TerrainModel model;
  ContourSet contours;
  std::vector<TerrainLine> lines;
  dialog.terrainContent = [&](bool wantContours, bool wantLines, DxfTerrainContent& content) {
    if (wantContours) {
      if (buildCliTerrainModel(program->points, terrainOptions, model) != kExitOk) return false;
      const ContourStatus status = computeContours(model.mesh(), contourOptions, contours);
      if (status != ContourStatus::Done) {
        cliFail(kExitInput, contourStatusMessage(status, contourOptions));
        return false;
      }
      content.contours = &contours;
    }
    if (wantLines) {
      CodeLinesReport report;
      Alignment* axis = program->alignment.count > 0 ? &program->alignment : nullptr;
      lines = codeLines(program->points, axis, terrainOptions.codeLineSettings, report);
      for (const std::string& line : codeLinesLog(report)) {
        std::fprintf(stderr, "%s\n", line.c_str());
      }
      content.codeLines = &lines;
    }
    return true;
  };
  platform.saveAnswers.push_back(out);
  failed = false;
  dialog.Button1Click();
  if (failed || !fileExists(out)) return kExitInput;
  return kExitOk;
}

namespace {

// One file's records written as text: a reading command of the main window ("Wczytaj dane z
// DXF" or "z instrumentu") followed by "Zapisz dane txt". Log lines starting with `warning` are
// also said on standard error; `nothing` says why a file that gives no record writes nothing.
int runReadToText(const char* command, const std::vector<std::string>& words,
                  const CliEnvironment& env, const std::function<void(TFORM_Main&)>& read,
                  std::string_view warning,
                  std::string (*nothing)(const std::string& input, const std::string& out)) {
  CliArgs args;
  if (const int status = parseCommandArgs(command, words, args); status != kExitOk) return status;
  if (args.positional.size() != 1 || !args.option("o")) {
    return usageError(command);
  }
  const std::string input = args.positional.front();
  if (const int status = checkInputFile(input); status != kExitOk) return status;
  std::string out;
  if (const int status = checkOutputName(*args.option("o"), ".txt", args.has("force"), out);
      status != kExitOk) {
    return status;
  }

  CliPlatform platform;
  bool failed = false;
  platform.answer = batchAnswers(failed);
  auto program = startCliProgram(platform, env);
  if (!program) return cliFail(kExitInput, "brak pamięci");
  TFORM_Main& main = program->main;
  platform.openAnswers.push_back(input);
  read(main);
  printLog(main);
  for (std::size_t k = 0; !warning.empty() && k < main.LogMemo.lineCount(); ++k) {
    const std::string_view line = main.LogMemo.line(k);
    if (line.starts_with(warning)) {
      std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
  }
  if (failed) return kExitInput;
  // The writer leaves no file for no records; that is no success, and the user learns why.
  if (main.PreviewMemo.lineCount() == 0) return cliFail(kExitInput, nothing(input, out));
  platform.saveAnswers.push_back(out);
  main.Button15Click();
  if (failed || !fileExists(out)) return kExitInput;
  return kExitOk;
}

}  // namespace

int runDxf2Txt(const std::vector<std::string>& words, const CliEnvironment& env) {
  // What the drawing holds but the records leave out is a warning, also on standard error.
  return runReadToText("dxf2txt", words, env, &TFORM_Main::Button14Click, "Pominięte obiekty: ",
                       [](const std::string& input, const std::string& out) {
                         return "rysunek " + input +
                                " nie zawiera punktów ani tekstów dających rekordy; nie "
                                "zapisano pliku " +
                                out;
                       });
}

int runLandXml2Txt(const std::vector<std::string>& words, const CliEnvironment& env) {
  // The question whether a surface is the terrain model is answered no: only points are written.
  return runReadToText("landxml2txt", words, env, &openLandXmlCommand, {},
                       [](const std::string& input, const std::string& out) {
                         return "plik " + input +
                                " nie zawiera punktów (<CgPoints>); nie zapisano pliku " + out;
                       });
}

int runRaw2Txt(const std::vector<std::string>& words, const CliEnvironment& env) {
  return runReadToText("raw2txt", words, env, &TFORM_Main::Button24Click, {},
                       [](const std::string& input, const std::string& out) {
                         return "plik " + input +
                                " nie zawiera punktów dających rekordy; nie zapisano pliku " + out;
                       });
}

}  // namespace merilon::cli
