/*
 * Connects the LandXML export model to a Qt dialog. The constructor puts the model's five check
 * boxes in one group, with the fourth and fifth indented under the third and the sections file
 * name further in. Every box click, the three buttons and Esc go through run, which calls the
 * model handler through Program::runHandler and then resyncs every registered view, so the dialog
 * shows only what the model holds. The view registers with the platform when built and unregisters
 * when destroyed.
 */
#include "landxml_export_dialog_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "control_binding.h"
#include "landxml/landxml_export_dialog.h"
#include "qt_platform.h"
#include "qt_text.h"
#include "shell/program.h"

namespace merilon::qt {

LandXmlExportDialogView::LandXmlExportDialogView(Program& program, QtPlatform& platform,
                                                 QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      program_(program),
      model_(program.FormLandXML),
      platform_(platform) {
  setMinimumWidth(340);
  auto* layout = new QVBoxLayout(this);
  auto* inGroup = new QVBoxLayout(boxes_.group());
  // Model boxes 1 to 3 become indices 0 to 2 of box(k); CheckBox4 and CheckBox5 follow as 3 and 4.
  for (CheckBox* c : {&model_.CheckBox1, &model_.CheckBox2, &model_.CheckBox3}) {
    inGroup->addWidget(addBox(*c));
  }
  // The alignment's parts sit under it.
  auto* sections = new QHBoxLayout;
  sections->addSpacing(20);
  sections->addWidget(addBox(model_.CheckBox4));
  sections->addStretch(1);
  sectionsFile_ = new QPushButton(boxes_.group());
  // Without auto-default, focusing this button does not make it take Enter from "Dalej".
  sectionsFile_->setAutoDefault(false);
  sections->addWidget(sectionsFile_);
  inGroup->addLayout(sections);
  auto* sectionsName = new QHBoxLayout;
  sectionsName->addSpacing(40);
  sectionsName_ = new QLabel(boxes_.group());
  sectionsName->addWidget(sectionsName_, 1);
  inGroup->addLayout(sectionsName);
  auto* profile = new QHBoxLayout;
  profile->addSpacing(20);
  profile->addWidget(addBox(model_.CheckBox5));
  inGroup->addLayout(profile);
  layout->addWidget(boxes_.group());

  buttons_ = addNextCancelRow(*this, *layout);
  connect(buttons_.next, &QPushButton::clicked, this,
          [this] { run([this] { model_.Button1Click(); }); });
  connect(buttons_.cancel, &QPushButton::clicked, this,
          [this] { run([this] { model_.Button2Click(); }); });
  connect(sectionsFile_, &QPushButton::clicked, this,
          [this] { run([this] { model_.Button3Click(); }); });

  platform_.registerView(model_, *this);
  // Syncing after registration fills captions and states before the first showing.
  syncFromModel();
}

LandXmlExportDialogView::~LandXmlExportDialogView() { platform_.unregisterView(model_); }

QCheckBox* LandXmlExportDialogView::addBox(CheckBox& control) {
  QCheckBox* box = boxes_.add(control);
  connect(box, &QCheckBox::clicked, this, [this, &control](bool on) {
    // The tick is written into the control before CheckBoxClick runs, so the handler reads the new
    // state.
    control.checked = on;
    run([this] { model_.CheckBoxClick(); });
  });
  return box;
}

// Esc and the close box act as "Rezygnuj".
void LandXmlExportDialogView::reject() {
  // QDialog::reject is not called, so whether the dialog closes is left to what Button2Click does.
  run([this] { model_.Button2Click(); });
}

void LandXmlExportDialogView::run(const std::function<void()>& handler) {
  program_.runHandler(handler);
  platform_.syncAllViews();
}

void LandXmlExportDialogView::syncFromModel() {
  const QString title = toQt(model_.Caption);
  if (windowTitle() != title) setWindowTitle(title);
  boxes_.syncFromModel(model_.GroupBox1);
  syncLabel(sectionsName_, model_.Label1);
  // The name label's enabled state is mirrored here in addition to what syncLabel sets.
  if (sectionsName_->isEnabled() != model_.Label1.enabled) {
    sectionsName_->setEnabled(model_.Label1.enabled);
  }
  syncButton(sectionsFile_, model_.Button3);
  syncButton(buttons_.next, model_.Button1);
  syncButton(buttons_.cancel, model_.Button2);
}

void LandXmlExportDialogView::runModal() {
  syncFromModel();
  // exec blocks until done is called, as closeView does.
  exec();
}

// The modeless request also runs the dialog modally.
void LandXmlExportDialogView::showModeless() { runModal(); }

void LandXmlExportDialogView::closeView() {
  // The visibility check keeps done from being called on a dialog that is not showing.
  if (isVisible()) done(0);
}

}  // namespace merilon::qt
