// The head of a printed terrain sheet (the profile, the cross-sections): the page blanked white,
// the heading at the top left and "Strona k z n" at the top right.
#pragma once

#include <string>

#include "platform/canvas.h"

namespace merilon {

// Draws the head `margin` pixels in from the edges; returns the height of its line in pixels.
int drawSheetHeading(Canvas& c, int margin, const std::string& heading, int pageNumber,
                     int pageCount);

}  // namespace merilon
