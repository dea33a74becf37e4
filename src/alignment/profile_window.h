// The window "Profil podłużny terenu" (TFormProfil): the terrain's height along the loaded
// alignment's axis between two chainages, drawn with heights exaggerated, printed on A4
// landscape pages at 1:M and saved as a text file of "chainage,height" lines. The drawing
// window's menu "Model terenu" and the main window open it; the terrain model is built first
// when there is none, with the settings last given in "Model terenu".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "alignment/profile_picture.h"
#include "alignment/surface_profile.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/platform.h"

namespace merilon {

class Program;

class TFormProfil : public Form {
 public:
  explicit TFormProfil(Program& program);

  Label Label1;        // the alignment and the points of the profile shown
  Label Label2;        // "Od pikietażu"
  Edit Edit1;          // the first chainage
  Label Label3;        // "Do pikietażu"
  Edit Edit2;          // the last chainage
  Label Label4;        // "Przewyższenie pionowe"
  ComboBox ComboBox1;  // the exaggeration factor
  Button Button1;      // "Pokaż": the profile of the range typed
  Label Label5;        // "Skala wydruku 1:"
  ComboBox ComboBox2;  // M of the printout's 1:M along the axis
  Button Button2;      // "Drukuj"
  Button Button3;      // "Zapisz profil…"
  Button Button4;      // "Zamknij"

  // The command of the menus: the alignment's whole length in the fields, the model built when
  // needed, the profile taken and the window shown. False (with the message) when there is no
  // alignment, no model or no profile.
  bool open();

  void Button1Click();
  void
  ComboBox1Change();  // a factor typed or chosen; anything but a number from 1 to 1000 is ignored
  // "Drukuj": the profile on the printer chosen in the print dialog, as many A4 landscape pages
  // as the range needs at the scale chosen.
  void Button2Click();
  // "Zapisz profil…": the save dialog, then the text file.
  void Button3Click();
  void Button4Click();

  // The profile on the window's surface, fitted to it.
  void paint(Canvas& surface);
  // Page `number` (from 1) of the printout at 1:scale.
  void printPage(Canvas& page, int number, int pageCount, int scale);

  const std::vector<ProfilePoint>& points() const { return points_; }
  double from() const { return from_; }
  double to() const { return to_; }
  double exaggeration() const { return factor_; }
  // M of 1:M in the print scale field; 0 when it holds no whole number from 1 to 1000000.
  int printScale() const;
  // Where the last paint put the profile.
  const ProfileGeometry& lastGeometry() const { return geometry_; }

  static constexpr const char* kTitle = "Profil podłużny terenu";

 private:
  // Takes the profile of the fields' range; false with the message when there is none.
  bool takeProfile();
  void refreshControls();
  Program& program_;
  std::vector<ProfilePoint> points_;
  std::vector<ProfileMainPoint> mainPoints_;
  double from_ = 0, to_ = 0;
  double factor_ = 10;
  ProfileGeometry geometry_;
};

}  // namespace merilon
