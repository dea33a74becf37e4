/*
 * Implements the modal list chooser. choose turns each alignment entry into a row text and passes
 * the rows to chooseFrom. chooseFrom fills the list, selects the first row, resets chosen and then
 * blocks in the platform's modal show. The button and list handlers set chosen and close the form,
 * so the value read after showModal returns is the picked row or -1.
 */
#include "alignment/alignment_choice_dialog.h"

#include "platform/number_text.h"

namespace merilon {

TFormWyborTrasy::TFormWyborTrasy(Platform& platform) : platform_(platform) {
  Caption = "Wybór trasy";
  Label1.caption = "Plik zawiera kilka tras. Wybierz trasę:";
  Button1.caption = "OK";
  Button2.caption = "Rezygnuj";
}

std::string alignmentChoiceText(const LandXmlAlignmentEntry& entry) {
  return (entry.name.empty() ? std::string("(bez nazwy)") : entry.name) + "  (długość " +
         formatFixed(entry.length, 2) + ")";
}

int TFormWyborTrasy::choose(const std::vector<LandXmlAlignmentEntry>& alignments) {
  std::vector<std::string> items;
  for (const auto& a : alignments) items.push_back(alignmentChoiceText(a));
  return chooseFrom("Wybór trasy", "Plik zawiera kilka tras. Wybierz trasę:", std::move(items));
}

int TFormWyborTrasy::chooseFrom(const std::string& caption, const std::string& label,
                                std::vector<std::string> items) {
  Caption = caption;
  Label1.caption = label;
  ListBox1.items = std::move(items);
  // Row 0 is selected so that OK works at once; an empty list has no row, and OK stays disabled.
  ListBox1.itemIndex = ListBox1.items.empty() ? -1 : 0;
  Button1.enabled = ListBox1.itemIndex >= 0;
  // Reset so that any close other than OK reports -1.
  chosen = -1;
  platform_.showModal(*this);
  return chosen;
}

void TFormWyborTrasy::ListBox1Click() {
  // An index past the end counts as no row.
  if (ListBox1.itemIndex >= static_cast<int>(ListBox1.items.size())) ListBox1.itemIndex = -1;
  Button1.enabled = ListBox1.itemIndex >= 0;
}

void TFormWyborTrasy::ListBox1DblClick() { Button1Click(); }

void TFormWyborTrasy::Button1Click() {
  // Checks the index again first, so an index past the end never becomes chosen.
  ListBox1Click();
  if (ListBox1.itemIndex < 0) return;
  chosen = ListBox1.itemIndex;
  platform_.closeForm(*this);
}

void TFormWyborTrasy::Button2Click() {
  chosen = -1;
  platform_.closeForm(*this);
}

}  // namespace merilon
