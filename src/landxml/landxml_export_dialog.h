// "Zapisz LandXML…" of the main window's menu "Plik": the dialog TFormLandXML with the choice of
// what the document holds (points, terrain model, alignment, its sections and the terrain's
// profile along it), each offered only when its data is there, and the export it starts.
#pragma once

#include <string>

#include "platform/controls.h"
#include "platform/platform.h"

namespace merilon {

class Program;

class TFormLandXML : public Form {
 public:
  explicit TFormLandXML(Program& program);

  Label GroupBox1;     // "Zawartość pliku LandXML"
  CheckBox CheckBox1;  // "Punkty"
  CheckBox CheckBox2;  // "Model terenu"
  CheckBox CheckBox3;  // "Trasa"
  CheckBox CheckBox4;  // "Przekroje"
  CheckBox CheckBox5;  // "Profil podłużny terenu"
  Label Label1;        // the .TER file of the sections
  Button Button3;      // "Plik przekrojów…"
  Button Button1;      // "Dalej"
  Button Button2;      // "Rezygnuj"

  // The sections' .TER file: the last one of the cross-section dialog unless another was chosen.
  std::string terFileName;
  // The name of the last document written, proposed again by the next export.
  std::string lastLandXmlName;
  // The version of the program named in the document (set by the front end).
  std::string applicationVersion;
  // "Dalej" was pressed.
  bool accepted = false;

  // Offers the boxes whose data is there (points, points enough for a model, an alignment, a
  // .TER file) and takes the ticks off the others.
  void updateBoxes();
  // "Dalej": closes the dialog for the export.
  void Button1Click();
  // "Rezygnuj".
  void Button2Click();
  // "Plik przekrojów…": another .TER file.
  void Button3Click();
  // A box was ticked or cleared: the boxes that depend on it follow.
  void CheckBoxClick();

 private:
  Program& program_;
  bool firstShow_ = true;
};

// "Zapisz LandXML…": the dialog, then the save dialog and the document.
void saveLandXmlCommand(Program& program);

}  // namespace merilon
