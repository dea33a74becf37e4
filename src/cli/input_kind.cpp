#include "cli/input_kind.h"

#include <algorithm>
#include <fstream>

#include "platform/number_text.h"
#include "points/point_file.h"

namespace merilon::cli {
namespace {

// The header lines are short; a first line longer than this is no header of either kind.
constexpr std::size_t kHeadBytes = 4096;

std::string_view firstLine(std::string_view head) {
  return head.substr(0, std::min(head.find_first_of("\r\n"), head.size()));
}

// The older version wrote no header: its first line is already a point, X and Y numbers.
bool pointLine(std::string_view line) {
  const std::size_t first = line.find(',');
  if (first == std::string_view::npos) return false;
  const std::string_view rest = line.substr(first + 1);
  return parseSavedDouble(line.substr(0, first)) &&
         parseSavedDouble(rest.substr(0, std::min(rest.find(','), rest.size())));
}

}  // namespace

std::string fileHead(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::string head(kHeadBytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  return head;
}

bool startsAsKind(std::string_view head, InputKind kind) {
  const std::string_view line = firstLine(head);
  switch (kind) {
    case InputKind::PointFile:
      return line.find(kPointFileHeader) != std::string_view::npos || pointLine(line);
    case InputKind::SectionFile:
      // The first line of a .TER file is "&IBMVORDPOW","".
      return trimBlanks(line).starts_with("\"&IBMVORDPOW\"");
  }
  return false;
}

std::string wrongKindMessage(const std::string& name, InputKind kind) {
  if (kind == InputKind::PointFile) {
    return "plik " + name + " nie jest plikiem punktów Merilonu (brak nagłówka " +
           kPointFileHeader + " i nie zaczyna się od punktu X,Y)";
  }
  return "plik " + name +
         " nie jest plikiem przekrojów poprzecznych terenu .TER (brak nagłówka \"&IBMVORDPOW\")";
}

}  // namespace merilon::cli
