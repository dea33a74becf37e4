// The Qt view of the DXF export dialog (TFormDXF, "Dane rysunku DXF 3D"): the four point boxes
// with the label height, the cross-section box with the chainage label height, the terrain boxes
// (contours, code lines), "Dalej" and "Rezygnuj". A non-modal dialog created once, so its settings last until the program ends.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "export_dialog_parts.h"
#include "form_view.h"

namespace merilon {
class Program;
class TFormDXF;
}  // namespace merilon

namespace merilon::qt {

class QtPlatform;

class DxfExportDialogView : public QDialog, public FormView {
 public:
  DxfExportDialogView(Program& program, QtPlatform& platform, QWidget* parent = nullptr);
  ~DxfExportDialogView() override;

  void syncFromModel() override;
  void runModal() override;
  void showModeless() override;
  void closeView() override;

  QCheckBox* pointsBox() const { return boxes_.box(0); }
  QCheckBox* symbolsBox() const { return boxes_.box(1); }
  QCheckBox* heightsBox() const { return boxes_.box(2); }
  QCheckBox* numbersBox() const { return boxes_.box(3); }
  QCheckBox* sectionsBox() const { return boxes_.box(4); }
  QCheckBox* contoursBox() const { return boxes_.box(5); }
  QCheckBox* codeLinesBox() const { return boxes_.box(6); }
  QLineEdit* labelHeightEdit() const { return labelHeight_; }
  QLineEdit* chainageLabelHeightEdit() const { return chainageHeight_; }
  QPushButton* nextButton() const { return buttons_.next; }
  QPushButton* cancelButton() const { return buttons_.cancel; }

 private:
  void run(const std::function<void()>& handler);
  QCheckBox* addBox(CheckBox& control);
  void reject() override;

  Program& program_;
  TFormDXF& model_;
  QtPlatform& platform_;
  CheckBoxGroup boxes_{this};
  QLabel* labelHeightCaption_ = nullptr;
  QLabel* chainageHeightCaption_ = nullptr;
  QLineEdit* labelHeight_ = nullptr;
  QLineEdit* chainageHeight_ = nullptr;
  NextCancelButtons buttons_;
};

}  // namespace merilon::qt
