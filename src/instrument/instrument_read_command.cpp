/*
 * Reads an instrument file whole into memory, checks its format, and turns it into comma-separated
 * records in the main window's preview pane. readInstrumentDataCommand runs the open dialog and
 * logging and resets the progress bar around convertInstrumentToText. convertInstrumentToText
 * calls convertInstrumentText with hooks that move the bar and ask whether to stop.
 */
#include "instrument/instrument_read_command.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "dxf/dxf_read_command.h"
#include "instrument/instrument_text_records.h"
#include "platform/file_kind.h"
#include "platform/number_text.h"
#include "shell/main_window.h"
#include "shell/program.h"

namespace merilon {
namespace {

constexpr const char* kTitle = "Wczytaj dane z instrumentu";

// Appends 64 KiB reads until fread returns nothing. A read error returns false with its text and
// may leave the bytes partly filled.
bool readBytes(const std::filesystem::path& file, std::string& bytes, std::string& error) {
  const FileHandle handle = openRegularFile(file, error);
  if (!handle) return false;
  char buffer[1 << 16];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, handle.get())) > 0) bytes.append(buffer, n);
  if (std::ferror(handle.get())) {
    error = "błąd odczytu";
    return false;
  }
  return true;
}

}  // namespace

InstrumentReadOutcome convertInstrumentToText(TFORM_Main& main, const std::filesystem::path& file) {
  Platform& platform = main.program().platform;
  std::string text;
  std::string error;
  if (!readBytes(file, text, error)) {
    main.reportFileError("Błąd odczytu pliku", file.string(), error);
    return InstrumentReadOutcome::NotRead;
  }
  if (detectInstrumentFormat(text) == InstrumentFormat::Unknown) {
    showMessage(platform, MessageIcon::Error, MessageButtons::Ok, kTitle,
                "Plik: " + file.string() +
                    " nie jest plikiem danych z instrumentu (GSI ani SDR) w znanej postaci.");
    return InstrumentReadOutcome::NotRead;
  }
  // The bar counts bytes in fours, in larger units when the file is too big for that.
  std::uintmax_t unit = 4;
  while (text.size() / unit > static_cast<std::uintmax_t>(INT_MAX)) unit *= 2;
  main.progressStart(static_cast<int>(text.size() / unit));
  main.PreviewMemo.clear();
  // The bar's step is converted back to bytes, so the progress hook is called about once per
  // visible step.
  const std::uintmax_t stepBytes = static_cast<std::uintmax_t>(main.ProgressBar1.step) * unit;

  InstrumentHooks hooks;
  hooks.log = [&main](const std::string& line) { main.logMessage(line); };
  // The floor of one byte keeps a zero step from calling the hook on every line.
  hooks.progressEvery = std::max<std::uintmax_t>(stepBytes, 1);
  hooks.progress = [&](std::uintmax_t bytes) {
    main.progressPosition(static_cast<int>(bytes / unit));
    if (!main.abortRequested) return false;
    // The request is cleared before asking, so a No answer lets reading go on and a later request
    // asks again. Only Yes stops, and No is the default answer.
    main.abortRequested = false;
    return showMessage(platform, MessageIcon::Warning, MessageButtons::YesNo,
                       "Zatrzymano wczytywanie danych z instrumentu",
                       "Przerwać wczytywanie danych z instrumentu?",
                       DialogResult::No) == DialogResult::Yes;
  };
  std::vector<std::string> records;
  const InstrumentTextResult result = convertInstrumentText(text, records, hooks);
  if (result == InstrumentTextResult::Aborted) {
    main.logMessage("Przerwano wczytywanie danych z instrumentu");
    // The preview was already cleared above and stays empty.
    return InstrumentReadOutcome::Aborted;
  }
  main.PreviewMemo.setLines(std::move(records));
  // The structure matches the order in which convertInstrumentText writes each record: east,
  // north, height, name, separated by commas.
  main.SeparatorCombo.text = ",(przecinek)";
  main.PositionXCombo.text = "1";
  main.PositionYCombo.text = "2";
  main.PositionZCombo.text = "3";
  main.PositionSymbolCombo.text = "4";
  return InstrumentReadOutcome::Converted;
}

void readInstrumentDataCommand(TFORM_Main& main) {
  Platform& platform = main.program().platform;
  CommandGuard guard(main);
  const auto chosen = platform.chooseOpenFile(main.openDialogRequest(
      kTitle, "Pliki instrumentów|*.gsi;*.GSI;*.sdr;*.SDR;|Wszystkie pliki|*.*"));
  if (!chosen) return;
  platform.setBusyCursor(true);
  const std::string name = chosen->string();
  // The current text file is cleared and the recent-file list updated before conversion, so both
  // changes happen even when the file turns out unreadable.
  main.currentTextFile.clear();
  main.addRecentFile(name);
  if (chosen->has_parent_path()) main.dataFolder = chosen->parent_path();
  main.logMessage("Rozpoczęcie wczytywania danych z instrumentu " + timeOfDay());
  if (convertInstrumentToText(main, *chosen) != InstrumentReadOutcome::Converted) {
    // The progress bar is reset on every path after the dialog, whether or not anything was
    // converted.
    main.progressPosition(0);
    return;
  }
  main.logMessage("Zakończono wczytywanie danych z pliku: " + name + "   " + timeOfDay());
  main.logMessage("Liczba wybranych punktów z pliku: " +
                  formatInt(static_cast<long long>(main.PreviewMemo.lineCount())));
  main.progressPosition(0);
}

}  // namespace merilon
