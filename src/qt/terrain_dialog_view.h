// The Qt face of "Model terenu": the underlay's layers as a list of tick boxes, the code lines'
// box with its two fields, the border, contour and grid fields, "Buduj" and "Rezygnuj".
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <vector>

#include "control_binding.h"
#include "form_view.h"
#include "point_dialogs_view.h"

namespace merilon {
class Program;
class TFormModelTerenu;
}  // namespace merilon

namespace merilon::qt {

class QtPlatform;

class TerrainDialogView : public QDialog, public FormView {
 public:
  TerrainDialogView(Program& program, QtPlatform& platform, QWidget* parent = nullptr);
  ~TerrainDialogView() override;
  void syncFromModel() override;
  void runModal() override;
  void showModeless() override { show(); }
  void closeView() override;
  QListWidget* layerList() const { return layers_; }
  QCheckBox* codeLinesBox() const { return codeLines_; }
  QLineEdit* intervalField() const { return edits_[3].widget; }
  QPushButton* buildButton() const { return build_; }
  QPushButton* cancelButton() const { return cancel_; }

 protected:
  void reject() override;

 private:
  void run(const std::function<void()>& handler);
  Program& program_;
  TFormModelTerenu& model_;
  QtPlatform& platform_;
  QGroupBox* layerGroup_ = nullptr;
  QListWidget* layers_ = nullptr;
  QLabel* noLayers_ = nullptr;
  QCheckBox* codeLines_ = nullptr;
  std::vector<BoundEdit> edits_;  // Edit1, Edit2, Edit3, Edit4, Edit5, Edit6
  std::vector<std::pair<QLabel*, const Label*>> labels_;
  QPushButton* build_ = nullptr;
  QPushButton* cancel_ = nullptr;
  bool syncing_ = false;
};

}  // namespace merilon::qt
