/*
 * Builds the Qt window for the TFormProfil model and keeps it in step with that model. The
 * constructor lays out three parts: the range fields, exaggeration combo and show button on top;
 * an info label and the PictureSurface the model paints on; and the scale combo with print, save
 * and close below. Edits and combos are bound to the model's controls. Each button, and Enter in a
 * range field, goes through run, which calls the model's handler through Program::runHandler and
 * then makes the platform mirror every registered view. syncFromModel copies captions, texts and
 * states into the widgets and redraws the surface while the window is visible; the destructor
 * unregisters the view.
 */
#include "profile_window_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "alignment/profile_window.h"
#include "control_binding.h"
#include "qt_platform.h"
#include "qt_text.h"
#include "shell/program.h"
#include "window_fitting.h"

namespace merilon::qt {

ProfileWindowView::ProfileWindowView(Program& program, QtPlatform& platform, QWidget* parent)
    : QWidget(parent, Qt::Window),
      program_(program),
      model_(program.FormProfil),
      platform_(platform) {
  setObjectName("FormProfil");
  resize(1000, 600);
  auto* layout = new QVBoxLayout(this);
  // Above the profile what it shows (range, exaggeration); below it its printout and file.
  auto* top = new QHBoxLayout;
  fromCaption_ = new QLabel(this);
  from_ = new QLineEdit(this);
  toCaption_ = new QLabel(this);
  to_ = new QLineEdit(this);
  factorCaption_ = new QLabel(this);
  factors_ = new QComboBox(this);
  show_ = new QPushButton(this);
  for (QLineEdit* e : {from_, to_}) {
    // Each field is as wide as the text 0000000.00 in its own font plus 16 pixels, so the row does
    // not stretch it.
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance("0000000.00") + 16);
  }
  bindEdit(from_, model_.Edit1, platform_);
  bindEdit(to_, model_.Edit2, platform_);
  fromCaption_->setBuddy(from_);
  toCaption_->setBuddy(to_);
  factors_->setMinimumContentsLength(4);
  bindCombo(factors_, model_.ComboBox1, platform_);
  factorCaption_->setBuddy(factors_);
  for (QWidget* w : std::initializer_list<QWidget*>{fromCaption_, from_, toCaption_, to_,
                                                    factorCaption_, factors_, show_}) {
    top->addWidget(w);
  }
  top->addStretch(1);
  layout->addLayout(top);
  info_ = new QLabel(this);
  info_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  info_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  layout->addWidget(info_);
  // The surface is a child of this window, so the captured this outlives it.
  surface_ = new PictureSurface(*this, [this](Canvas& c) { model_.paint(c); });
  surface_->setMinimumSize(320, 240);
  layout->addWidget(surface_, 1);

  auto* bottom = new QHBoxLayout;
  scaleCaption_ = new QLabel(this);
  scales_ = new QComboBox(this);
  scales_->setMinimumContentsLength(7);
  bindCombo(scales_, model_.ComboBox2, platform_);
  scaleCaption_->setBuddy(scales_);
  print_ = new QPushButton(this);
  save_ = new QPushButton(this);
  close_ = new QPushButton(this);
  bottom->addWidget(scaleCaption_);
  bottom->addWidget(scales_);
  bottom->addWidget(print_);
  bottom->addStretch(1);
  bottom->addWidget(save_);
  bottom->addWidget(close_);
  layout->addLayout(bottom);

  // The range is taken with "Pokaż" or Enter in either field.
  for (QLineEdit* e : {from_, to_}) {
    connect(e, &QLineEdit::returnPressed, this, [this] { run([this] { model_.Button1Click(); }); });
  }
  connect(show_, &QPushButton::clicked, this, [this] { run([this] { model_.Button1Click(); }); });
  // Runs on each change of the combo's edit text, so a new exaggeration applies without pressing
  // the button.
  connect(factors_, &QComboBox::editTextChanged, this,
          [this] { run([this] { model_.ComboBox1Change(); }); });
  connect(print_, &QPushButton::clicked, this, [this] { run([this] { model_.Button2Click(); }); });
  connect(save_, &QPushButton::clicked, this, [this] { run([this] { model_.Button3Click(); }); });
  connect(close_, &QPushButton::clicked, this, [this] { run([this] { model_.Button4Click(); }); });

  // Registered before the first sync, so syncAllViews reaches this window from here on.
  platform_.registerView(model_, *this);
  syncFromModel();
  // Sized only after syncFromModel has filled in the captions the layout depends on, then cut down
  // to the available screen area.
  shrinkToFit(*this, availableArea(*this));
}

ProfileWindowView::~ProfileWindowView() { platform_.unregisterView(model_); }

void ProfileWindowView::run(const std::function<void()>& handler) {
  program_.runHandler(handler);
  platform_.syncAllViews();
}

void ProfileWindowView::syncFromModel() {
  const QString title = toQt(model_.Caption);
  // Widgets are set only when they differ, since this runs after every command in every view.
  if (windowTitle() != title) setWindowTitle(title);
  syncLabel(info_, model_.Label1);
  // The tooltip repeats the info text, which may be cut because the label ignores its width hint.
  if (info_->toolTip() != info_->text()) info_->setToolTip(info_->text());
  syncLabel(fromCaption_, model_.Label2);
  syncEdit(from_, model_.Edit1);
  syncLabel(toCaption_, model_.Label3);
  syncEdit(to_, model_.Edit2);
  syncLabel(factorCaption_, model_.Label4);
  syncCombo(factors_, model_.ComboBox1);
  syncButton(show_, model_.Button1);
  syncLabel(scaleCaption_, model_.Label5);
  syncCombo(scales_, model_.ComboBox2);
  syncButton(print_, model_.Button2);
  syncButton(save_, model_.Button3);
  syncButton(close_, model_.Button4);
  // Every command mirrors all views; a hidden window draws when it is shown.
  if (isVisible()) surface_->redraw();
}

void ProfileWindowView::showModeless() {
  syncFromModel();
  show();
  raise();
  activateWindow();
}

void ProfileWindowView::closeView() {
  if (isVisible()) close();
}

}  // namespace merilon::qt
