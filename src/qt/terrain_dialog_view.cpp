/*
 * Builds the modal "Model terenu" dialog over the program's TFormModelTerenu and keeps it in step
 * with that model. The constructor records each edit and label in edits_ and labels_ as it creates
 * them, so syncFromModel can refresh them all in one pass. Clicks go through run, which gives the
 * handler to Program::runHandler and then has the platform resync every registered view, this one
 * included. The view registers with the platform in the constructor and unregisters in the
 * destructor. syncing_ is set for the length of syncFromModel, so list changes made there are not
 * written back into the model.
 */
#include "terrain_dialog_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "qt_platform.h"
#include "qt_text.h"
#include "shell/program.h"

namespace merilon::qt {

TerrainDialogView::TerrainDialogView(Program& program, QtPlatform& platform, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      program_(program),
      model_(program.FormModelTerenu),
      platform_(platform) {
  setObjectName("FormModelTerenu");
  setModal(true);
  TFormModelTerenu& m = model_;
  auto* layout = new QVBoxLayout(this);
  // The order of calls to field fixes the order of edits_: Edit1 and Edit2 in the code group, then
  // Edit3 to Edit6 from the loop below. So edits_[3], which intervalField returns, is Edit4.
  auto field = [this](QWidget* parent, Edit& control) {
    auto* e = new QLineEdit(parent);
    bindEdit(e, control, platform_);
    edits_.push_back({e, &control});
    return e;
  };
  auto label = [this](QWidget* parent, const Label& control) {
    auto* l = new QLabel(parent);
    labels_.emplace_back(l, &control);
    return l;
  };

  layerGroup_ = new QGroupBox(this);
  auto* layerBox = new QVBoxLayout(layerGroup_);
  layers_ = new QListWidget(layerGroup_);
  layers_->setObjectName("LayerList");
  layers_->setMinimumHeight(90);
  noLayers_ = label(layerGroup_, m.Label6);
  layerBox->addWidget(layers_);
  layerBox->addWidget(noLayers_);
  layout->addWidget(layerGroup_);
  // itemChanged also fires when syncFromModel sets an item's text or check state, so the syncing_
  // test keeps those changes out of the model. The row is checked against checked.size() because
  // that vector may be shorter than the list. A tick is written straight into the model without
  // run, so no handler runs and no view is resynced.
  connect(layers_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (syncing_) return;
    const int row = layers_->row(item);
    if (row >= 0 && static_cast<std::size_t>(row) < model_.LayerList.checked.size()) {
      model_.LayerList.checked[static_cast<std::size_t>(row)] = item->checkState() == Qt::Checked;
    }
  });

  auto* codeGroup = new QGroupBox(this);
  auto* codeGrid = new QGridLayout(codeGroup);
  codeLines_ = new QCheckBox(codeGroup);
  codeLines_->setObjectName("CheckBox1");
  codeGrid->addWidget(codeLines_, 0, 0, 1, 2);
  codeGrid->addWidget(label(codeGroup, m.Label1), 1, 0);
  codeGrid->addWidget(field(codeGroup, m.Edit1), 1, 1);
  codeGrid->addWidget(label(codeGroup, m.Label2), 2, 0);
  codeGrid->addWidget(field(codeGroup, m.Edit2), 2, 1);
  layout->addWidget(codeGroup);
  // clicked is emitted only for user clicks, not for setChecked in syncFromModel. The model's flag
  // is set before CheckBox1Click, so the handler sees the new state.
  connect(codeLines_, &QCheckBox::clicked, this, [this](bool on) {
    run([this, on] {
      model_.CheckBox1.checked = on;
      model_.CheckBox1Click();
    });
  });

  auto* grid = new QGridLayout;
  // Label7 pairs with Edit6; Label6 is used above as the text under the layer list.
  const std::pair<Label*, Edit*> rows[] = {
      {&m.Label3, &m.Edit3}, {&m.Label4, &m.Edit4}, {&m.Label5, &m.Edit5}, {&m.Label7, &m.Edit6}};
  int row = 0;
  for (auto [l, e] : rows) {
    grid->addWidget(label(this, *l), row, 0);
    grid->addWidget(field(this, *e), row, 1);
    ++row;
  }
  layout->addLayout(grid);

  build_ = new QPushButton(this);
  build_->setObjectName("Button1");
  // Build is the default button for Enter; Cancel does not take over as default when it has focus.
  build_->setDefault(true);
  cancel_ = new QPushButton(this);
  cancel_->setObjectName("Button2");
  cancel_->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(build_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  connect(build_, &QPushButton::clicked, this, [this] { run([this] { model_.Button1Click(); }); });
  connect(cancel_, &QPushButton::clicked, this, [this] { run([this] { model_.Button2Click(); }); });
  // Registering lets syncAllViews reach this view; the first sync then fills every widget from the
  // model.
  platform_.registerView(model_, *this);
  syncFromModel();
}

TerrainDialogView::~TerrainDialogView() { platform_.unregisterView(model_); }

// The resync covers all registered views, so a handler that changes other forms shows up in them
// too.
void TerrainDialogView::run(const std::function<void()>& handler) {
  program_.runHandler(handler);
  platform_.syncAllViews();
}

void TerrainDialogView::syncFromModel() {
  syncing_ = true;
  const QString title = toQt(model_.Caption);
  if (windowTitle() != title) setWindowTitle(title);
  const QString group = toQt(model_.GroupBox1.caption);
  if (layerGroup_->title() != group) layerGroup_->setTitle(group);
  const CheckList& list = model_.LayerList;
  // The list is rebuilt only when the item count differs. With the same count, texts and ticks are
  // updated in place: 3 items against 3 model items leaves the widget's items alone, 3 against 4
  // clears and refills it.
  if (layers_->count() != static_cast<int>(list.items.size())) {
    layers_->clear();
    for (const std::string& item : list.items) layers_->addItem(toQt(item));
  }
  for (int k = 0; k < layers_->count(); ++k) {
    QListWidgetItem* item = layers_->item(k);
    const auto at = static_cast<std::size_t>(k);
    if (item->text() != toQt(list.items[at])) item->setText(toQt(list.items[at]));
    // Flags are set on every pass, so items freshly added by addItem become checkable.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    // An item with no matching entry in checked is shown unticked.
    const Qt::CheckState state =
        at < list.checked.size() && list.checked[at] ? Qt::Checked : Qt::Unchecked;
    if (item->checkState() != state) item->setCheckState(state);
  }
  layers_->setVisible(list.visible);
  const QString boxText = toQt(model_.CheckBox1.caption);
  if (codeLines_->text() != boxText) codeLines_->setText(boxText);
  codeLines_->setToolTip(toQt(model_.CheckBox1.hint));
  if (codeLines_->isChecked() != model_.CheckBox1.checked) {
    codeLines_->setChecked(model_.CheckBox1.checked);
  }
  for (auto& [widget, control] : labels_) syncLabel(widget, *control);
  for (const BoundEdit& e : edits_) {
    syncEdit(e.widget, *e.control);
    e.widget->setToolTip(toQt(e.control->hint));
  }
  syncButton(build_, model_.Button1);
  syncButton(cancel_, model_.Button2);
  syncing_ = false;
}

// The dialog is sized and centred over its parent before exec blocks until it is closed.
void TerrainDialogView::runModal() {
  syncFromModel();
  adjustSize();
  if (QWidget* owner = parentWidget()) move(owner->geometry().center() - rect().center());
  exec();
}

// done(Accepted) ends a running exec; a hidden dialog is left as it is.
void TerrainDialogView::closeView() {
  if (isVisible()) done(QDialog::Accepted);
}

// Esc and the window's close button come here; while the dialog is shown they run the model's
// Cancel handler, as the Rezygnuj button does, before the dialog closes.
void TerrainDialogView::reject() {
  if (isVisible()) run([this] { model_.Button2Click(); });
  QDialog::reject();
}

}  // namespace merilon::qt
