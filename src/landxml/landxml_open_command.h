// "Otwórz LandXML…" (menu "Plik"): the survey points of a LandXML file as text records in the
// main window's preview pane, as a drawing's are, and, when the file holds TIN surfaces, the one
// the user takes as the terrain model.
#pragma once

#include <filesystem>

namespace merilon {

class TFORM_Main;

void openLandXmlCommand(TFORM_Main& main);

enum class LandXmlOpenOutcome { NotRead, Aborted, Read };

// The file into the preview pane (with the record structure for its records) and the surface
// question; progress on the bar with "Przerwij" and its question.
LandXmlOpenOutcome openLandXmlFile(TFORM_Main& main, const std::filesystem::path& file);

}  // namespace merilon
