/*
 * Draws the top of a printed sheet. It blanks the page white, writes the heading at the top left
 * and the page count right-aligned at the top right, in 11-point Arial.
 */
#include "alignment/sheet_heading.h"

#include <cmath>

#include "platform/number_text.h"

namespace merilon {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr int kHeadingPoints = 11;

}  // namespace

int drawSheetHeading(Canvas& c, int margin, const std::string& heading, int pageNumber,
                     int pageCount) {
  c.setPen(kBlack, 1, PenStyle::Invisible);
  c.setBrush(Rgb{255, 255, 255}, true);
  c.rectangle(0, 0, c.width() + 1, c.height() + 1);
  c.setFont("Arial", kHeadingPoints);
  c.drawText(margin, margin, heading, kBlack, 0);
  const std::string pageText = "Strona " + formatInt(pageNumber) + " z " + formatInt(pageCount);
  c.drawText(c.width() - margin - c.textWidth(pageText), margin, pageText, kBlack, 0);
  // The line height converts points to pixels through the font resolution. At 96 pixels per inch,
  // 11 × 96 / 72 ≈ 14.7 rounds to 15. At 600 it gives 92.
  return static_cast<int>(std::lround(kHeadingPoints * c.fontPixelsPerInch() / 72.0));
}

}  // namespace merilon
