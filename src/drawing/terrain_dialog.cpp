/*
 * Dialog for the terrain settings. FormActivate fills the fields from program.terrainSettings and
 * ticks the entries of `layerChoices`, which must be set before the form is shown. Button1Click
 * checks the fields through readFields, stores the settings in the program, writes them to the
 * settings file, sets `accepted` and closes the form. Button2Click closes the form with `accepted`
 * false.
 */
#include "drawing/terrain_dialog.h"

#include <algorithm>

#include "platform/number_text.h"
#include "points/numeric_helpers.h"
#include "shell/program.h"

namespace merilon {

TFormModelTerenu::TFormModelTerenu(Program& program) : program_(program) {
  Caption = "Model terenu";
  GroupBox1.caption = "Linie nieciągłości z podkładu DXF";
  Label6.caption = "Podkład DXF nie ma linii z rzędnymi";
  CheckBox1.caption = "Linie z kodów punktów";
  CheckBox1.hint =
      "Punkty o kodach z numerem (KR1, SK2) i kodach linii wzdłuż trasy łączone w "
      "linie nieciągłości";
  Label1.caption = "Kody linii wzdłuż trasy";
  Edit1.hint = "Kody rozdzielone przecinkami, łączone osobno po obu stronach osi trasy";
  Label2.caption = "Przerwa linii [m]";
  Edit2.keyFilter = KeyFilter::Decimal;
  Label3.caption = "Maksymalna długość boku na brzegu [m]";
  Edit3.hint = "Pusto: model obejmuje wszystkie punkty (otoczka wypukła)";
  Edit3.keyFilter = KeyFilter::Decimal;
  Label4.caption = "Cięcie warstwic [m]";
  Edit4.keyFilter = KeyFilter::Decimal;
  Label5.caption = "Co która warstwica główna";
  Edit5.keyFilter = KeyFilter::Integer;
  Label7.caption = "Oczko siatki wysokości (ASC) [m]";
  Edit6.keyFilter = KeyFilter::Decimal;
  Button1.caption = "Buduj";
  Button2.caption = "Rezygnuj";
}

void TFormModelTerenu::FormActivate() {
  // Cleared on each activation, so only an accepted Build leaves it true.
  accepted = false;
  const TerrainSettings& s = program_.terrainSettings;
  LayerList.items = layerChoices;
  LayerList.checked.assign(layerChoices.size(), false);
  for (std::size_t k = 0; k < layerChoices.size(); ++k) {
    // A layer is ticked when the settings name it. A saved layer missing from the choices is not
    // shown and is dropped by readFields when the dialog is accepted.
    LayerList.checked[k] = std::find(s.breaklineLayers.begin(), s.breaklineLayers.end(),
                                     layerChoices[k]) != s.breaklineLayers.end();
  }
  LayerList.visible = !layerChoices.empty();
  Label6.visible = layerChoices.empty();
  CheckBox1.checked = s.codeLines;
  Edit1.text = s.lineCodes;
  Edit2.text = formatGeneral(s.lineGap);
  // A maxBorderEdge of zero means no limit and shows as an empty field.
  Edit3.text = s.maxBorderEdge > 0 ? formatGeneral(s.maxBorderEdge) : std::string();
  Edit4.text = formatFixed(s.contourInterval, 2);
  Edit5.text = formatInt(s.indexEvery);
  Edit6.text = formatGeneral(s.gridCell);
  // Syncs the enabled state of the code fields with the restored checkbox.
  CheckBox1Click();
}

void TFormModelTerenu::CheckBox1Click() { Edit1.enabled = Edit2.enabled = CheckBox1.checked; }

// Starts from the current settings so that fields not read keep their values. It stops at the
// first invalid field and fills `message`; on false `s` may be half filled.
bool TFormModelTerenu::readFields(TerrainSettings& s, std::string& message) const {
  s = program_.terrainSettings;
  s.breaklineLayers.clear();
  for (std::size_t k = 0; k < LayerList.items.size() && k < LayerList.checked.size(); ++k) {
    if (LayerList.checked[k]) s.breaklineLayers.push_back(LayerList.items[k]);
  }
  s.codeLines = CheckBox1.checked;
  // With code lines off, the codes and gap keep their previous values and are not checked.
  if (s.codeLines) {
    s.lineCodes = std::string(trimBlanks(Edit1.text));
    const auto gap = parseDouble(Edit2.text);
    if (!gap || !validLength(*gap)) {
      message = "Przerwa linii musi być liczbą większą od zera";
      return false;
    }
    s.lineGap = *gap;
  }
  // A blank field gives 0, which means no border limit.
  if (trimBlanks(Edit3.text).empty()) {
    s.maxBorderEdge = 0;
  } else {
    const auto edge = parseDouble(Edit3.text);
    if (!edge || !validLength(*edge)) {
      message =
          "Maksymalna długość boku na brzegu musi być liczbą większą od zera albo pozostać "
          "pusta (bez ograniczenia)";
      return false;
    }
    s.maxBorderEdge = *edge;
  }
  const auto interval = parseDouble(Edit4.text);
  if (!interval || !validContourInterval(*interval)) {
    message = "Cięcie warstwic musi być liczbą od " + formatFixed(kMinContourInterval, 2) + " do " +
              formatFixed(kMaxContourInterval, 0) + " m";
    return false;
  }
  s.contourInterval = *interval;
  const auto every = parseInt32(Edit5.text);
  if (!every || !validIndexEvery(*every)) {
    message =
        "Co która warstwica główna: podaj liczbę całkowitą od 1 do " + formatInt(kMaxIndexEvery);
    return false;
  }
  s.indexEvery = *every;
  const auto cell = parseDouble(Edit6.text);
  if (!cell || !validLength(*cell)) {
    message = "Oczko siatki wysokości musi być liczbą większą od zera";
    return false;
  }
  s.gridCell = *cell;
  return true;
}

void TFormModelTerenu::Button1Click() {
  TerrainSettings s;
  std::string message;
  if (!readFields(s, message)) {
    showMessage(program_.platform, *this, MessageIcon::Error, MessageButtons::Ok, "Błędne dane",
                message);
    return;
  }
  // The settings apply in the program even when writing the file fails; the failure only shows a
  // warning.
  program_.terrainSettings = s;
  std::string error;
  if (!writeTerrainSettings(program_.folders.forWriting(kTerrainSettingsFile), s, error)) {
    showMessage(program_.platform, *this, MessageIcon::Warning, MessageButtons::Ok, "Model terenu",
                "Nie można zapisać ustawień modelu terenu (" + std::string(kTerrainSettingsFile) +
                    "): " + error);
  }
  accepted = true;
  program_.platform.closeForm(*this);
}

void TFormModelTerenu::Button2Click() {
  accepted = false;
  program_.platform.closeForm(*this);
}

}  // namespace merilon
