// The commands of merilon-cli. Each returns the exit status: 0 success; 1 usage error; 2 a
// missing or unreadable input or unusable parameters; 3 an output file exists without --force.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace merilon::cli {

class CliPlatform;
struct CliArgs;

inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 1;
inline constexpr int kExitInput = 2;
inline constexpr int kExitExists = 3;

struct CliEnvironment {
  std::filesystem::path programFolder;
};

using CliCommandFunction = int (*)(const std::vector<std::string>& words,
                                   const CliEnvironment& env);

// A command and what runs it; what it does and its options are in its help (usage/).
struct CliCommand {
  const char* name;
  CliCommandFunction run;
};

int runImport(const std::vector<std::string>& words, const CliEnvironment& env);
int runPoints(const std::vector<std::string>& words, const CliEnvironment& env);
int runExportTxt(const std::vector<std::string>& words, const CliEnvironment& env);
int runStation(const std::vector<std::string>& words, const CliEnvironment& env);
int runProject(const std::vector<std::string>& words, const CliEnvironment& env);
int runSections(const std::vector<std::string>& words, const CliEnvironment& env);
int runExportDxf(const std::vector<std::string>& words, const CliEnvironment& env);
int runDxf2Txt(const std::vector<std::string>& words, const CliEnvironment& env);
int runRaw2Txt(const std::vector<std::string>& words, const CliEnvironment& env);
int runLandXml2Txt(const std::vector<std::string>& words, const CliEnvironment& env);
int runRender(const std::vector<std::string>& words, const CliEnvironment& env);
int runSectionsPdf(const std::vector<std::string>& words, const CliEnvironment& env);
int runGrid(const std::vector<std::string>& words, const CliEnvironment& env);
int runContours(const std::vector<std::string>& words, const CliEnvironment& env);
int runHeight(const std::vector<std::string>& words, const CliEnvironment& env);
int runProfile(const std::vector<std::string>& words, const CliEnvironment& env);
int runExportLandXml(const std::vector<std::string>& words, const CliEnvironment& env);
// sections with --from-surface: the sections of the terrain model.
int runSurfaceSections(const CliArgs& args, const CliEnvironment& env);

// Every command.
const std::vector<CliCommand>& cliCommands();

// Prints "merilon-cli: TEXT" to standard error and returns the status.
int cliFail(int status, const std::string& text);

}  // namespace merilon::cli
