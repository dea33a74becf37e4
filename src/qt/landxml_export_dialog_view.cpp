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
  group_ = new QGroupBox(this);
  auto* inGroup = new QVBoxLayout(group_);
  for (CheckBox* c : {&model_.CheckBox1, &model_.CheckBox2, &model_.CheckBox3}) {
    inGroup->addWidget(addBox(*c));
  }
  // The alignment's parts sit under it.
  auto* sections = new QHBoxLayout;
  sections->addSpacing(20);
  sections->addWidget(addBox(model_.CheckBox4));
  sections->addStretch(1);
  sectionsFile_ = new QPushButton(group_);
  sectionsFile_->setAutoDefault(false);
  sections->addWidget(sectionsFile_);
  inGroup->addLayout(sections);
  auto* sectionsName = new QHBoxLayout;
  sectionsName->addSpacing(40);
  sectionsName_ = new QLabel(group_);
  sectionsName->addWidget(sectionsName_, 1);
  inGroup->addLayout(sectionsName);
  auto* profile = new QHBoxLayout;
  profile->addSpacing(20);
  profile->addWidget(addBox(model_.CheckBox5));
  inGroup->addLayout(profile);
  layout->addWidget(group_);

  auto* buttons = new QHBoxLayout;
  next_ = new QPushButton(this);
  next_->setDefault(true);
  cancel_ = new QPushButton(this);
  cancel_->setAutoDefault(false);
  buttons->addStretch(1);
  buttons->addWidget(next_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  connect(next_, &QPushButton::clicked, this, [this] { run([this] { model_.Button1Click(); }); });
  connect(cancel_, &QPushButton::clicked, this, [this] { run([this] { model_.Button2Click(); }); });
  connect(sectionsFile_, &QPushButton::clicked, this,
          [this] { run([this] { model_.Button3Click(); }); });

  platform_.registerView(model_, *this);
  syncFromModel();
}

LandXmlExportDialogView::~LandXmlExportDialogView() { platform_.unregisterView(model_); }

QCheckBox* LandXmlExportDialogView::addBox(CheckBox& control) {
  auto* box = new QCheckBox(group_);
  boxes_.emplace_back(box, &control);
  connect(box, &QCheckBox::clicked, this, [this, &control](bool on) {
    control.checked = on;
    run([this] { model_.CheckBoxClick(); });
  });
  return box;
}

// Esc and the close box act as "Rezygnuj".
void LandXmlExportDialogView::reject() {
  run([this] { model_.Button2Click(); });
}

void LandXmlExportDialogView::run(const std::function<void()>& handler) {
  program_.runHandler(handler);
  platform_.syncAllViews();
}

void LandXmlExportDialogView::syncFromModel() {
  const QString title = toQt(model_.Caption);
  if (windowTitle() != title) setWindowTitle(title);
  const QString groupTitle = toQt(model_.GroupBox1.caption);
  if (group_->title() != groupTitle) group_->setTitle(groupTitle);
  for (auto& [widget, control] : boxes_) {
    const QString caption = toQt(control->caption);
    if (widget->text() != caption) widget->setText(caption);
    if (widget->isChecked() != control->checked) widget->setChecked(control->checked);
    if (widget->isEnabled() != control->enabled) widget->setEnabled(control->enabled);
  }
  syncLabel(sectionsName_, model_.Label1);
  if (sectionsName_->isEnabled() != model_.Label1.enabled) {
    sectionsName_->setEnabled(model_.Label1.enabled);
  }
  syncButton(sectionsFile_, model_.Button3);
  syncButton(next_, model_.Button1);
  syncButton(cancel_, model_.Button2);
}

void LandXmlExportDialogView::runModal() {
  syncFromModel();
  exec();
}

void LandXmlExportDialogView::showModeless() { runModal(); }

void LandXmlExportDialogView::closeView() {
  if (isVisible()) done(0);
}

}  // namespace merilon::qt
