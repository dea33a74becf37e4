/*
 * Splits a profile's range into A4 pages at 1:scale and draws one such page. profilePageLength and
 * profilePageCount size the split. drawProfileSheetPage lays out the margins, the heading and the
 * frame, then hands page k's stretch of the axis to drawProfilePicture. Each page works out its
 * own starting chainage from its number, so any page can be drawn on its own.
 */
#include "alignment/profile_sheet.h"

#include <algorithm>
#include <cmath>

#include "alignment/sheet_heading.h"
#include "alignment/surface_sections.h"
#include "platform/number_text.h"

namespace merilon {
namespace {

constexpr double kMarginMm = 12;
constexpr double kCaptionColumnMm = 33;

}  // namespace

double profilePageLength(int scale) { return kProfilePlotWidthMm * scale / 1000.0; }

int profilePageCount(double from, double to, int scale) {
  if (scale <= 0) return 0;
  // Counted in whole centimetres of the axis: a range exactly a page long is one page.
  const long long length = chainageCentimetres(to) - chainageCentimetres(from);
  // One page's length in centimetres of axis: at 1:1000, 240 * 1000 / 10 = 24000 cm, the same 240
  // m that profilePageLength gives.
  const long long page = static_cast<long long>(kProfilePlotWidthMm) * scale / 10;
  if (length <= 0) return 1;
  // Rounds the division up: a 250 m range at 1:1000 is 25000 cm, and (25000 + 23999) / 24000 = 2
  // pages.
  const long long pages = (length + page - 1) / page;
  return pages > kMostProfilePages ? kMostProfilePages + 1 : static_cast<int>(pages);
}

ProfileGeometry drawProfileSheetPage(Canvas& c, const ProfileSheetPage& p) {
  const double pixelsPerMm = c.fontPixelsPerInch() / 25.4;
  const auto mm = [&](double v) { return static_cast<int>(std::lround(v * pixelsPerMm)); };
  // A printer's printable area may be narrower than the sheet: the margins give way first.
  const int margin = std::max(
      0, std::min(mm(kMarginMm), (c.width() - mm(kCaptionColumnMm + kProfilePlotWidthMm)) / 2));
  const int headingHeight = drawSheetHeading(c, margin, p.heading, p.pageNumber, p.pageCount);
  if (!p.points) return {};
  ProfileFrame frame;
  frame.left = margin;
  frame.top = margin + headingHeight * 2;
  frame.captionWidth = mm(kCaptionColumnMm);
  frame.width = frame.captionWidth + mm(kProfilePlotWidthMm);
  frame.height = c.height() - margin - frame.top;
  ProfilePictureOptions options;
  options.exaggeration = p.exaggeration;
  options.scaleDenominator = p.scale;
  // Page 3 at 1:1000 starts 2 * 240 = 480 m after the range's start.
  options.from = p.from + (p.pageNumber - 1) * profilePageLength(p.scale);
  static const std::vector<ProfileMainPoint> none;
  return drawProfilePicture(c, *p.points, p.mainPoints ? *p.mainPoints : none, frame, options);
}

}  // namespace merilon
