/*
 * Builds the Qt window for the TFormPrzekroje model. The window has three parts: a top row with
 * the file label and the open, print and close buttons; the PictureSurface the model paints the
 * current section on; and a bottom row for stepping through chainages and choosing equal or
 * exaggerated heights. Every button, combo choice and navigation key goes through run, which calls
 * the model's handler through Program::runHandler and then mirrors all registered views.
 * syncFromModel copies captions, texts and checked and enabled states into the widgets, and
 * redraws the surface while the window is visible. The surface takes keyboard focus, and keys it
 * leaves unhandled reach this window's keyPressEvent.
 */
#include "section_viewer_view.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <utility>

#include "alignment/section_viewer.h"
#include "control_binding.h"
#include "qt_platform.h"
#include "qt_text.h"
#include "shell/program.h"
#include "window_fitting.h"

namespace merilon::qt {

SectionViewerView::SectionViewerView(Program& program, QtPlatform& platform, QWidget* parent)
    : QWidget(parent, Qt::Window),
      program_(program),
      model_(program.FormPrzekroje),
      platform_(platform) {
  setObjectName("FormPrzekroje");
  resize(900, 560);
  auto* layout = new QVBoxLayout(this);
  // Above the section the file with the commands on files; below it the moves through the
  // sections and the height scale. One row for all is wider than a screen at 200 %.
  auto* top = new QHBoxLayout;
  file_ = new QLabel(this);
  file_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // A long name is cut, not a reason for a window wider than the screen.
  file_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  top->addWidget(file_, 1);
  layout->addLayout(top);
  surface_ = new PictureSurface(*this, [this](Canvas& c) { model_.paint(c); });
  surface_->setMinimumSize(320, 200);
  // StrongFocus lets the surface take focus by click or Tab; keys it does not handle go up to this
  // window.
  surface_->setFocusPolicy(Qt::StrongFocus);
  layout->addWidget(surface_, 1);

  auto* row = new QHBoxLayout;
  // Made in the order Tab goes through them: the row below the section, then the one above.
  previous_ = new QPushButton(this);
  chainageCaption_ = new QLabel(this);
  chainages_ = new QComboBox(this);
  chainages_->setMinimumContentsLength(10);
  bindCombo(chainages_, model_.ComboBox1, platform_);
  chainageCaption_->setBuddy(chainages_);
  next_ = new QPushButton(this);
  equal_ = new QRadioButton(this);
  exaggerated_ = new QRadioButton(this);
  factors_ = new QComboBox(this);
  factors_->setMinimumContentsLength(4);
  bindCombo(factors_, model_.ComboBox2, platform_);
  open_ = new QPushButton(this);
  print_ = new QPushButton(this);
  close_ = new QPushButton(this);
  top->addWidget(open_);
  top->addWidget(print_);
  top->addWidget(close_);
  row->addWidget(previous_);
  row->addWidget(chainageCaption_);
  row->addWidget(chainages_);
  row->addWidget(next_);
  row->addSpacing(16);
  row->addWidget(equal_);
  row->addWidget(exaggerated_);
  row->addWidget(factors_);
  row->addStretch(1);
  layout->addLayout(row);

  connect(previous_, &QPushButton::clicked, this,
          [this] { run([this] { model_.Button1Click(); }); });
  connect(next_, &QPushButton::clicked, this, [this] { run([this] { model_.Button2Click(); }); });
  // A chainage chosen from the list, or typed and confirmed with Enter.
  connect(chainages_, &QComboBox::activated, this,
          [this] { run([this] { model_.ComboBox1Change(); }); });
  connect(chainages_->lineEdit(), &QLineEdit::returnPressed, this,
          [this] { run([this] { model_.ComboBox1Change(); }); });
  // clicked comes only from the user, not from setChecked in syncFromModel, so mirroring the model
  // does not run these handlers again.
  connect(equal_, &QRadioButton::clicked, this,
          [this] { run([this] { model_.RadioButton1Click(); }); });
  connect(exaggerated_, &QRadioButton::clicked, this,
          [this] { run([this] { model_.RadioButton2Click(); }); });
  // Each change of the factor text applies at once.
  connect(factors_, &QComboBox::editTextChanged, this,
          [this] { run([this] { model_.ComboBox2Change(); }); });
  connect(open_, &QPushButton::clicked, this, [this] { run([this] { model_.Button5Click(); }); });
  connect(print_, &QPushButton::clicked, this, [this] { run([this] { model_.Button3Click(); }); });
  connect(close_, &QPushButton::clicked, this, [this] { run([this] { model_.Button4Click(); }); });

  // Registered before the first sync, so later syncAllViews calls reach this window.
  platform_.registerView(model_, *this);
  syncFromModel();
  // Sized only after the captions are filled in, then cut down to the screen area.
  shrinkToFit(*this, availableArea(*this));
}

SectionViewerView::~SectionViewerView() { platform_.unregisterView(model_); }

void SectionViewerView::run(const std::function<void()>& handler) {
  program_.runHandler(handler);
  platform_.syncAllViews();
}

void SectionViewerView::syncFromModel() {
  const QString title = toQt(model_.Caption);
  if (windowTitle() != title) setWindowTitle(title);
  syncLabel(file_, model_.Label1);
  // The tooltip shows the whole file name when the label cuts it.
  if (file_->toolTip() != file_->text()) file_->setToolTip(file_->text());
  syncLabel(chainageCaption_, model_.Label2);
  syncButton(previous_, model_.Button1);
  syncButton(next_, model_.Button2);
  syncCombo(chainages_, model_.ComboBox1);
  syncCombo(factors_, model_.ComboBox2);
  // The radio buttons are mirrored by hand here: caption and checked state are copied from each
  // model control, and a widget is touched only when it differs.
  for (auto [widget, control] :
       {std::pair{equal_, &model_.RadioButton1}, std::pair{exaggerated_, &model_.RadioButton2}}) {
    const QString caption = toQt(control->caption);
    if (widget->text() != caption) widget->setText(caption);
    if (widget->isChecked() != control->checked) widget->setChecked(control->checked);
  }
  syncButton(open_, model_.Button5);
  syncButton(print_, model_.Button3);
  syncButton(close_, model_.Button4);
  // Every command mirrors all views; a hidden viewer draws when it is shown.
  if (isVisible()) surface_->redraw();
}

void SectionViewerView::showModeless() {
  syncFromModel();
  show();
  raise();
  activateWindow();
  // Focus goes to the surface so the navigation keys work without a click first.
  surface_->setFocus();
}

void SectionViewerView::closeView() {
  if (isVisible()) close();
}

void SectionViewerView::keyPressEvent(QKeyEvent* e) {
  using Key = TFormPrzekroje::Key;
  // Left and PageUp both map to Key::Previous, and Right and PageDown to Key::Next; Home and End
  // map to Key::First and Key::Last. Each goes through run, so every view mirrors the move.
  switch (e->key()) {
    case Qt::Key_Home:
      return run([this] { model_.FormKeyDown(Key::First); });
    case Qt::Key_End:
      return run([this] { model_.FormKeyDown(Key::Last); });
    case Qt::Key_Left:
    case Qt::Key_PageUp:
      return run([this] { model_.FormKeyDown(Key::Previous); });
    case Qt::Key_Right:
    case Qt::Key_PageDown:
      return run([this] { model_.FormKeyDown(Key::Next); });
    default:
      // Other keys get QWidget's default handling.
      return QWidget::keyPressEvent(e);
  }
}

}  // namespace merilon::qt
