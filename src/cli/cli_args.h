// Command-line arguments of merilon-cli: positional words and "--name value" options.
#pragma once

#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace merilon::cli {

struct CliArgs {
  std::vector<std::string> positional;
  std::map<std::string, std::string> options;  // "--x 2" -> {"x", "2"}
  std::set<std::string> flags;                 // "--force" -> "force"

  bool has(const std::string& flag) const { return flags.count(flag) > 0; }
  std::optional<std::string> option(const std::string& name) const {
    auto it = options.find(name);
    if (it == options.end()) return std::nullopt;
    return it->second;
  }
};

// Puts each given option's text into its field (the text of a control); an option that was not
// given leaves its field as it is.
void applyOptions(const CliArgs& args,
                  std::initializer_list<std::pair<const char*, std::string*>> fields);

// What the text of a numeric option must be: a number (a whole one when `whole`) from `least` to
// `most`; with `leastExcluded`, above `least`.
struct NumberOption {
  const char* name;
  double least = -std::numeric_limits<double>::infinity();
  double most = std::numeric_limits<double>::infinity();
  bool whole = false;
  bool leastExcluded = false;
};

// kExitOk, or kExitUsage with a message naming the option and what it takes when one of
// `options` was given with any other text: a default in place of an unreadable number would
// make a result the user did not ask for.
int checkNumberOptions(const CliArgs& args, std::initializer_list<NumberOption> options);

// "opcja --NAME: niepoprawna wartość TEXT (WHAT)" on standard error; kExitUsage.
int badOptionValue(const std::string& name, const std::string& text, const std::string& what);

// Parses the words after the command. `flagNames` lists options without a value; `valueNames`
// those with one. False with a reason on an unknown option or a missing value.
bool parseCliArgs(const std::vector<std::string>& words, const std::set<std::string>& flagNames,
                  const std::set<std::string>& valueNames, CliArgs& out, std::string& error);

// The same for the command of that name, taking the options its help lists (so that every
// option it takes is documented): a usage error (with its message) when they do not parse.
int parseCommandArgs(const char* command, const std::vector<std::string>& words, CliArgs& out);

// "użycie: merilon-cli SYNOPSIS" of the command on standard error; kExitUsage.
int usageError(const char* command);

}  // namespace merilon::cli
