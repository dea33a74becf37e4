// The plain text of an MTEXT entity: its formatting codes removed ("\P" and "\~" as blanks,
// "{...}" groups opened, "\f...;", "\H...;" and the other codes with a value dropped, "\L" and
// the other switches dropped, "\S1^2;" as "1/2"), its "%%" codes as their characters ("%%c" ⌀,
// "%%d" °, "%%p" ±, "%%nnn" the character of that code page 1250 byte).
#pragma once

#include <string>
#include <string_view>

namespace merilon {

// `text`: the content as UTF-8, its "\U+XXXX" escapes already decoded.
std::string mtextPlainText(std::string_view text);

}  // namespace merilon
