/*
 * Parses and checks merilon-cli arguments. parseCommandArgs takes a command's option names from
 * its help entry, splitting them into flags and value options, and parseCliArgs sorts the words
 * into positional words, options and flags. checkNumberOptions then tests the numeric options,
 * using describe for the message. applyOptions copies the given options into control texts.
 */
#include "cli/cli_args.h"

#include <cmath>

#include "cli/cli_commands.h"
#include "platform/number_text.h"
#include "usage/program_help.h"

namespace merilon::cli {
namespace {

// Builds the "what it takes" part of the message from the bounds. For example least 0 with
// leastExcluded and no upper bound gives "liczba większa od 0"; infinite bounds add nothing.
std::string describe(const NumberOption& o) {
  std::string what = o.whole ? "liczba całkowita" : "liczba";
  const bool low = std::isfinite(o.least), high = std::isfinite(o.most);
  if (low && o.leastExcluded) what += " większa od " + formatGeneral(o.least);
  if (low && !o.leastExcluded) what += " od " + formatGeneral(o.least);
  if (high) what += " do " + formatGeneral(o.most);
  return what;
}

// Whole options go through parseInt32, so "2.5" or a number beyond 32 bits fails. With
// leastExcluded a value equal to least fails: least 0 refuses "0" but takes "0.1".
bool fits(const NumberOption& o, const std::string& text) {
  std::optional<double> v;
  if (!o.whole) {
    v = parseDouble(text);
  } else if (const auto whole = parseInt32(text)) {
    v = *whole;
  }
  return v && *v >= o.least && *v <= o.most && !(o.leastExcluded && *v == o.least);
}

}  // namespace

int checkNumberOptions(const CliArgs& args, std::initializer_list<NumberOption> options) {
  for (const NumberOption& o : options) {
    const auto text = args.option(o.name);
    if (text && !fits(o, *text)) return badOptionValue(o.name, *text, describe(o));
  }
  return kExitOk;
}

int parseCommandArgs(const char* command, const std::vector<std::string>& words, CliArgs& out) {
  std::set<std::string> flags, values;
  // The command must have a help entry. Help options with an empty value text become flags, the
  // rest value options, both without their leading "--".
  for (const usage::OptionHelp& o : usage::findCommand(usage::cliHelp(), command)->options) {
    if (!o.name.starts_with("--")) continue;  // -o is known to every command
    (o.value.empty() ? flags : values).insert(o.name.substr(2));
  }
  std::string error;
  if (!parseCliArgs(words, flags, values, out, error)) return cliFail(kExitUsage, error);
  return kExitOk;
}

int usageError(const char* command) {
  return cliFail(kExitUsage,
                 "użycie: merilon-cli " + usage::findCommand(usage::cliHelp(), command)->synopsis);
}

int badOptionValue(const std::string& name, const std::string& text, const std::string& what) {
  return cliFail(kExitUsage,
                 "opcja --" + name + ": niepoprawna wartość " + text + " (" + what + ")");
}

void applyOptions(const CliArgs& args,
                  std::initializer_list<std::pair<const char*, std::string*>> fields) {
  for (const auto& [name, field] : fields) {
    if (auto value = args.option(name)) *field = *value;
  }
}

bool parseCliArgs(const std::vector<std::string>& words, const std::set<std::string>& flagNames,
                  const std::set<std::string>& valueNames, CliArgs& out, std::string& error) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    // A word is an option only if something follows "--". A bare "--" and any other word starting
    // with "-", apart from -o, stays positional. A repeated value option keeps its last value; a
    // repeated flag is kept once.
    if (w.size() > 2 && w.rfind("--", 0) == 0) {
      const std::string name = w.substr(2);
      if (flagNames.count(name)) {
        out.flags.insert(name);
      } else if (valueNames.count(name)) {
        if (i + 1 >= words.size()) {
          error = "brak wartości opcji " + w;
          return false;
        }
        // The next word is taken as the value even if it begins with "--".
        out.options[name] = words[++i];
      } else {
        error = "nieznana opcja " + w;
        return false;
      }
    } else if (w == "-o") {
      if (i + 1 >= words.size()) {
        error = "brak nazwy pliku po -o";
        return false;
      }
      out.options["o"] = words[++i];
    } else {
      out.positional.push_back(w);
    }
  }
  return true;
}

}  // namespace merilon::cli
