// `merilon --version` and `merilon --help` answer on the terminal without a display.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "usage/help_text.h"

namespace {

TEST(DesktopProgram, PrintsItsVersionAndHelpWithoutADisplay) {
  namespace usage = merilon::usage;
  // Each case pairs an option with the exact text the usage library builds for the desktop
  // program, so the binary's output must match it byte for byte.
  const struct {
    const char* option;
    std::string expected;
  } cases[] = {{"--version", usage::versionText(usage::desktopHelp())},
               {"--help", usage::programHelpText(usage::desktopHelp())}};
  for (const auto& c : cases) {
    // Unsetting the display variables starts the program with no display at all. The 2>&1 folds
    // stderr into the captured text, so anything printed there must match as well.
    const std::string command =
        std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '") + MERILON_DESKTOP +
        "' " + c.option + " 2>&1";
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // pclose returns the wait status of the shell, which WIFEXITED and WEXITSTATUS decode.
    const int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.option;
    EXPECT_EQ(out, c.expected) << c.option;
  }
  EXPECT_TRUE(usage::versionText(usage::desktopHelp()).starts_with("merilon 1."));
}

}  // namespace
