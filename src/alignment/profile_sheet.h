// The longitudinal profile on paper: A4 landscape pages, each holding the next stretch of the
// axis at 1:M, under a heading with the alignment's name and the page number. The profile
// window's printout and merilon-cli's PDF pages are drawn by it.
#pragma once

#include <string>
#include <vector>

#include "alignment/profile_picture.h"
#include "platform/canvas.h"

namespace merilon {

// The plot's width on a page: what is left of the A4 page's 297 mm across after the margins and
// the column of captions.
inline constexpr double kProfilePlotWidthMm = 240;
// Pages beyond this number are refused: a profile that needs more wants a smaller scale.
inline constexpr int kMostProfilePages = 1000;

// The metres of axis one page holds at 1:scale.
double profilePageLength(int scale);
// The pages the range from..to needs at 1:scale (at least one); kMostProfilePages + 1 for any
// number beyond that.
int profilePageCount(double from, double to, int scale);

struct ProfileSheetPage {
  std::string heading;  // "Profil podłużny terenu: trasa.TRS"
  int pageNumber = 1, pageCount = 1;
  int scale = 1000;
  double exaggeration = 10;
  double from = 0;  // the range's start: page k begins (k - 1) page lengths after it
  const std::vector<ProfilePoint>* points = nullptr;
  const std::vector<ProfileMainPoint>* mainPoints = nullptr;
};

ProfileGeometry drawProfileSheetPage(Canvas& page, const ProfileSheetPage& p);

}  // namespace merilon
