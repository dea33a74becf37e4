/*
 * Builds the parts shared by the export dialogs. CheckBoxGroup pairs each new QCheckBox with the
 * CheckBox control it mirrors, and its syncFromModel copies every control's state onto those
 * widgets. addNextCancelRow appends the button row to a dialog's vertical layout.
 */
#include "export_dialog_parts.h"

#include <QHBoxLayout>

#include "qt_text.h"

namespace merilon::qt {

// The pair's position is the index box(k) later returns, so the order of add calls fixes the
// indices callers use.
QCheckBox* CheckBoxGroup::add(CheckBox& control) {
  auto* box = new QCheckBox(group_);
  boxes_.emplace_back(box, &control);
  return box;
}

void CheckBoxGroup::syncFromModel(const Label& title) {
  const QString groupTitle = toQt(title.caption);
  if (group_->title() != groupTitle) group_->setTitle(groupTitle);
  for (auto& [widget, control] : boxes_) {
    const QString caption = toQt(control->caption);
    if (widget->text() != caption) widget->setText(caption);
    // Each setter runs only on a difference; setChecked never emits clicked, so mirroring a tick
    // does not write back into the control.
    if (widget->isChecked() != control->checked) widget->setChecked(control->checked);
    if (widget->isEnabled() != control->enabled) widget->setEnabled(control->enabled);
  }
}

NextCancelButtons addNextCancelRow(QDialog& dialog, QVBoxLayout& layout) {
  NextCancelButtons b;
  auto* row = new QHBoxLayout;
  b.next = new QPushButton(&dialog);
  b.next->setDefault(true);
  b.cancel = new QPushButton(&dialog);
  // With auto-default off, focusing "Rezygnuj" does not take Enter away from "Dalej".
  b.cancel->setAutoDefault(false);
  row->addStretch(1);
  row->addWidget(b.next);
  row->addWidget(b.cancel);
  layout.addLayout(row);
  return b;
}

}  // namespace merilon::qt
