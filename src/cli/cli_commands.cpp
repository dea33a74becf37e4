/*
 * Maps each merilon-cli command name to the function that runs it, in a table built once on the
 * first call and then shared. cliFail prints an error and hands back the status it was given, so a
 * command can report a failure and return in one statement.
 */
#include "cli/cli_commands.h"

#include <cstdio>

namespace merilon::cli {

const std::vector<CliCommand>& cliCommands() {
  static const std::vector<CliCommand> commands = {
      {"import", &runImport},        {"points", &runPoints},
      {"export-txt", &runExportTxt}, {"station", &runStation},
      {"project", &runProject},      {"sections", &runSections},
      {"export-dxf", &runExportDxf}, {"dxf2txt", &runDxf2Txt},
      {"render", &runRender},        {"sections-pdf", &runSectionsPdf},
      {"raw2txt", &runRaw2Txt},      {"landxml2txt", &runLandXml2Txt},      {"height", &runHeight},
      {"grid", &runGrid},            {"contours", &runContours},
      {"profile", &runProfile},      {"export-landxml", &runExportLandXml},
  };
  return commands;
}

int cliFail(int status, const std::string& text) {
  std::fprintf(stderr, "merilon-cli: %s\n", text.c_str());
  return status;
}

}  // namespace merilon::cli
