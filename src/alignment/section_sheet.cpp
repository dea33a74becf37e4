/*
 * Draws one page of cross-section pictures stacked in rows under the sheet heading, and counts the
 * pages a number of sections needs. Each row gets an equal share of the height below the heading,
 * separated by a grey rule. Each picture is drawn in paper mode, so it picks its own rounded scale
 * for its cell.
 */
#include "alignment/section_sheet.h"

#include <algorithm>
#include <cmath>

#include "alignment/sheet_heading.h"

namespace merilon {
namespace {

constexpr Rgb kRule{192, 192, 192};
constexpr double kMarginMm = 12;

}  // namespace

int sectionSheetPageCount(std::size_t sections) {
  // Rounds the division up, so one section more than a full page adds a page.
  return static_cast<int>((sections + kSectionsPerPage - 1) / kSectionsPerPage);
}

std::vector<SectionPictureGeometry> drawSectionSheetPage(Canvas& c, const SectionSheetPage& p) {
  std::vector<SectionPictureGeometry> drawn;
  const double pixelsPerMm = c.fontPixelsPerInch() / 25.4;
  const int margin = static_cast<int>(std::lround(kMarginMm * pixelsPerMm));
  const int headingHeight = drawSheetHeading(c, margin, p.heading, p.pageNumber, p.pageCount);
  const int top = margin + headingHeight * 2;
  const int rows = std::max(1, p.rows);
  const int cellHeight = (c.height() - margin - top) / rows;
  const int width = c.width() - 2 * margin;
  SectionPictureOptions options;
  options.paper = true;
  options.exaggeration = p.exaggeration;
  // Only the first `rows` sections of p.sections are drawn on this page; any further ones are left
  // out.
  for (std::size_t k = 0; k < p.sections.size() && k < static_cast<std::size_t>(rows); ++k) {
    const int y = top + static_cast<int>(k) * cellHeight;
    if (k > 0) {
      c.setPen(kRule, hairWidth(c.fontPixelsPerInch() / 96.0), PenStyle::Solid);
      c.moveTo(margin, y - headingHeight / 2);
      c.lineTo(margin + width, y - headingHeight / 2);
    }
    // Each picture stops headingHeight above the next row, and the rule is drawn halfway into that
    // gap.
    const SectionFrame frame{margin, y, width, cellHeight - headingHeight};
    drawn.push_back(drawSectionPicture(c, *p.sections[k], frame, options));
  }
  return drawn;
}

}  // namespace merilon
