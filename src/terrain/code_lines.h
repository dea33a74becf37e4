// "Linie z kodów punktów": lines joined from the points' symbols, to be drawn, exported and kept
// as breaklines. A symbol that is a code followed by digits ("KR1", "ROW12") names one line,
// joined in point-number order; along a loaded alignment, the points of the codes listed in
// "Kody linii wzdłuż trasy" are joined per code and side of the axis in chainage order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "terrain/terrain_line.h"

namespace merilon {

class Alignment;
class PointStore;

struct CodeLineSettings {
  // "Kody linii wzdłuż trasy": codes separated by commas, blanks around them ignored.
  std::string alongCodes = "KR,SK,ROW";
  // "Przerwa linii [m]": consecutive points farther apart in chainage start a new line.
  double gap = 50;
};

struct CodeLinesReport {
  int numberedLines = 0;  // from symbols of a code and digits
  int alongLines = 0;     // along the alignment
  // Points of a line's symbol or code left out, by reason.
  int withoutHeight = 0;
  int offAlignment = 0;  // no projection, or beyond the alignment's ends
  int onAxis = 0;        // offset 0.00: on neither side
  int alone = 0;         // no second point to make a line with
};

// The codes of "Kody linii wzdłuż trasy": each one trimmed of blanks, empty ones dropped.
std::vector<std::string> parseLineCodes(std::string_view text);

// The code of a symbol that is a code followed by digits ("KR" of "KR12"); empty for any other
// symbol ("KR", "KR1A", "1KR", ""). The code has no digit and no blank.
std::string_view numberedLineCode(std::string_view symbol);

// The lines of the point codes: first those of numbered symbols (in the order their symbols
// first occur), then, when `alignment` holds an axis, those along it per code (in the order
// listed), left side before right, each in increasing chainage. Symbols and codes compare
// exactly as written, capitals and small letters apart, as the cross-sections compare their
// codes. Only points with a height become vertices.
//
// A numbered symbol that only one point carries is that point's name (the program names points
// "P00012"), not a line, and is passed over without a count.
//
// Along the alignment a point continues the open line of its code and side whose last point
// lies nearest across the road, and starts a new line when that one lies more than `gap` back in
// chainage or farther across than along (a line along the road does not cross it: a ditch with
// both of its edges coded alike gives two lines, not one zigzag). Chainages and offsets compare
// in whole centimetres, as the program writes them; a point within half a centimetre of the axis
// belongs to neither side and is left out.
std::vector<TerrainLine> codeLines(const PointStore& points, Alignment* alignment,
                                   const CodeLineSettings& settings, CodeLinesReport& report);

// The report as lines for the message log.
std::vector<std::string> codeLinesLog(const CodeLinesReport& report);

}  // namespace merilon
