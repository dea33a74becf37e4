/*
 * Runs the read-DXF command. The user picks a file and must confirm when the dxfIn mapping is not
 * the identity. convertDxfToText then opens the file with DxfPairReader and rejects the binary
 * form. It converts the pairs to text records, with progress and stop hooks, and puts them in the
 * preview; the log gets a time of day around each stage.
 */
#include "dxf/dxf_read_command.h"

#include <chrono>
#include <climits>
#include <ctime>

#include "dxf/dxf_read_progress.h"
#include "dxf/dxf_text_records.h"
#include "platform/number_text.h"
#include "points/numeric_helpers.h"
#include "shell/main_window.h"
#include "shell/program.h"

namespace merilon {
namespace {

// Correct for 0 to 99 only, e.g. 7 gives "07"; the hour, minute and second fields stay in that
// range.
std::string twoDigits(int v) { return std::string(1, char('0' + v / 10)) + char('0' + v % 10); }

}  // namespace

std::string timeOfDay() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  // localtime_r fills the caller's struct, so no shared static buffer is involved.
  localtime_r(&now, &local);
  return twoDigits(local.tm_hour) + ":" + twoDigits(local.tm_min) + ":" + twoDigits(local.tm_sec);
}

DxfReadOutcome convertDxfToText(TFORM_Main& main, const std::filesystem::path& file) {
  Program& program = main.program();
  Platform& platform = program.platform;
  DxfPairReader reader;
  std::string error;
  if (!reader.open(file, error)) {
    main.reportFileError("Błąd odczytu pliku", file.string(), error);
    return DxfReadOutcome::NotRead;
  }
  if (reader.isBinary()) {
    showMessage(platform, MessageIcon::Error, MessageButtons::Ok, "Otwórz plik DXF",
                "Plik: " + file.string() +
                    " nie jest plikiem DXF w postaci tekstowej (zapisano go binarnie).");
    return DxfReadOutcome::NotRead;
  }
  // The bar counts bytes in fours, in larger units when the file is too big for that.
  DxfReadProgress progress(main, reader.size(), 4, "Zatrzymano proces przewarzania pliku DXF");
  main.PreviewMemo.clear();

  DxfTextHooks hooks;
  hooks.log = [&main](const std::string& text) { main.logMessage(text); };
  hooks.progressEvery = progress.stepBytes();
  // The hooks return true only when the user asked to stop and confirmed it; progressEvery is the
  // byte count of one bar step.
  hooks.progress = [&progress](std::uintmax_t bytes) { return progress.bytesRead(bytes); };
  hooks.expansionProgress = [&progress](long long done, long long total) {
    return progress.expanded(done, total);
  };
  std::vector<std::string> records;
  const DxfTextResult result =
      convertDxfPairsToText(reader, program.settings.dxfIn, records, hooks);
  // The records go into the preview even after an abort, so what was converted before the stop
  // stays visible.
  main.PreviewMemo.setLines(std::move(records));
  if (result == DxfTextResult::Aborted) return DxfReadOutcome::Aborted;
  // Only after a full conversion are the import settings set: a comma separator, with X, Y, Z and
  // the symbol in columns 1 to 4.
  main.SeparatorCombo.text = ",(przecinek)";
  main.PositionXCombo.text = "1";
  main.PositionYCombo.text = "2";
  main.PositionZCombo.text = "3";
  main.PositionSymbolCombo.text = "4";
  return DxfReadOutcome::Converted;
}

void readDxfDataCommand(TFORM_Main& main) {
  Program& program = main.program();
  Platform& platform = program.platform;
  CommandGuard guard(main);
  const auto chosen =
      platform.chooseOpenFile(main.openDialogRequest("Otwórz plik DXF", "Pliki DXF |*.dxf"));
  if (!chosen) return;
  platform.setBusyCursor(true);
  // dxfIn is tested after readSettings, so the question follows the settings just read.
  readSettings(program);
  if (!program.settings.dxfIn.isIdentity()) {
    // The mapping is the DXFWE line of merilon.knf, so the question names that file.
    const auto answer = showMessage(
        platform, MessageIcon::Question, MessageButtons::YesNo, "Transformacja współrzędnych",
        "Współrzędne punktów poddane zostaną transformacji zgodnie z zapisem w pliku "
        "\"merilon.knf\". Czy mimo to wczytywać?");
    if (answer != DialogResult::Yes) {
      // Declining resets the bar before returning, leaving the current file names untouched.
      main.progressPosition(0);
      return;
    }
  }
  const std::string name = chosen->string();
  main.logMessage("Otwarcie pliku DXF " + timeOfDay());
  // The chosen DXF becomes the current file, and any current text file is forgotten before reading
  // starts.
  main.currentDxfFile = name;
  main.currentTextFile.clear();
  main.addRecentFile(name);
  if (chosen->has_parent_path()) main.dataFolder = chosen->parent_path();
  main.logMessage("Rozpoczęcie wczytywania danych z pliku DXF " + timeOfDay());
  // Only NotRead stops here; an aborted conversion still logs its end and the number of preview
  // lines.
  if (convertDxfToText(main, *chosen) == DxfReadOutcome::NotRead) {
    main.progressPosition(0);
    return;
  }
  main.logMessage("Zakończono wczytywanie danych z pliku: " + name + "   " + timeOfDay());
  // The point count is the number of lines in the preview, that is, the records kept.
  main.logMessage("Liczba wybranych punktów z pliku: " +
                  formatInt(static_cast<long long>(main.PreviewMemo.lineCount())));
  main.progressPosition(0);
}

}  // namespace merilon
