#include "usage/man_page.h"

#include <string_view>

namespace merilon::usage {
namespace {

// Text as roff reads it: a backslash is an escape, a hyphen would become a typographic dash
// (and no longer match what is typed), a line starting with a dot or an apostrophe would be a
// request.
std::string roff(std::string_view text) {
  std::string out;
  bool lineStart = true;
  for (char c : text) {
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
    lineStart = c == '\n';
  }
  return out;
}

// Paragraphs separated by empty lines, each filled by the formatter.
std::string paragraphs(std::string_view text) {
  std::string out;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find("\n\n", pos);
    if (end == std::string_view::npos) end = text.size();
    out += ".PP\n" + roff(text.substr(pos, end - pos)) + "\n";
    pos = end + 2;
  }
  return out;
}

std::string optionItems(const std::vector<OptionHelp>& options) {
  std::string out;
  for (const OptionHelp& o : options) {
    out += ".TP\n\\fB" + roff(o.name) + "\\fR";
    if (!o.value.empty()) out += " \\fI" + roff(o.value) + "\\fR";
    out += "\n" + roff(o.text) + "\n";
  }
  return out;
}

// A synopsis filled between its words, an optional part ("[--x N]") kept on one line.
std::string synopsis(std::string_view text) {
  std::string out;
  int depth = 0;
  for (char c : roff(text)) {
    depth += (c == '[') - (c == ']');
    out += c == ' ' && depth > 0 ? std::string("\\ ") : std::string(1, c);
  }
  return out;
}

std::string upper(std::string_view ascii) {
  std::string out(ascii);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace

std::string manPage(const ProgramHelp& program) {
  const std::string version(programVersion());
  std::string out =
      ".\\\" The help of " + program.name + " as a manual page, made at build time.\n";
  out += ".TH " + roff(upper(program.name)) + " 1 \"\" \"Merilon " + version +
         "\" \"Polecenia użytkownika\"\n";
  out += ".SH NAZWA\n" + roff(program.name) + " \\- " + roff(program.summary) + "\n";
  out += ".SH SKŁADNIA\n";
  for (const std::string& s : program.synopses) out += ".PP\n" + synopsis(s) + "\n";
  out += ".SH OPIS\n" + paragraphs(program.description);
  out += ".SH OPCJE\n" + optionItems(program.options);
  if (!program.commands.empty()) {
    out += ".SH POLECENIA\n";
    for (const CommandHelp& c : program.commands) {
      out += ".SS " + roff(c.name) + "\n.PP\n" + synopsis(program.name + " " + c.synopsis) + "\n";
      out += paragraphs(c.description);
      out += optionItems(c.options);
      out += ".PP\nPrzykład:\n.PP\n.RS\n.nf\n" + roff(c.example) + "\n.fi\n.RE\n";
    }
  }
  for (const TextSection& s : program.sections) {
    out += ".SH " + roff(s.title) + "\n" + paragraphs(s.text);
  }
  const std::size_t paren = program.seeAlso.find('(');
  out += ".SH ZOBACZ TAKŻE\n.BR " + roff(program.seeAlso.substr(0, paren)) + " " +
         program.seeAlso.substr(paren) + "\n";
  return out;
}

}  // namespace merilon::usage
