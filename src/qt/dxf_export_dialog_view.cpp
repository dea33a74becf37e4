/*
 * Builds the Qt view of the DXF export form (FormDXF): a modeless dialog holding the form's check
 * boxes in the group from boxes_, the label and chainage height fields, and the next/cancel row.
 * Toggling a check box writes straight into the form's CheckBox control, and the two edits are
 * bound with bindEdit. Both buttons and Esc go through run(), which runs the form's handler and
 * then syncs all views. syncFromModel mirrors the caption, the group, the labels, the edits and
 * the buttons.
 */
#include "dxf_export_dialog_view.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "control_binding.h"
#include "dxf/dxf_export.h"
#include "qt_platform.h"
#include "qt_text.h"
#include "shell/program.h"

namespace merilon::qt {

DxfExportDialogView::DxfExportDialogView(Program& program, QtPlatform& platform, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      program_(program),
      model_(program.FormDXF),
      platform_(platform) {
  setModal(false);
  // Wide enough for the whole caption in the title bar.
  setMinimumWidth(340);
  auto* layout = new QVBoxLayout(this);
  auto* inGroup = new QVBoxLayout(boxes_.group());
  // The layout order is boxes 1, 3, 5 and 6, then the label height, then box 2 and the chainage
  // height, then boxes 7 and 8.
  for (CheckBox* c : {&model_.CheckBox1, &model_.CheckBox3, &model_.CheckBox5, &model_.CheckBox6}) {
    inGroup->addWidget(addBox(*c));
  }
  auto* labelRow = new QHBoxLayout;
  labelHeightCaption_ = new QLabel(boxes_.group());
  labelHeight_ = new QLineEdit(boxes_.group());
  labelHeight_->setFixedWidth(70);
  labelRow->addWidget(labelHeightCaption_, 1);
  labelRow->addWidget(labelHeight_);
  inGroup->addLayout(labelRow);
  inGroup->addSpacing(8);
  inGroup->addWidget(addBox(model_.CheckBox2));
  auto* chainageRow = new QHBoxLayout;
  chainageHeightCaption_ = new QLabel(boxes_.group());
  chainageHeight_ = new QLineEdit(boxes_.group());
  chainageHeight_->setFixedWidth(70);
  chainageRow->addWidget(chainageHeightCaption_, 1);
  chainageRow->addWidget(chainageHeight_);
  inGroup->addLayout(chainageRow);
  inGroup->addSpacing(8);
  inGroup->addWidget(addBox(model_.CheckBox7));
  inGroup->addWidget(addBox(model_.CheckBox8));
  layout->addWidget(boxes_.group());
  bindEdit(labelHeight_, model_.Edit1, platform_);
  bindEdit(chainageHeight_, model_.Edit2, platform_);

  buttons_ = addNextCancelRow(*this, *layout);
  connect(buttons_.next, &QPushButton::clicked, this,
          [this] { run([this] { model_.Button1Click(); }); });
  connect(buttons_.cancel, &QPushButton::clicked, this,
          [this] { run([this] { model_.Button2Click(); }); });

  platform_.registerView(model_, *this);
  syncFromModel();
}

DxfExportDialogView::~DxfExportDialogView() { platform_.unregisterView(model_); }

QCheckBox* DxfExportDialogView::addBox(CheckBox& control) {
  QCheckBox* box = boxes_.add(control);
  // Toggling sets the form's flag directly, without runHandler and without a view sync; the lambda
  // holds a reference to the model's control.
  connect(box, &QCheckBox::toggled, this, [&control](bool on) { control.checked = on; });
  return box;
}

// Esc and the close box act as "Rezygnuj".
void DxfExportDialogView::reject() {
  // The base reject is not called, so Esc closes the dialog only if the handler leads to
  // closeView.
  run([this] { model_.Button2Click(); });
}

void DxfExportDialogView::run(const std::function<void()>& handler) {
  program_.runHandler(handler);
  platform_.syncAllViews();
}

void DxfExportDialogView::syncFromModel() {
  const QString title = toQt(model_.Caption);
  if (windowTitle() != title) setWindowTitle(title);
  boxes_.syncFromModel(model_.GroupBox1);
  syncLabel(labelHeightCaption_, model_.Label1);
  syncLabel(chainageHeightCaption_, model_.Label2);
  syncEdit(labelHeight_, model_.Edit1);
  syncEdit(chainageHeight_, model_.Edit2);
  syncButton(buttons_.next, model_.Button1);
  syncButton(buttons_.cancel, model_.Button2);
}

void DxfExportDialogView::runModal() {
  syncFromModel();
  exec();
}

void DxfExportDialogView::showModeless() {
  syncFromModel();
  // The dialog is centred over its owner before it is shown, raised and activated.
  if (QWidget* owner = parentWidget()) move(owner->geometry().center() - rect().center());
  show();
  raise();
  activateWindow();
}

void DxfExportDialogView::closeView() {
  // Hiding keeps the dialog object for the next showModeless.
  if (isVisible()) hide();
}

}  // namespace merilon::qt
