// merilon-cli import and points: the text import and the point file, driven as a user would.
#include <cstdio>
#include <memory>

#include "cli/cli_args.h"
#include "cli/cli_commands.h"
#include "cli/cli_platform.h"
#include "cli/cli_program.h"
#include "cli/input_kind.h"
#include "platform/cp1250.h"
#include "platform/number_text.h"
#include "platform/text_file.h"
#include "points/numeric_helpers.h"
#include "shell/program.h"

namespace merilon::cli {
// Checks every argument before the program starts, then drives the main window as a user would.
// The --append point file is opened first, the first text file is read, any later ones are pasted,
// and then the import and the save follow. Returns kExitOk, or the status of the first check or
// step that failed.
int runImport(const std::vector<std::string>& words, const CliEnvironment& env) {
  CliArgs args;
  std::string error;
  if (const int status = parseCommandArgs("import", words, args); status != kExitOk) return status;
  // At least one text file and -o are required; anything short of that is a usage error.
  if (args.positional.empty() || !args.option("o")) {
    return usageError("import");
  }
  // Column numbers: X, Y and Z from the first column on, 0 for no symbol or type column.
  if (const int status = checkNumberOptions(args, {{.name = "x", .least = 1, .whole = true},
                                                   {.name = "y", .least = 1, .whole = true},
                                                   {.name = "z", .least = 1, .whole = true},
                                                   {.name = "symbol", .least = 0, .whole = true},
                                                   {.name = "type", .least = 0, .whole = true}});
      status != kExitOk) {
    return status;
  }
  for (const auto& input : args.positional) {
    if (const int status = checkInputFile(input); status != kExitOk) return status;
  }
  // The file to append to must exist and must be recognised as a point file before anything is
  // opened.
  if (auto append = args.option("append")) {
    if (const int status = checkInputFile(*append); status != kExitOk) return status;
    if (const int status = checkInputKind(*append, InputKind::PointFile); status != kExitOk)
      return status;
  }
  std::string out;
  // checkOutputName is given ".meri" and --force, and it fills `out` with the name that is
  // actually written.
  if (const int status = checkOutputName(*args.option("o"), ".meri", args.has("force"), out);
      status != kExitOk) {
    return status;
  }

  CliPlatform platform;
  bool unusable = false;
  // Answers the message boxes in place of a user. The two confirmation titles get Yes, and a box
  // titled "Błąd" marks the import as unusable. Every other box gets Ok when Ok is its only
  // button, and No otherwise.
  platform.answer = [&](const MessageRequest& r) {
    if (r.title == "Wpisywanie punktów") return DialogResult::Yes;  // append to the opened points
    if (r.title == "Zapis do pliku") return DialogResult::Yes;      // --force was given
    // An error box does not stop the run here; the flag is read only after the import step.
    if (r.title == "Błąd") unusable = true;
    return r.buttons == MessageButtons::Ok ? DialogResult::Ok : DialogResult::No;
  };
  auto program = startCliProgram(platform, env);
  if (!program) return cliFail(kExitInput, "brak pamięci");
  TFORM_Main& main = program->main;

  // Button3Click takes its file name from openAnswers, so the points to append to are loaded
  // before any text is imported.
  if (auto append = args.option("append")) {
    platform.openAnswers.push_back(*append);
    main.Button3Click();
  }
  // Button1Click takes this name from the same queue, so the first positional file becomes the
  // import text.
  platform.openAnswers.push_back(args.positional.front());
  main.Button1Click();
  // Each further file replaces the clipboard, and Button20Click takes it in. Lines are joined with
  // "\n", so the pasted text always ends in a newline.
  for (std::size_t k = 1; k < args.positional.size(); ++k) {
    std::vector<std::string> lines;
    if (!readUserTextLines(args.positional[k], lines, error)) {
      return cliFail(kExitInput, "nie można odczytać pliku " + args.positional[k] + ": " + error);
    }
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    platform.clipboard = text;
    main.Button20Click();
  }
  // The separator and column options are written into the combo boxes after all the text is in and
  // just before the import step.
  applyOptions(args, {{"separator", &main.SeparatorCombo.text},
                      {"x", &main.PositionXCombo.text},
                      {"y", &main.PositionYCombo.text},
                      {"z", &main.PositionZCombo.text},
                      {"symbol", &main.PositionSymbolCombo.text},
                      {"type", &main.PositionTypeCombo.text}});

  main.Button2Click();
  // After an error box the command prints the log and ends without saving.
  if (unusable) {
    printLog(main);
    return kExitInput;
  }
  // With no points the writer would leave no file behind, removing one that is there: nothing
  // to write leaves the output as it is, and is no success of this command.
  if (program->points.pointCount() == 0) {
    printLog(main);
    return cliFail(kExitInput, "brak punktów, nie zapisano pliku " + out);
  }
  // The save dialog is answered with `out`. Success is judged by main.pointsSaved, not by whether
  // any messages appeared.
  platform.saveAnswers.push_back(out);
  main.Button5Click();
  printLog(main);
  if (!main.pointsSaved) return kExitInput;
  // The count goes to stdout only after a successful save.
  std::printf("Liczba punktów: %d\n", program->points.pointCount());
  return kExitOk;
}

// Opens one point file through Button3Click and lists every point on stdout, one line each, as
// number, X, Y, Z, name and type separated by tabs. The log goes to stderr, so stdout carries only
// the listing.
int runPoints(const std::vector<std::string>& words, const CliEnvironment& env) {
  CliArgs args;
  if (const int status = parseCommandArgs("points", words, args); status != kExitOk) return status;
  if (args.positional.size() != 1) return usageError("points");
  const std::string file = args.positional.front();
  if (const int status = checkInputFile(file); status != kExitOk) return status;
  if (const int status = checkInputKind(file, InputKind::PointFile); status != kExitOk)
    return status;

  CliPlatform platform;
  bool unreadable = false;
  platform.answer = [&](const MessageRequest& r) {
    // Any box with an error icon marks the file as unreadable; nothing is listed in that case.
    if (r.icon == MessageIcon::Error) unreadable = true;
    return r.buttons == MessageButtons::Ok ? DialogResult::Ok : DialogResult::No;
  };
  auto program = startCliProgram(platform, env);
  if (!program) return cliFail(kExitInput, "brak pamięci");
  platform.openAnswers.push_back(file);
  program->main.Button3Click();
  if (unreadable) {
    printLog(program->main, 0, stderr);
    return kExitInput;
  }
  const PointStore& points = program->points;
  // The listing goes out in large blocks: a million points are some 40 MB of text.
  std::string out;
  out.reserve(1 << 17);
  // The store is indexed from 1, so point i is read at index i, and index 0 is never listed.
  for (int i = 1; i <= points.pointCount(); ++i) {
    const auto k = static_cast<std::size_t>(i);
    appendInt(out, i);
    out += '\t';
    appendGeneral(out, points.pointX[k]);
    out += '\t';
    appendGeneral(out, points.pointY[k]);
    out += '\t';
    appendGeneral(out, points.pointZ[k]);
    out += '\t';
    const std::string_view name = points.pointName[k].raw();
    // ASCII names are copied as stored bytes; any other name goes out through text().
    if (isAscii(name)) {
      out += name;
    } else {
      out += points.pointName[k].text();
    }
    out += '\t';
    appendInt(out, points.pointType[k]);
    out += '\n';
    // Flushing once 64 KiB have gathered keeps the buffer within its 128 KiB reservation, since
    // only one line can be added past the threshold.
    if (out.size() >= (1 << 16)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  // Writes the remainder, which is empty when there are no points or when the last flush took
  // everything.
  std::fwrite(out.data(), 1, out.size(), stdout);
  printLog(program->main, 0, stderr);
  return kExitOk;
}

}  // namespace merilon::cli
