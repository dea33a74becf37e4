/*
 * Turns a ProgramHelp into plain terminal text, using greedy word wrapping that measures width in
 * UTF-8 characters. programHelpText lays out the name line, usage, description and options, then
 * the commands if there are any, then the extra sections. commandHelpText does the same for one
 * command, and versionText prints the name and version. Nothing is kept between calls.
 */
#include "usage/help_text.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace merilon::usage {
namespace {

// A word moves to a new line when it would end past column 79.
constexpr std::size_t kWidth = 79;
constexpr std::size_t kTextColumn = 26;  // where an option's text starts

// Characters, not bytes: the texts are UTF-8 with Polish letters.
std::size_t columns(std::string_view text) {
  std::size_t n = 0;
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so the two-byte "ó" counts
  // as one column.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

// `text` wrapped at word boundaries, every line indented by `indent`; the first line starts at
// column `at` (already written), paragraphs (separated by an empty line) kept apart.
std::string wrap(std::string_view text, std::size_t indent, std::size_t at = 0) {
  std::string out;
  std::size_t column = at;
  bool lineStart = true;
  // When the caller has already written past `indent`, nothing is padded, and the first word
  // follows directly with no space before it.
  if (column < indent) {
    out.append(indent - column, ' ');
    column = indent;
  }
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text.compare(pos, 2, "\n\n") == 0) {
      out += "\n\n" + std::string(indent, ' ');
      column = indent;
      lineStart = true;
      pos += 2;
      continue;
    }
    // Runs of spaces and single newlines collapse, so a lone newline in a text is just a word
    // break.
    if (text[pos] == ' ' || text[pos] == '\n') {
      ++pos;
      continue;
    }
    std::size_t end = text.find_first_of(" \n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(pos, end - pos);
    // The check includes the separating space: at column 75 a four-character word gives 75+1+4 =
    // 80 > 79 and goes to a new line. A word wider than a whole line still prints in full, because
    // the check is skipped at a line start.
    if (!lineStart && column + 1 + columns(word) > kWidth) {
      out += "\n" + std::string(indent, ' ');
      column = indent;
      lineStart = true;
    }
    if (!lineStart) {
      out += ' ';
      ++column;
    }
    out += word;
    column += columns(word);
    lineStart = false;
    pos = end;
  }
  return out + "\n";
}

// A synopsis wrapped between its words, an optional part ("[--x N]") kept on one line.
std::string wrapSynopsis(std::string text, std::size_t indent, std::size_t at) {
  // Spaces inside brackets become \x01, which `wrap` does not treat as a break, and are restored
  // afterwards. The depth count keeps nested brackets such as "[--a [B]]" together.
  constexpr char kJoined = '\x01';
  int depth = 0;
  for (char& c : text) {
    depth += (c == '[') - (c == ']');
    if (c == ' ' && depth > 0) c = kJoined;
  }
  std::string out = wrap(text, indent, at);
  for (char& c : out) {
    if (c == kJoined) c = ' ';
  }
  return out;
}

std::string optionLines(const std::vector<OptionHelp>& options) {
  std::string out;
  for (const OptionHelp& o : options) {
    std::string head = "  " + o.name + (o.value.empty() ? "" : " " + o.value);
    // The text shares the line only if two blanks still fit before column 26.
    if (columns(head) + 2 <= kTextColumn) {
      out += head + wrap(o.text, kTextColumn, columns(head));
    } else {
      out += head + "\n" + wrap(o.text, kTextColumn);
    }
  }
  return out;
}

}  // namespace

std::string programHelpText(const ProgramHelp& program) {
  std::string out =
      program.name + " " + std::string(programVersion()) + ": " + program.summary + "\n\nUżycie:\n";
  for (const std::string& s : program.synopses) out += "  " + wrapSynopsis(s, 6, 6);
  out += "\n" + wrap(program.description, 0);
  out += "\nOpcje:\n" + optionLines(program.options);
  if (!program.commands.empty()) {
    out += "\nPolecenia:\n";
    // The summaries start in one column, two blanks past the longest name.
    std::size_t column = 16;
    for (const CommandHelp& c : program.commands) column = std::max(column, c.name.size() + 4);
    for (const CommandHelp& c : program.commands) {
      const std::string head = "  " + c.name;
      out += head + wrap(c.summary, column, columns(head));
    }
    out += "\n" + wrap("\"" + program.name + " POLECENIE --help\" opisuje polecenie: jego " +
                           "argumenty, opcje z jednostkami i wartościami domyślnymi, przykład.",
                       0);
  }
  for (const TextSection& s : program.sections) out += "\n" + s.title + ":\n" + wrap(s.text, 2);
  return out;
}

std::string commandHelpText(const ProgramHelp& program, const CommandHelp& command) {
  // Continuation lines are indented by 4. The first line starts at column 8, the width of "Użycie:
  // " in characters.
  std::string out = "Użycie: " + wrapSynopsis(program.name + " " + command.synopsis, 4, 8) + "\n";
  out += wrap(command.description, 0);
  if (!command.options.empty()) out += "\nOpcje:\n" + optionLines(command.options);
  // The example is printed as it is, not wrapped.
  out += "\nPrzykład:\n  " + command.example + "\n";
  return out;
}

std::string versionText(const ProgramHelp& program) {
  return program.name + " " + std::string(programVersion()) + "\n";
}

}  // namespace merilon::usage
