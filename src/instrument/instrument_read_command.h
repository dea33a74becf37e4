// "Wczytaj dane z instrumentu": the points of a total station's file (GSI or SDR, told from the
// content) as text records in the main window's preview pane, ready for "Wczytaj do Punktów".
#pragma once

#include <filesystem>

namespace merilon {

class TFORM_Main;

// The whole command (Button24Click): open dialog, progress, abort question, log lines.
void readInstrumentDataCommand(TFORM_Main& main);

enum class InstrumentReadOutcome { NotRead, Aborted, Converted };

// Converts the file into the preview pane with progress by bytes and the abort question, then
// sets the record structure for the records (unless aborted). An unreadable file, or one of no
// format the program knows, is reported and changes nothing (NotRead).
InstrumentReadOutcome convertInstrumentToText(TFORM_Main& main, const std::filesystem::path& file);

}  // namespace merilon
