// The help of both programs, written once: `--help` prints it, and the manual pages are made
// from it at build time, so that the two cannot tell different stories. Standard C++ only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace merilon::usage {

struct OptionHelp {
  std::string name;   // "--left", "-o"
  std::string value;  // what follows it ("W", "PLIK"); empty for a switch
  std::string text;   // what it does, with its unit and default
};

struct CommandHelp {
  std::string name;      // "sections"
  std::string synopsis;  // the arguments after the program's name
  std::string summary;   // one line
  std::string description;
  std::vector<OptionHelp> options;
  std::string example;  // a whole command line
};

// A titled section of text in a manual page ("KOD WYJŚCIA", "PLIKI").
struct TextSection {
  std::string title;
  std::string text;  // paragraphs separated by empty lines
};

struct ProgramHelp {
  std::string name;
  std::string summary;
  std::vector<std::string> synopses;
  std::string description;
  std::vector<OptionHelp> options;  // those of the program itself
  std::vector<CommandHelp> commands;
  std::vector<TextSection> sections;  // after the commands
  std::string seeAlso;
};

const ProgramHelp& cliHelp();
const ProgramHelp& desktopHelp();

// The version of both programs.
std::string_view programVersion();

// The command of that name; null when there is none.
const CommandHelp* findCommand(const ProgramHelp& program, std::string_view name);

}  // namespace merilon::usage
