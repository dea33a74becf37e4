// "Model terenu" (TFormModelTerenu): what the terrain model is built from and how its contours
// are cut. "Buduj" checks the fields, keeps the settings for the next time and closes; the
// drawing window then builds the model.
#pragma once

#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/platform.h"
#include "terrain/terrain_settings.h"

namespace merilon {

class Program;

// A list of items with a tick box each.
struct CheckList : Control {
  std::vector<std::string> items;
  std::vector<bool> checked;
};

class TFormModelTerenu : public Form {
 public:
  explicit TFormModelTerenu(Program& program);

  Label GroupBox1;       // "Linie nieciągłości z podkładu DXF"
  CheckList LayerList;   // the underlay's layers that carry 3D lines
  Label Label6;          // shown instead of the list when no layer carries 3D lines
  CheckBox CheckBox1;    // "Linie z kodów punktów"
  Label Label1, Label2;  // "Kody linii wzdłuż trasy", "Przerwa linii [m]"
  Edit Edit1, Edit2;
  Label Label3;  // "Maksymalna długość boku na brzegu [m]"
  Edit Edit3;
  Label Label4, Label5;  // "Cięcie warstwic [m]", "Co która warstwica główna"
  Edit Edit4, Edit5;
  Label Label7;  // "Oczko siatki wysokości (ASC) [m]"
  Edit Edit6;
  Button Button1;  // "Buduj"
  Button Button2;  // "Rezygnuj"

  // The layers to offer, set by whoever opens the dialog.
  std::vector<std::string> layerChoices;
  // Set by "Buduj".
  bool accepted = false;

  // Fills the fields from the program's terrain settings.
  void FormActivate();
  // Checks the fields; on a fault says which and stays open, else keeps the settings (in the
  // program and in its settings file) and closes.
  void Button1Click();
  void Button2Click();
  // The two fields of the code lines follow their box.
  void CheckBox1Click();

  // The settings the fields hold, or the message about the first faulty one.
  bool readFields(TerrainSettings& settings, std::string& message) const;

 private:
  Program& program_;
};

}  // namespace merilon
