// The spot height a drawing's text stands for, if it stands for one: "123,45", "Rz=123.45",
// "rz. 123,45", "h: -0,50", "123.4m". Point numbers, names and other labels ("P12", "12",
// "Łąka 12", "%%c0.60") are no heights.
#pragma once

#include <string_view>

namespace merilon {

// True when the text, after blanks and an optional height prefix (letters, then "=", "." or ":",
// with blanks around it), is exactly one decimal number with a point or a comma and digits on
// both sides of it, signed or not, optionally followed by "m"; `height` is then that number.
bool heightFromText(std::string_view text, double& height);

}  // namespace merilon
