// The parts the export dialogs (DXF, LandXML) are built of alike: a titled group of check boxes,
// each mirroring its control, and "Dalej" and "Rezygnuj" at the right below the fields.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/controls.h"

namespace merilon::qt {

class CheckBoxGroup {
 public:
  explicit CheckBoxGroup(QWidget* parent) : group_(new QGroupBox(parent)) {}
  QGroupBox* group() const { return group_; }
  // A new box in the group for `control`; the caller connects what a click does.
  QCheckBox* add(CheckBox& control);
  QCheckBox* box(std::size_t k) const { return boxes_[k].first; }
  // Mirrors the title and every box: caption, tick, whether it can be used.
  void syncFromModel(const Label& title);

 private:
  QGroupBox* group_;
  std::vector<std::pair<QCheckBox*, CheckBox*>> boxes_;
};

struct NextCancelButtons {
  QPushButton* next = nullptr;
  QPushButton* cancel = nullptr;
};

// Enter presses "Dalej"; "Rezygnuj" is never the default.
NextCancelButtons addNextCancelRow(QDialog& dialog, QVBoxLayout& layout);

}  // namespace merilon::qt
