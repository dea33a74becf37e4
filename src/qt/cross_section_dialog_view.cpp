/*
 * A modal Qt dialog for a cross-section model (program.FormPoprzeczka): a header, a source choice,
 * three pairs of number fields, a single field, two code-choice radio buttons and four buttons.
 * Labels and edits are kept as widget/control pairs in captions_ and edits_, so syncFromModel
 * mirrors them all in one loop. Button and source clicks reach the model through run(), which
 * calls the program's handler and then re-syncs every registered view. Plain value changes (the
 * code radios, the check box) are written straight into the model's checked flags. A child
 * AlignmentChoiceView serves the model's FormWyborTrasy.
 */
#include "cross_section_dialog_view.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "alignment/cross_section_dialog.h"
#include "application_setup.h"
#include "control_binding.h"
#include "qt_platform.h"
#include "qt_text.h"
#include "shell/program.h"

namespace merilon::qt {
namespace {

// A radio button or check box: caption, greyed state and hint (the checked state is set where
// the group's choice is known).
void syncChoice(QAbstractButton* w, const CheckBox& c) {
  const QString caption = toQt(c.caption);
  if (w->text() != caption) w->setText(caption);
  if (w->isEnabled() != c.enabled) w->setEnabled(c.enabled);
  const QString hint = toQt(c.hint);
  if (w->toolTip() != hint) w->setToolTip(hint);
}

}  // namespace

CrossSectionDialogView::CrossSectionDialogView(Program& program, QtPlatform& platform,
                                               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      program_(program),
      model_(program.FormPoprzeczka),
      platform_(platform) {
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  choose_ = new QPushButton(this);
  choose_->setAutoDefault(false);
  top->addWidget(choose_);
  auto* headerBox = new QVBoxLayout;
  headerTitle_ = new QLabel(this);
  header_ = new QLabel(this);
  QFont bold = font();
  bold.setBold(true);
  header_->setFont(bold);
  header_->setWordWrap(true);
  headerBox->addWidget(headerTitle_);
  headerBox->addWidget(header_);
  top->addLayout(headerBox, 1);
  layout->addLayout(top);
  layout->addLayout(buildSourceBox());

  auto* grid = new QGridLayout;
  // addField puts each caption on the given row and its edit one row below. Rows 0, 2 and 4
  // therefore give three rows of stacked caption/edit pairs in two columns.
  start_ = addField(grid, 0, 0, model_.Label1, model_.Edit3);
  end_ = addField(grid, 0, 1, model_.Label2, model_.Edit4);
  left_ = addField(grid, 2, 0, model_.Label3, model_.Edit1);
  right_ = addField(grid, 2, 1, model_.Label4, model_.Edit2);
  range_ = addField(grid, 4, 0, model_.Label7, model_.Edit5);
  accuracy_ = addField(grid, 4, 1, model_.Label8, model_.Edit6);
  layout->addLayout(grid);
  auto* singleRow = new QHBoxLayout;
  auto* singleLabel = new QLabel(this);
  single_ = new QLineEdit(this);
  single_->setFixedWidth(70);
  singleRow->addWidget(singleLabel, 1);
  singleRow->addWidget(single_);
  // Registering the caption here lets it be synced and greyed with the other field captions.
  captions_.emplace_back(singleLabel, &model_.Label9);
  edits_.emplace_back(single_, &model_.Edit7);
  bindEdit(single_, model_.Edit7, platform_);
  layout->addLayout(singleRow);

  allCodes_ = new QRadioButton(this);
  boundaryCodes_ = new QRadioButton(this);
  auto* group = new QButtonGroup(this);
  group->addButton(allCodes_);
  group->addButton(boundaryCodes_);
  layout->addWidget(allCodes_);
  layout->addWidget(boundaryCodes_);
  // Switching the radios emits toggled twice, once for the button going off and once for the one
  // going on. Each call copies both states, so the model matches once both signals have fired.
  auto pick = [this] {
    model_.RadioButton1.checked = allCodes_->isChecked();
    model_.RadioButton2.checked = boundaryCodes_->isChecked();
  };
  connect(allCodes_, &QRadioButton::toggled, this, pick);
  connect(boundaryCodes_, &QRadioButton::toggled, this, pick);

  auto* buttons = new QHBoxLayout;
  generate_ = new QPushButton(this);
  generate_->setDefault(true);
  close_ = new QPushButton(this);
  close_->setAutoDefault(false);
  abort_ = new QPushButton(this);
  abort_->setAutoDefault(false);
  buttons->addWidget(abort_);
  buttons->addStretch(1);
  buttons->addWidget(generate_);
  buttons->addWidget(close_);
  layout->addLayout(buttons);

  // The Button5Click handler goes through run() so that the running_ flag and the view re-sync
  // apply to it as to every other button.
  connect(choose_, &QPushButton::clicked, this, [this] { run([this] { model_.Button5Click(); }); });
  connect(generate_, &QPushButton::clicked, this,
          [this] { run([this] { model_.Button1Click(); }); });
  connect(close_, &QPushButton::clicked, this, [this] { run([this] { model_.Button2Click(); }); });
  connect(abort_, &QPushButton::clicked, this, [this] { run([this] { model_.Button6Click(); }); });

  // This is a child of this dialog. Its runModal repositions itself over the active window when
  // this dialog is hidden.
  choice_ = new AlignmentChoiceView(model_.FormWyborTrasy, platform_, this);
  platform_.registerView(model_, *this);
  syncFromModel();
}

CrossSectionDialogView::~CrossSectionDialogView() { platform_.unregisterView(model_); }

QLayout* CrossSectionDialogView::buildSourceBox() {
  // The widgets are the dialog's own, as the other fields are, so that one layout test covers all.
  auto* grid = new QGridLayout;
  sourceTitle_ = new QLabel(this);
  QFont bold = font();
  bold.setBold(true);
  sourceTitle_->setFont(bold);
  pointsSource_ = new QRadioButton(this);
  modelSource_ = new QRadioButton(this);
  auto* group = new QButtonGroup(this);
  group->addButton(pointsSource_);
  group->addButton(modelSource_);
  grid->addWidget(sourceTitle_, 0, 0, 1, 2);
  grid->addWidget(pointsSource_, 1, 0);
  grid->addWidget(modelSource_, 1, 1);
  // clicked, unlike toggled, is not emitted by setChecked. When syncFromModel checks a source
  // button, the RadioButton3Click or RadioButton4Click handler does not run again.
  connect(pointsSource_, &QRadioButton::clicked, this,
          [this] { run([this] { model_.RadioButton3Click(); }); });
  connect(modelSource_, &QRadioButton::clicked, this,
          [this] { run([this] { model_.RadioButton4Click(); }); });

  auto* stepLabel = new QLabel(this);
  step_ = new QLineEdit(this);
  step_->setFixedWidth(70);
  auto* extraLabel = new QLabel(this);
  extra_ = new QLineEdit(this);
  mainPoints_ = new QCheckBox(this);
  // setChecked in syncFromModel also emits toggled, which only writes the same value back.
  connect(mainPoints_, &QCheckBox::toggled, this,
          [this](bool on) { model_.CheckBox1.checked = on; });
  auto* stepRow = new QHBoxLayout;
  stepRow->addWidget(stepLabel);
  stepRow->addWidget(step_);
  stepRow->addStretch(1);
  grid->addLayout(stepRow, 2, 0);
  grid->addWidget(mainPoints_, 2, 1);
  grid->addWidget(extraLabel, 3, 0);
  grid->addWidget(extra_, 3, 1);
  grid->setColumnStretch(1, 1);
  captions_.emplace_back(sourceTitle_, &model_.Label10);
  captions_.emplace_back(stepLabel, &model_.Label11);
  captions_.emplace_back(extraLabel, &model_.Label12);
  edits_.emplace_back(step_, &model_.Edit8);
  edits_.emplace_back(extra_, &model_.Edit9);
  bindEdit(step_, model_.Edit8, platform_);
  bindEdit(extra_, model_.Edit9, platform_);
  return grid;
}

QLineEdit* CrossSectionDialogView::addField(QGridLayout* grid, int row, int column, Label& caption,
                                            Edit& edit) {
  auto* label = new QLabel(this);
  auto* field = new QLineEdit(this);
  grid->addWidget(label, row, column);
  grid->addWidget(field, row + 1, column);
  captions_.emplace_back(label, &caption);
  edits_.emplace_back(field, &edit);
  bindEdit(field, edit, platform_);
  return field;
}

// Restoring the saved value rather than clearing it keeps running_ true for an outer handler still
// in progress.
void CrossSectionDialogView::run(const std::function<void()>& handler) {
  // A handler run from inside another (while "Generuj" processes events) leaves the flag set.
  const bool outer = running_;
  running_ = true;
  program_.runHandler(handler);
  running_ = outer;
  // Every registered view is re-synced after each handler, since a handler may change models other
  // than this one.
  platform_.syncAllViews();
}

// Esc or the close box does nothing while a handler runs, so Button2Click is never entered from
// inside another handler.
void CrossSectionDialogView::reject() {
  if (!running_) run([this] { model_.Button2Click(); });
}

void CrossSectionDialogView::syncFromModel() {
  const QString title = toQt(model_.Caption);
  if (windowTitle() != title) setWindowTitle(title);
  syncButton(choose_, model_.Button5);
  syncLabel(headerTitle_, model_.Label5);
  syncLabel(header_, model_.Label6);
  for (auto& [widget, control] : captions_) {
    syncLabel(widget, *control);
    // The caption of a field the chosen source does not use is greyed with it.
    if (widget->isEnabled() != control->enabled) widget->setEnabled(control->enabled);
  }
  for (auto& [widget, control] : edits_) syncEdit(widget, *control);
  syncChoice(allCodes_, model_.RadioButton1);
  syncChoice(boundaryCodes_, model_.RadioButton2);
  // When the model checks neither code radio, allCodes_ is shown checked. Its toggled signal then
  // runs pick, so the model ends with RadioButton1 true and RadioButton2 false.
  QRadioButton* checked = model_.RadioButton2.checked ? boundaryCodes_ : allCodes_;
  if (!checked->isChecked()) checked->setChecked(true);
  syncChoice(pointsSource_, model_.RadioButton3);
  syncChoice(modelSource_, model_.RadioButton4);
  // Only the display follows the model here. Because the source buttons listen to clicked, nothing
  // is written back.
  QRadioButton* source = model_.RadioButton4.checked ? modelSource_ : pointsSource_;
  if (!source->isChecked()) source->setChecked(true);
  syncChoice(mainPoints_, model_.CheckBox1);
  // syncEdit carries no tooltip, and bindEdit set it only once, so Edit9's changing hint is
  // refreshed here.
  const QString extraHint = toQt(model_.Edit9.hint);
  if (extra_->toolTip() != extraHint) extra_->setToolTip(extraHint);
  if (mainPoints_->isChecked() != model_.CheckBox1.checked) {
    mainPoints_->setChecked(model_.CheckBox1.checked);
  }
  syncButton(generate_, model_.Button1);
  syncButton(close_, model_.Button2);
  syncButton(abort_, model_.Button6);
  // The header text may change with any sync, so the height is refitted every time.
  fitHeightToText();
}

void CrossSectionDialogView::fitHeightToText() {
  // Qt sizes a window by its controls' heights at their preferred widths; the description,
  // wrapped at the window's width, takes more lines than that and would push the captions under
  // it onto one another.
  layout()->activate();
  // Clamped at 0 so that a negative answer never becomes the minimum height.
  const int needed = std::max(layout()->totalHeightForWidth(width()), 0);
  if (minimumHeight() != needed) setMinimumHeight(needed);
  // The dialog only grows here. A height the user enlarged beyond the text's need is kept.
  if (height() < needed) resize(width(), needed);
}

void CrossSectionDialogView::runModal() {
  syncFromModel();
  // Centred on the owner before exec(). Without an owner, the dialog keeps Qt's own placement.
  if (const QWidget* owner = parentWidget()) centreOnOwner(*this, *owner);
  exec();
}

void CrossSectionDialogView::showModeless() {
  syncFromModel();
  show();
}

// Only a shown dialog is ended. done() returns from the exec() in runModal.
void CrossSectionDialogView::closeView() {
  if (isVisible()) done(QDialog::Accepted);
}

}  // namespace merilon::qt
