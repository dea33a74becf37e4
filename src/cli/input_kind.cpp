#include "cli/input_kind.h"

#include <fstream>
#include <string_view>
#include <vector>

#include "cli/cli_commands.h"
#include "platform/number_text.h"
#include "points/point_file.h"

namespace merilon::cli {
namespace {

// The header lines are short; a first line longer than this is no header of either kind.
constexpr std::size_t kHeadBytes = 4096;

// The first `count` lines of the file (any line end), from its first kHeadBytes bytes.
std::vector<std::string> firstLines(const std::string& name, std::size_t count) {
  std::ifstream in(name, std::ios::binary);
  std::string head(kHeadBytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (lines.size() < count && start < head.size()) {
    const std::size_t end = std::min(head.find_first_of("\r\n", start), head.size());
    lines.push_back(head.substr(start, end - start));
    start = end + (head.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

// The older version wrote no header: its first line is already a point, X and Y numbers.
bool pointLine(std::string_view line) {
  const std::size_t first = line.find(',');
  if (first == std::string_view::npos) return false;
  const std::size_t second = line.find(',', first + 1);
  const std::string_view y = line.substr(
      first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
  return parseSavedDouble(line.substr(0, first)) && parseSavedDouble(y);
}

bool startsAsPointFile(const std::vector<std::string>& lines) {
  if (lines.empty()) return false;
  return lines[0].find(kPointFileHeader) != std::string::npos || pointLine(lines[0]);
}

// The first line of a .TER file is "&IBMVORDPOW","".
bool startsAsSectionFile(const std::vector<std::string>& lines) {
  return !lines.empty() && trimBlanks(lines[0]).starts_with("\"&IBMVORDPOW\"");
}

}  // namespace

int checkInputKind(const std::string& name, InputKind kind) {
  const auto lines = firstLines(name, 2);
  if (kind == InputKind::PointFile && !startsAsPointFile(lines)) {
    return cliFail(kExitInput, "plik " + name +
                                   " nie jest plikiem punktów Merilonu (brak nagłówka " +
                                   kPointFileHeader + " i nie zaczyna się od punktu X,Y)");
  }
  if (kind == InputKind::SectionFile && !startsAsSectionFile(lines)) {
    return cliFail(kExitInput, "plik " + name +
                                   " nie jest plikiem przekrojów poprzecznych terenu .TER (brak "
                                   "nagłówka \"&IBMVORDPOW\")");
  }
  return kExitOk;
}

}  // namespace merilon::cli
