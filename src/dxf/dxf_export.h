// "Generuj DXF3D": the dialog TFormDXF with the choice of what to draw, and `exportDxf3d`, which
// writes the points, their labels, the terrain cross-sections and the terrain model's contours and
// code lines as a release-12 DXF drawing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/platform.h"

namespace merilon {

class Program;
class DxfWriter;
struct ContourSet;
struct TerrainLine;

// What the terrain boxes of the export draw, handed over by the terrain part of the program: the
// contours and the lines joined from point codes of its model (null: none).
struct DxfTerrainContent {
  const ContourSet* contours = nullptr;
  const std::vector<TerrainLine>* codeLines = nullptr;
};

// The fixed table of twenty layers of every exported drawing, in order.
struct DxfLayer {
  const char* name;
  int colour;
};
const std::vector<DxfLayer>& dxfLayers();

// Label placement: offset of symbols and numbers from the point (times the label height), lift
// of every label above its point, offset of the chainage label (times its height).
inline constexpr double kLabelOffsetFactor = 1.05;
inline constexpr double kLabelLift = 0.3;
inline constexpr double kChainageLabelOffsetFactor = 1.2;

class TFormDXF : public Form {
 public:
  explicit TFormDXF(Program& program);

  Label GroupBox1;     // "Wybór elementów do rysowania"
  CheckBox CheckBox1;  // "Punkty"
  CheckBox CheckBox3;  // "Symbole"
  CheckBox CheckBox5;  // "Rzędne"
  CheckBox CheckBox6;  // "Nr punktów"
  Label Label1;        // "Wysokość opisów"
  Edit Edit1;          // labelHeight
  CheckBox CheckBox2;  // "Przekroje poprzeczne"
  Label Label2;        // "Wysokość opisu pikietaży"
  Edit Edit2;          // chainageLabelHeight
  CheckBox CheckBox7;  // "Warstwice"
  CheckBox CheckBox8;  // "Linie z kodów"
  Button Button1;      // "Dalej"
  Button Button2;      // "Rezygnuj"

  // The name of the last DXF file written, proposed again by the next export.
  std::string lastDxfName;

  // Set by the terrain part of the program: builds the model when needed and fills `content`
  // for the boxes ticked (contours, code lines). False stops the export; it has told the user
  // why. Unset, the terrain boxes draw nothing and the export says so.
  std::function<bool(bool contours, bool codeLines, DxfTerrainContent& content)> terrainContent;

  // "Dalej": closes the dialog, then exports.
  void Button1Click();
  // "Rezygnuj".
  void Button2Click();

 private:
  Program& program_;
};

// "Generuj DXF3D" of the main window (Button7Click).
void generateDxf3dCommand(Program& program);

// The export as "Dalej" runs it: questions, save dialog, the file.
void exportDxf3d(Program& program, TFormDXF& dialog);

}  // namespace merilon
