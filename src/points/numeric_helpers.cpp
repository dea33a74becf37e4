/*
 * Small helpers shared by the number-editing code: text parsed into numbers with NO_VALUE markers
 * for failure, decimal rounding, key filters that beep on a refused key, file-name tests, plane
 * geometry, and message boxes, on which confirmOverwrite builds.
 */
#include "points/numeric_helpers.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/cp1250.h"
#include "platform/file_kind.h"
#include "platform/number_text.h"
#include "points/no_value.h"

namespace merilon {

double parseFloatText(std::string_view s) {
  const auto v = parseDouble(s);
  // Failure gives the NO_VALUE_F marker rather than an error, so callers compare against that
  // marker.
  return v ? *v : NO_VALUE_F;
}

std::int32_t parseIntText(std::string_view s) {
  const auto v = parseInt32(s);
  return v ? *v : NO_VALUE;
}

// Under the default rounding mode, round2(0.125) scales to 12.5, which rounds to the even 12, and
// gives 0.12.
double round2(double v) { return std::nearbyint(v * 100.0) / 100.0; }

double round3(double v) { return std::nearbyint(v * 1000.0) / 1000.0; }

bool decimalKeyFilter(Platform& platform, char32_t key) {
  // A comma is the decimal point typed on a Polish keyboard; the field's text takes it as one.
  if (key == 8 || key == 9 || (key >= U'0' && key <= U'9') || key == U'.' || key == U',' ||
      key == U'-') {
    return true;
  }
  platform.beep();
  return false;
}

bool integerKeyFilter(Platform& platform, char32_t key) {
  if (key == 8 || key == 9 || (key >= U'0' && key <= U'9')) return true;
  platform.beep();
  return false;
}

bool fileExists(const std::filesystem::path& name) {
  // Looked up, never opened: opening a FIFO to see whether it is there would wait for ever.
  std::string error;
  // access with R_OK checks whether the file may be read, so a regular file without read
  // permission counts as absent.
  return fileKindOf(name, error) == FileKind::Regular && ::access(name.c_str(), R_OK) == 0;
}

std::string stripExtension(const std::string& name) {
  const auto dot = name.rfind('.');
  if (dot == std::string::npos) return name;
  const auto slash = name.find_last_of("/\\");
  // A separator after the last dot means the dot is in a folder name: "a.b/c" is returned
  // unchanged.
  if (slash != std::string::npos && slash > dot) return name;
  return name.substr(0, dot);
}

std::string upperExtension(const std::string& name) {
  // Takes the tail past the stripped name's length: "dir/f.meri" gives ".MERI", and a name without
  // an extension gives an empty string.
  return upperCase(name.substr(stripExtension(name).size()));
}

bool confirmOverwrite(Platform& platform, const std::string& fileName, MessageIcon icon) {
  // A folder or an unreadable file also counts as absent here, so no question is asked and the
  // caller goes on to write.
  if (!fileExists(fileName)) return true;
  return showMessage(platform, icon, MessageButtons::YesNo, "Zapis do pliku",
                     "Plik: " + fileName + " istnieje. Czy mimo to zapisywać?",
                     DialogResult::No) == DialogResult::Yes;
}

void polarPoint(double x0, double y0, double a, double d, double& x, double& y) {
  // Subtracting pi reverses the direction: a = 0, d = 2 gives (x0 − 2, y0).
  x = x0 + d * std::cos(a - std::numbers::pi);
  y = y0 + d * std::sin(a - std::numbers::pi);
}

double pointDistance(double x1, double y1, double x2, double y2) {
  return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

DialogResult showMessage(Platform& platform, MessageIcon icon, MessageButtons buttons,
                         const std::string& title, const std::string& text,
                         DialogResult defaultButton) {
  // A null owner: this box belongs to no window.
  return platform.showMessage({icon, buttons, title, text, defaultButton, nullptr});
}

DialogResult showMessage(Platform& platform, const Form& owner, MessageIcon icon,
                         MessageButtons buttons, const std::string& title, const std::string& text,
                         DialogResult defaultButton) {
  return platform.showMessage({icon, buttons, title, text, defaultButton, &owner});
}

}  // namespace merilon
