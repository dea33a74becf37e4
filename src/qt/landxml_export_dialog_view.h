// The Qt view of the LandXML export dialog (TFormLandXML, "Zapis pliku LandXML"): the boxes of
// what the document holds, the .TER file of the sections with its button, "Dalej" and
// "Rezygnuj". A modal dialog created once, so its choices last until the program ends.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "export_dialog_parts.h"
#include "form_view.h"

namespace merilon {
class Program;
class TFormLandXML;
}  // namespace merilon

namespace merilon::qt {

class QtPlatform;

class LandXmlExportDialogView : public QDialog, public FormView {
 public:
  LandXmlExportDialogView(Program& program, QtPlatform& platform, QWidget* parent = nullptr);
  ~LandXmlExportDialogView() override;

  void syncFromModel() override;
  void runModal() override;
  void showModeless() override;
  void closeView() override;

  QCheckBox* box(int k) const { return boxes_.box(static_cast<std::size_t>(k)); }
  QPushButton* nextButton() const { return buttons_.next; }
  QPushButton* cancelButton() const { return buttons_.cancel; }
  QPushButton* sectionsFileButton() const { return sectionsFile_; }

 private:
  void run(const std::function<void()>& handler);
  QCheckBox* addBox(CheckBox& control);
  void reject() override;

  Program& program_;
  TFormLandXML& model_;
  QtPlatform& platform_;
  CheckBoxGroup boxes_{this};
  QLabel* sectionsName_ = nullptr;
  QPushButton* sectionsFile_ = nullptr;
  NextCancelButtons buttons_;
};

}  // namespace merilon::qt
