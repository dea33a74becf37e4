// Runs the built merilon-cli in a folder that is also its program folder, and keeps its exit
// status and both outputs apart.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/test_program.h"

namespace merilon::testing {

struct CliRun {
  int status = -1;
  std::string out, err;
};

inline CliRun runCliIn(const TempFolder& folder, const std::string& arguments) {
  const std::string command = "cd '" + folder.path().string() + "' && '" + MERILON_CLI +
                              "' --program-folder . " + arguments + " 2>'" +
                              (folder / "stderr.txt").string() + "'";
  CliRun r;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  r.err = readBytes(folder / "stderr.txt");
  return r;
}

}  // namespace merilon::testing
