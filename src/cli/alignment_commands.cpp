// merilon-cli station, project and sections: the alignment geometry and the cross-section
// generation, driven through the same stores and dialog as the desktop program.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "alignment/alignment.h"
#include "alignment/alignment_choice_dialog.h"
#include "alignment/alignment_geometry.h"
#include "alignment/cross_section_dialog.h"
#include "alignment/landxml_alignment.h"
#include "cli/alignment_args.h"
#include "cli/cli_args.h"
#include "cli/cli_commands.h"
#include "cli/cli_platform.h"
#include "cli/cli_program.h"
#include "cli/input_kind.h"
#include "platform/number_text.h"
#include "points/no_value.h"
#include "points/numeric_helpers.h"
#include "points/record_parser.h"
#include "shell/program.h"

namespace merilon::cli {
namespace {

// Which alignment of a LandXML file the command takes: the one named by --alignment-name, or
// the only one; an exit status other than kExitOk when that does not single one out.
int pickLandXmlAlignment(const LandXmlFile& file, const std::string& fileName,
                         const std::optional<std::string>& wanted, std::size_t& index) {
  // A name that matches no alignment in the file is an input error, not a usage error.
  if (wanted) {
    const int found = findLandXmlAlignment(file, *wanted);
    if (found < 0) {
      return cliFail(kExitInput, "w pliku " + fileName + " nie ma trasy o nazwie " + *wanted);
    }
    index = static_cast<std::size_t>(found);
    return kExitOk;
  }
  // Without a name, several alignments are a usage error whose message lists each one, so the user
  // can choose. Otherwise index 0 is taken.
  if (file.alignments().size() > 1) {
    std::string names;
    for (const auto& a : file.alignments()) names += "\n  " + alignmentChoiceText(a);
    return cliFail(
        kExitUsage,
        "plik " + fileName + " zawiera kilka tras; wybierz jedną opcją --alignment-name:" + names);
  }
  index = 0;
  return kExitOk;
}

}  // namespace

int readAlignmentArgument(const std::string& name, const std::optional<std::string>& wanted,
                          CliPlatform& platform, Alignment& alignment) {
  // The file is checked and the alignment store initialised before reading, since both readers
  // fill `alignment` through `platform`.
  if (const int status = checkInputFile(name); status != kExitOk) return status;
  if (!alignment.initialise(platform)) return cliFail(kExitInput, "brak pamięci");
  std::string error;
  AlignmentReadStatus status;
  if (readAsLandXml(name)) {
    LandXmlFile file;
    if (!file.load(name, error)) return cliFail(kExitInput, name + ": " + error);
    std::size_t index = 0;
    if (int s = pickLandXmlAlignment(file, name, wanted, index); s != kExitOk) return s;
    status = storeLandXmlAlignment(file, index, name, alignment, platform, error);
  } else {
    // The option is refused here instead of being ignored, so it cannot seem to have chosen
    // something.
    if (wanted) return cliFail(kExitUsage, "opcja --alignment-name dotyczy tylko plików LandXML");
    RecordParser parser;
    std::vector<std::string> lines;
    status = readAlignmentFile(name, parser, alignment, platform, lines, error);
  }
  // Each failed read has its own message; Ok goes on to the point count check.
  switch (status) {
    case AlignmentReadStatus::CannotRead:
      return cliFail(kExitInput, "nie można odczytać pliku " + name + ": " + error);
    case AlignmentReadStatus::OutOfMemory:
      return cliFail(kExitInput, "brak pamięci dla trasy " + name);
    case AlignmentReadStatus::Ok:
      break;
  }
  // A file that reads without error may still give no main points. The commands below need at
  // least one, because chainageSpan reads them.
  if (alignment.count < 1) return cliFail(kExitInput, "trasa " + name + " nie ma punktów głównych");
  return kExitOk;
}

std::string ChainageSpan::text() const {
  return "od " + formatGeneral(low) + " do " + formatGeneral(high);
}

// Starts from the chainage at `first` and widens over indices first..count inclusive, so it does
// not assume chainages rise. Chainages 0, 120.5 and 310 give the span 0 to 310.
ChainageSpan chainageSpan(const Alignment& alignment) {
  ChainageSpan span;
  span.low = span.high = alignment.chainage[static_cast<std::size_t>(alignment.first)];
  for (int k = alignment.first; k <= alignment.count; ++k) {
    const double c = alignment.chainage[static_cast<std::size_t>(k)];
    span.low = std::min(span.low, c);
    span.high = std::max(span.high, c);
  }
  return span;
}

namespace {

// Takes "--alignment-name NAME" out of the words of station and project.
bool takeAlignmentName(std::vector<std::string>& words, std::optional<std::string>& name) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] != "--alignment-name") continue;
    if (i + 1 >= words.size()) return false;
    name = words[i + 1];
    words.erase(words.begin() + static_cast<std::ptrdiff_t>(i),
                words.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    return true;
  }
  return true;
}

std::string fixed6(double v) { return formatFixed(v, 6); }

// The projection stops within this distance of the foot, so a foot that near an end of the
// alignment is still on it.
constexpr double kProjectionTolerance = 0.0001;

}  // namespace

// words[0] is the alignment file and the rest are chainages. All of them are parsed before the
// file is read, so a bad number is a usage error and no file is opened.
int runStation(const std::vector<std::string>& given, const CliEnvironment&) {
  std::vector<std::string> words = given;
  std::optional<std::string> wanted;
  if (!takeAlignmentName(words, wanted) || words.size() < 2) {
    return usageError("station");
  }
  std::vector<double> chainages;
  for (std::size_t k = 1; k < words.size(); ++k) {
    const auto c = parseDouble(words[k]);
    if (!c) return cliFail(kExitUsage, "niepoprawny pikietaż " + words[k] + " (liczba)");
    chainages.push_back(*c);
  }
  CliPlatform platform;
  Alignment alignment;
  if (int status = readAlignmentArgument(words[0], wanted, platform, alignment);
      status != kExitOk) {
    return status;
  }
  // Beyond its ends the alignment has no points: a number printed there would be made up.
  const ChainageSpan span = chainageSpan(alignment);
  bool outside = false;
  // chainages[k] came from words[k + 1], so the message repeats the user's own text. Every
  // chainage outside the span is reported before the command fails, and then nothing is printed.
  for (std::size_t k = 0; k < chainages.size(); ++k) {
    if (span.holds(chainages[k])) continue;
    cliFail(kExitInput, "pikietaż " + words[k + 1] + " leży poza trasą " + words[0] +
                            " (pikietaże " + span.text() + ")");
    outside = true;
  }
  if (outside) return kExitInput;
  // One line per chainage, in the order given: the chainage, then X, Y and `a` from
  // pointAtChainage, separated by tabs with six decimals.
  for (double c : chainages) {
    double x, y, a;
    pointAtChainage(alignment, c, x, y, a);
    std::printf("%s\t%s\t%s\t%s\n", fixed6(c).c_str(), fixed6(x).c_str(), fixed6(y).c_str(),
                fixed6(a).c_str());
  }
  return kExitOk;
}

int runProject(const std::vector<std::string>& given, const CliEnvironment&) {
  std::vector<std::string> words = given;
  std::optional<std::string> wanted;
  // Exactly three words are needed: the alignment file, X and Y.
  if (!takeAlignmentName(words, wanted) || words.size() != 3) {
    return usageError("project");
  }
  const auto px = parseDouble(words[1]);
  const auto py = parseDouble(words[2]);
  if (!px || !py) {
    return cliFail(kExitUsage,
                   "niepoprawne współrzędne " + words[1] + " " + words[2] + " (dwie liczby X Y)");
  }
  CliPlatform platform;
  Alignment alignment;
  if (int status = readAlignmentArgument(words[0], wanted, platform, alignment);
      status != kExitOk) {
    return status;
  }
  double chainage = 0, offset = NO_VALUE_F, footX = 0, footY = 0;
  // A point that cannot be projected at all is an input error, separate from a projection that
  // falls outside the span.
  if (!projectOnAlignment(alignment, *px, *py, chainage, offset, footX, footY)) {
    return cliFail(kExitInput,
                   "punkt " + words[1] + " " + words[2] + " nie daje się zrzutować na trasę");
  }
  // A foot slightly beyond an end still counts. With a span from 0 to 310, a chainage of 310.00005
  // is accepted and 310.001 is refused.
  if (const ChainageSpan span = chainageSpan(alignment);
      !span.holds(chainage, kProjectionTolerance)) {
    return cliFail(kExitInput, "rzut punktu " + words[1] + " " + words[2] + " na trasę " +
                                   words[0] + " wypada w pikietażu " + fixed6(chainage) +
                                   ", poza trasą (pikietaże " + span.text() + ")");
  }
  std::printf("%s\t%s\t%s\t%s\n", fixed6(chainage).c_str(), fixed6(offset).c_str(),
              fixed6(footX).c_str(), fixed6(footY).c_str());
  return kExitOk;
}

// --from-surface hands the parsed arguments to runSurfaceSections. Otherwise sections come from a
// points file, by driving the desktop program's main form and cross-section dialog through
// CliPlatform.
int runSections(const std::vector<std::string>& words, const CliEnvironment& env) {
  CliArgs args;
  if (const int status = parseCommandArgs("sections", words, args); status != kExitOk)
    return status;
  if (args.has("from-surface")) return runSurfaceSections(args, env);
  // Without the model these would be passed over, and the sections would not be those asked for.
  for (const char* option : {"step", "at", "main-points", "max-edge"}) {
    // Both the value options and the flags are checked, so the option is refused whichever kind it
    // was parsed as.
    if (args.option(option) || args.has(option)) {
      return cliFail(kExitUsage, std::string("opcja --") + option +
                                     " dotyczy tylko przekrojów z --from-surface");
    }
  }
  // Needs exactly the points file and the alignment file, plus -o.
  if (args.positional.size() != 2 || !args.option("o")) {
    return usageError("sections");
  }
  // The dialog takes widths, ranges and thicknesses as their absolute values.
  if (const int status = checkNumberOptions(args, {{.name = "from"},
                                                   {.name = "to"},
                                                   {.name = "left"},
                                                   {.name = "right"},
                                                   {.name = "range"},
                                                   {.name = "accuracy"},
                                                   {.name = "single"},
                                                   {.name = "pavement1-thickness"},
                                                   {.name = "pavement2-thickness"},
                                                   {.name = "humus1-thickness"},
                                                   {.name = "humus2-thickness"}});
      status != kExitOk) {
    return status;
  }
  const std::string pointsFile = args.positional[0];
  const std::string alignmentFile = args.positional[1];
  for (const auto& input : {pointsFile, alignmentFile}) {
    if (const int status = checkInputFile(input); status != kExitOk) return status;
  }
  if (const int status = checkInputKind(pointsFile, InputKind::PointFile); status != kExitOk)
    return status;
  std::size_t landXmlIndex = 0;
  // The LandXML file is loaded here only to pick the alignment index. Its errors then come before
  // the program starts, and the index is later put into the choice form's list.
  if (readAsLandXml(alignmentFile)) {
    LandXmlFile file;
    std::string readError;
    if (!file.load(alignmentFile, readError)) {
      return cliFail(kExitInput, alignmentFile + ": " + readError);
    }
    const int status =
        pickLandXmlAlignment(file, alignmentFile, args.option("alignment-name"), landXmlIndex);
    if (status != kExitOk) return status;
  } else if (args.option("alignment-name")) {
    return cliFail(kExitUsage, "opcja --alignment-name dotyczy tylko plików LandXML");
  }
  std::string out;
  // `out` receives the output name to write; an existing file without --force ends the command
  // here.
  if (const int status = checkOutputName(*args.option("o"), ".TER", args.has("force"), out);
      status != kExitOk) {
    return status;
  }

  CliPlatform platform;
  bool failed = false;
  // Every error or warning notice marks the run as failed. Other questions are answered No and
  // notices Ok, so the run never waits for a person.
  platform.answer = [&](const MessageRequest& r) {
    if (r.title == "Zapis do pliku") return DialogResult::Yes;  // --force was given
    if (r.icon == MessageIcon::Error || r.icon == MessageIcon::Warning) failed = true;
    return r.buttons == MessageButtons::Ok ? DialogResult::Ok : DialogResult::No;
  };
  auto program = startCliProgram(platform, env);
  if (!program) return cliFail(kExitInput, "brak pamięci");
  TFORM_Main& main = program->main;
  // pointsFile is queued for the open dialog before Button3Click. A warning or error meanwhile, or
  // no points afterwards, is reported as no points in the file.
  platform.openAnswers.push_back(pointsFile);
  main.Button3Click();
  if (failed || program->points.pointCount() == 0) {
    return cliFail(kExitInput, "brak punktów w pliku " + pointsFile);
  }
  // Log lines written before this come from loading the points; only later lines are printed.
  const std::size_t logStart = main.LogMemo.lineCount();

  // An option that was given overwrites its edit text; one that was not given leaves the program's
  // value.
  applyOptions(args, {{"axis-code", &main.AxisCodeEdit.text},
                      {"pavement1", &main.Pavement1CodeEdit.text},
                      {"pavement2", &main.Pavement2CodeEdit.text},
                      {"humus1", &main.Humus1CodeEdit.text},
                      {"humus2", &main.Humus2CodeEdit.text},
                      {"pavement1-thickness", &main.Pavement1ThicknessEdit.text},
                      {"pavement2-thickness", &main.Pavement2ThicknessEdit.text},
                      {"humus1-thickness", &main.Humus1ThicknessEdit.text},
                      {"humus2-thickness", &main.Humus2ThicknessEdit.text}});

  TFormPoprzeczka& dialog = program->FormPoprzeczka;
  bool loaded = false;
  // Queued in the order the dialog asks: the alignment file for its open dialog, then `out` for
  // its save.
  platform.openAnswers.push_back(alignmentFile);
  platform.saveAnswers.push_back(out);
  // The alignment choice form gets the index picked earlier. Any other modal form is treated as
  // the cross-section dialog: after Button5Click, alignmentLoaded tells whether to go on filling
  // its fields and press Button1.
  platform.modalHandler = [&](Form& form) {
    if (&form == &dialog.FormWyborTrasy) {
      dialog.FormWyborTrasy.ListBox1.itemIndex = static_cast<int>(landXmlIndex);
      dialog.FormWyborTrasy.Button1Click();
      return;
    }
    dialog.Button5Click();
    loaded = dialog.alignmentLoaded;
    if (!loaded) return;
    applyOptions(args, {{"from", &dialog.Edit3.text},
                        {"to", &dialog.Edit4.text},
                        {"left", &dialog.Edit1.text},
                        {"right", &dialog.Edit2.text},
                        {"range", &dialog.Edit5.text},
                        {"accuracy", &dialog.Edit6.text},
                        {"single", &dialog.Edit7.text}});
    // The two radio buttons are set together, so exactly one of them is checked.
    dialog.RadioButton1.checked = !args.has("boundary-codes");
    dialog.RadioButton2.checked = args.has("boundary-codes");
    dialog.Button1Click();
  };
  runCrossSectionCommand(*program, dialog, false);
  // Prints only the log lines added since logStart, after the dialog has run.
  printLog(main, logStart);
  // The checks run in this order: no alignment, then a failure whose notice was already printed by
  // showMessage, then three lines or fewer of work text, which the message treats as no section
  // written.
  if (!loaded) return cliFail(kExitInput, "nie wczytano trasy " + alignmentFile);
  if (failed) return kExitInput;
  if (dialog.workText.size() <= 3) return cliFail(kExitInput, "nie wygenerowano żadnej poprzeczki");
  return kExitOk;
}

}  // namespace merilon::cli
