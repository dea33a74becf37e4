// merilon-cli: the batch front end. It drives the same windows and commands as the desktop
// program, with a platform that answers instead of a user.
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "shell/program_folder.h"
#include "usage/help_text.h"

namespace {

void print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

std::filesystem::path executableFolder(const char* argv0) {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) self = std::filesystem::absolute(argv0, ec);
  return self.parent_path();
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");  // numbers never follow it; only to prove that
  std::vector<std::string> words(argv + 1, argv + argc);
  merilon::cli::CliEnvironment env;
  env.programFolder = merilon::findProgramFolder(executableFolder(argv[0]));
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] == "--program-folder") {
      if (i + 1 >= words.size())
        return merilon::cli::cliFail(1, "brak folderu po --program-folder");
      env.programFolder = words[i + 1];
      words.erase(words.begin() + static_cast<long>(i), words.begin() + static_cast<long>(i) + 2);
      break;
    }
  }
  namespace usage = merilon::usage;
  if (words.empty() || words[0] == "--help" || words[0] == "-h") {
    print(usage::programHelpText(usage::cliHelp()));
    return words.empty() ? 1 : 0;
  }
  if (words[0] == "--version") {
    print(usage::versionText(usage::cliHelp()));
    return 0;
  }
  for (const auto& c : merilon::cli::cliCommands()) {
    if (words[0] == c.name) {
      std::vector<std::string> rest(words.begin() + 1, words.end());
      if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
        print(usage::commandHelpText(usage::cliHelp(),
                                     *usage::findCommand(usage::cliHelp(), c.name)));
        return 0;
      }
      try {
        return c.run(rest, env);
      } catch (const std::bad_alloc&) {
        return merilon::cli::cliFail(merilon::cli::kExitInput, "brak pamięci");
      } catch (const std::length_error&) {
        return merilon::cli::cliFail(merilon::cli::kExitInput, "brak pamięci");
      } catch (const std::filesystem::filesystem_error& e) {
        // A name the file system cannot take (a loop of links, a name too long) ends the
        // command with its reason, never the program with an abort.
        return merilon::cli::cliFail(
            merilon::cli::kExitInput,
            "błąd systemu plików: " + e.code().message() + " (" + e.path1().string() + ")");
      }
    }
  }
  return merilon::cli::cliFail(1, "nieznane polecenie " + words[0] + " (--help)");
}
