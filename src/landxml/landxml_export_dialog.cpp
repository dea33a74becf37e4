/*
 * Runs "Zapisz LandXML…": a dialog of what to write, then the export it confirms.
 * saveLandXmlCommand stops when there are neither points nor an alignment. Otherwise it refreshes
 * the boxes with updateBoxes, shows the dialog modally and calls exportLandXml when "Dalej" set
 * `accepted`. The export asks for the file, builds the terrain model if the model or profile needs
 * it, and reads the .TER sections and the profile. Only then does it write the document under a
 * command guard, with a progress bar the user's abort can stop. CheckBoxClick and Button3Click
 * keep the sections and profile boxes dependent on the alignment box.
 */
#include "landxml/landxml_export_dialog.h"

#include <algorithm>
#include <filesystem>

#include "alignment/cross_section_text.h"
#include "alignment/surface_profile.h"
#include "drawing/terrain_command.h"
#include "landxml/landxml_writer.h"
#include "platform/busy_cursor.h"
#include "platform/number_text.h"
#include "platform/text_file.h"
#include "points/no_value.h"
#include "points/numeric_helpers.h"
#include "shell/program.h"

namespace merilon {
namespace {

constexpr const char* kTitle = "Zapis pliku LandXML";

// Boxes start unticked; updateBoxes ticks them on the first show.
void setBox(CheckBox& box, const char* caption) {
  box.caption = caption;
  box.checked = false;
}

// A model needs three points with a height; whether they span a triangle the build tells.
bool modelPossible(Program& program) {
  // A current terrain model is enough without counting points.
  if (terrainCurrent(program)) return true;
  const PointStore& points = program.points;
  int withHeight = 0;
  // Points are numbered from 1 to pointCount. NO_VALUE_F marks a missing height, and the count
  // stops at the third point that has one.
  for (int i = 1; i <= points.pointCount() && withHeight < 3; ++i) {
    if (points.pointZ[static_cast<std::size_t>(i)] != NO_VALUE_F) ++withHeight;
  }
  return withHeight >= 3;
}

bool alignmentLoaded(const Program& program) {
  // Requires count above first, so the range first..count read for chainages holds at least two
  // entries.
  return program.alignment.loaded && program.alignment.count > program.alignment.first;
}

std::string stem(const std::string& file, const char* otherwise) {
  const std::string s = std::filesystem::path(file).stem().string();
  // The file's name without folder or extension, so "dane/odcinek.txt" gives "odcinek"; the
  // fallback is used when that is empty.
  return s.empty() ? otherwise : s;
}

// The export as "Dalej" runs it: the save dialog, the model when one is wanted, the sections
// and the profile, then the document as a long command.
void exportLandXml(Program& program, TFormLandXML& dialog) {
  Platform& platform = program.platform;
  TFORM_Main& main = program.main;
  const bool wantPoints = dialog.CheckBox1.checked, wantModel = dialog.CheckBox2.checked;
  const bool wantAlignment = dialog.CheckBox3.checked, wantSections = dialog.CheckBox4.checked;
  const bool wantProfile = dialog.CheckBox5.checked;
  // Sections and profile alone are refused, since they are only written with the alignment.
  if (!wantPoints && !wantModel && !wantAlignment) {
    showMessage(platform, MessageIcon::Warning, MessageButtons::Ok, kTitle,
                "Nie wybrano niczego do zapisania");
    return;
  }
  // The first export proposes the point file's name.
  if (dialog.lastLandXmlName.empty()) dialog.lastLandXmlName = main.pointFileName;
  FileDialogRequest request;
  request.title = "Zapisz LandXML";
  request.filter = "Pliki LandXML|*.xml|Wszystkie pliki|*.*";
  request.defaultExtension = "xml";
  request.initialFolder = main.dataFolder;
  request.proposedName = stripExtension(dialog.lastLandXmlName) + ".xml";
  const auto chosen = platform.chooseSaveFile(request);
  // A cancelled choice ends the export without a message.
  if (!chosen || chosen->empty()) return;
  const std::string name = chosen->string();
  dialog.lastLandXmlName = name;
  if (chosen->has_parent_path()) main.dataFolder = chosen->parent_path();
  // When confirmOverwrite returns false, the export ends before anything is built.
  if (!confirmOverwrite(platform, name, MessageIcon::Warning)) return;

  // The model comes first, built with the settings of "Model terenu": a long command of its
  // own that says itself why it failed.
  if ((wantModel || wantProfile) && !terrainCurrent(program) &&
      buildTerrainModel(program) != TerrainBuildOutcome::Built) {
    return;
  }
  // Content points at program data and at the local sections and profile below, which live until
  // saveLandXml returns.
  LandXmlContent content;
  landXmlTimeStamp(content.date, content.time);
  content.applicationVersion = dialog.applicationVersion;
  content.surfaceName = stem(main.pointFileName, "Teren");
  if (wantPoints) content.points = &program.points;
  if (wantModel) content.surface = &program.terrain;
  CrossSectionText sections;
  std::vector<ProfilePoint> profile;
  if (wantAlignment) {
    Alignment& alignment = program.alignment;
    content.alignment = &alignment;
    content.alignmentName = stem(alignment.fileName, "Trasa");
    if (wantSections) {
      std::vector<std::string> lines;
      std::string error;
      if (!readCp1250Lines(dialog.terFileName, lines, error)) {
        main.reportFileError("Błąd odczytu pliku", dialog.terFileName, error);
        return;
      }
      sections = readCrossSectionText(lines, program.parser);
      // A .TER file without sections stops the export with a warning; no document is written.
      if (sections.sections.empty()) {
        showMessage(platform, MessageIcon::Warning, MessageButtons::Ok, kTitle,
                    "Plik " + dialog.terFileName + " nie zawiera przekrojów poprzecznych terenu");
        return;
      }
      // A problem line above 0 means reading stopped there; the sections read before it are still
      // written, and this is logged.
      if (sections.problemLine > 0) {
        main.logMessage(dialog.terFileName + ", wiersz " + formatInt(sections.problemLine) + ": " +
                        sections.problem + "; zapisane zostaną przekroje wczytane do tego miejsca");
      }
      content.sections = &sections;
    }
    if (wantProfile) {
      // The profile spans the lowest to the highest chainage, since they need not rise: chainages
      // 0, 120, 80 give 0 to 120.
      double low = alignment.chainage[static_cast<std::size_t>(alignment.first)], high = low;
      for (int k = alignment.first; k <= alignment.count; ++k) {
        low = std::min(low, alignment.chainage[static_cast<std::size_t>(k)]);
        high = std::max(high, alignment.chainage[static_cast<std::size_t>(k)]);
      }
      const SurfaceProfileStatus status =
          surfaceProfile(program.terrain, alignment, low, high, profile);
      // Any status but Done shows its message, and nothing is written.
      if (status != SurfaceProfileStatus::Done) {
        showMessage(platform, MessageIcon::Warning, MessageButtons::Ok, kTitle,
                    surfaceProfileStatusMessage(status, low, high));
        return;
      }
      content.profile = &profile;
    }
  }

  CommandGuard guard(main);
  BusyCursor busy(platform);
  // Cleared so that an abort requested earlier does not stop this save.
  main.abortRequested = false;
  main.progressStart(100);
  std::string error;
  const LandXmlSaveStatus status = saveLandXml(
      name, content,
      [&](int percent) {
        main.progressPosition(percent);
        // Returning false stops the save; the flag is cleared so it does not carry into the next
        // command.
        if (!main.abortRequested) return true;
        main.abortRequested = false;
        return false;
      },
      error);
  // The progress bar goes back to 0 whatever the outcome.
  main.progressPosition(0);
  switch (status) {
    case LandXmlSaveStatus::CannotWrite:
      main.reportFileError("Błąd zapisu pliku", name, error);
      return;
    case LandXmlSaveStatus::Aborted:
      main.logMessage("Przerwano zapis pliku LandXML " + name);
      return;
    case LandXmlSaveStatus::Saved:
      break;
  }
  std::string summary = "Zapisano plik LandXML " + name + ":";
  if (content.points) summary += " punkty " + formatInt(program.points.pointCount()) + ";";
  if (content.surface) {
    summary += " model terenu, trójkąty " +
               formatInt(static_cast<long long>(program.terrain.mesh().triangles.size())) + ";";
  }
  if (content.alignment) summary += " trasa " + content.alignmentName + ";";
  if (content.sections) {
    summary += " przekroje " + formatInt(static_cast<long long>(sections.sections.size())) + ";";
  }
  if (content.profile) summary += " profil podłużny terenu;";
  // Each part ends in ';', and at least one part exists because points, model or alignment was
  // chosen; this drops the last ';'.
  summary.pop_back();
  main.logMessage(summary);
}

}  // namespace

TFormLandXML::TFormLandXML(Program& program) : program_(program) {
  Caption = "Zapis pliku LandXML";
  GroupBox1.caption = "Zawartość pliku LandXML";
  setBox(CheckBox1, "Punkty");
  setBox(CheckBox2, "Model terenu");
  setBox(CheckBox3, "Trasa");
  setBox(CheckBox4, "Przekroje");
  setBox(CheckBox5, "Profil podłużny terenu");
  Button3.caption = "Plik przekrojów…";
  Button1.caption = "Dalej";
  Button2.caption = "Rezygnuj";
}

void TFormLandXML::updateBoxes() {
  const bool points = program_.points.pointCount() > 0;
  const bool model = points && modelPossible(program_);
  const bool alignment = alignmentLoaded(program_);
  // When no .TER file is set or it is gone, the cross-section dialog's last file is taken.
  if (terFileName.empty() || !fileExists(terFileName)) {
    terFileName = program_.FormPoprzeczka.lastTerFileName;
  }
  const bool sections = alignment && !terFileName.empty() && fileExists(terFileName);
  if (firstShow_) {
    // The first time every box with data is ticked; later the user's choice stays.
    firstShow_ = false;
    // Boxes whose data is missing are unticked again by the loop below.
    CheckBox1.checked = CheckBox2.checked = CheckBox3.checked = CheckBox4.checked =
        CheckBox5.checked = true;
  }
  CheckBox1.enabled = points;
  CheckBox2.enabled = model;
  CheckBox3.enabled = alignment;
  // Sections and profile need the alignment box ticked; the profile also needs a possible model.
  CheckBox4.enabled = sections && CheckBox3.checked;
  CheckBox5.enabled = model && alignment && CheckBox3.checked;
  Button3.enabled = alignment && CheckBox3.checked;
  for (CheckBox* box : {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4, &CheckBox5}) {
    if (!box->enabled) box->checked = false;
  }
  Label1.caption = sections ? std::filesystem::path(terFileName).filename().string()
                            : "brak pliku przekrojów (.TER)";
  Label1.enabled = CheckBox4.enabled;
}

void TFormLandXML::CheckBoxClick() {
  // The sections and the profile belong to the alignment.
  const bool alignment = CheckBox3.checked;
  const bool sections = !terFileName.empty() && fileExists(terFileName);
  CheckBox4.enabled = alignment && CheckBox3.enabled && sections;
  // CheckBox1.enabled stands for there being any points.
  CheckBox5.enabled =
      alignment && CheckBox3.enabled && CheckBox1.enabled && modelPossible(program_);
  Button3.enabled = alignment && CheckBox3.enabled;
  if (!CheckBox4.enabled) CheckBox4.checked = false;
  if (!CheckBox5.enabled) CheckBox5.checked = false;
  Label1.enabled = CheckBox4.enabled;
}

void TFormLandXML::Button1Click() {
  // Read by saveLandXmlCommand once showModal returns.
  accepted = true;
  program_.platform.closeForm(*this);
}

void TFormLandXML::Button2Click() {
  accepted = false;
  program_.platform.closeForm(*this);
}

void TFormLandXML::Button3Click() {
  FileDialogRequest request;
  request.title = "Plik przekrojów poprzecznych";
  request.filter = "Przekroje poprzeczne|*.TER|Wszystkie pliki|*.*";
  request.defaultExtension = "TER";
  request.initialFolder = program_.main.dataFolder;
  request.proposedName = terFileName;
  const auto chosen = program_.platform.chooseOpenFile(request);
  if (!chosen || chosen->empty()) return;
  terFileName = chosen->string();
  Label1.caption = chosen->filename().string();
  // The boxes are recomputed for the new file, and the sections box is ticked when it can be.
  CheckBoxClick();
  if (CheckBox4.enabled) CheckBox4.checked = true;
}

void saveLandXmlCommand(Program& program) {
  // Either points or an alignment is enough to open the dialog.
  if (program.points.pointCount() == 0 && !alignmentLoaded(program)) {
    showMessage(program.platform, MessageIcon::Warning, MessageButtons::Ok, kTitle,
                "Nie wczytano punktów !!!");
    return;
  }
  TFormLandXML& dialog = program.FormLandXML;
  dialog.updateBoxes();
  // Reset so that a dialog closed without "Dalej" counts as cancelled.
  dialog.accepted = false;
  program.platform.showModal(dialog);
  if (dialog.accepted) exportLandXml(program, dialog);
}

}  // namespace merilon
