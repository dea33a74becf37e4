/*
 * Builds the text of the information box and shows the box modally. The box closes on its button,
 * on any key, when its timer fires, or when the form is activated again after the activation that
 * came with opening it. showInformation raises a flag before the modal call so that the first
 * activation is passed over. showAboutAtStartup sets the startup interval on the timer for one
 * showing and then puts the ordinary interval back, so later showAbout calls use the ordinary one.
 */
#include "help/about_box.h"

#include "shell/program.h"

namespace merilon {

std::string aboutText() {
  return "MERILON\n"
         "Przygotowanie danych pomiarowych:\n"
         "punkty, przekroje poprzeczne terenu, rysunki DXF\n"
         "Moduł systemu projektowania dróg VORDA\n"
         "Opracowanie: Pracownia Oprogramowania Drogowego\n"
         "Wolny program na licencji GNU GPL w wersji 3 lub późniejszej\n"
         "Wersja 1.0";
}

TFormMERIInfo::TFormMERIInfo(Platform& platform) : platform_(platform) {
  Caption = "Program MERILON - podstawowe informacje";
  Image1 = ":/merilon/about.svg";
  Label2.caption = "Dane z pomiaru prosto do projektu drogi";
  SpeedButton1.caption = "Zamknij";
  Timer1.interval = kAboutInterval;
}

// Does nothing when the form is not visible, so the button, a key, the timer and a later
// activation can all call it.
void TFormMERIInfo::closeBox() {
  if (!visible) return;
  platform_.closeForm(*this);
}

void TFormMERIInfo::SpeedButton1Click() { closeBox(); }

void TFormMERIInfo::FormKeyPress(char32_t) { closeBox(); }

void TFormMERIInfo::Timer1Timer() { closeBox(); }

void TFormMERIInfo::FormActivate() {
  // Only the first activation after showInformation clears the flag; any activation after that
  // closes the box.
  if (showingActivation_) {
    showingActivation_ = false;
    return;
  }
  Timer1Timer();
}

void TFormMERIInfo::showInformation() {
  Label1.caption = aboutText();
  showingActivation_ = true;
  platform_.showModal(*this);
  // Cleared after the modal call returns, so that a box which closed without being activated
  // leaves no raised flag behind.
  showingActivation_ = false;
}

void showAbout(Program& program) { program.FormMERIInfo.showInformation(); }

void showAboutAtStartup(Program& program) {
  program.FormMERIInfo.Timer1.interval = kAboutStartupInterval;
  program.FormMERIInfo.showInformation();
  program.FormMERIInfo.Timer1.interval = kAboutInterval;
}

}  // namespace merilon
