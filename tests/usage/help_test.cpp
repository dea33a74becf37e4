// The help merilon-cli prints and the manual pages made from the same text: every command with
// what it does, its options and an example, the version, and pages that render cleanly.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "usage/help_text.h"
#include "usage/man_page.h"

namespace merilon {
namespace {

struct Outcome {
  int status = -1;
  std::string out;
};

Outcome run(const std::string& command) {
  Outcome r;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return r;
}

const std::string kCli = MERILON_CLI;

TEST(CliHelp, EachCommandSaysWhatItDoesWithEveryOptionAndAnExample) {
  const usage::ProgramHelp& help = usage::cliHelp();
  ASSERT_GE(help.commands.size(), 15u);  // every command of the program, each checked below
  for (const usage::CommandHelp& c : help.commands) {
    const Outcome r = run("'" + kCli + "' " + c.name + " --help");
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(r.out, usage::commandHelpText(help, c)) << c.name;
    EXPECT_GT(c.description.size(), 100u) << c.name;
    EXPECT_TRUE(c.example.starts_with("merilon-cli " + c.name + " ")) << c.name;
    EXPECT_NE(r.out.find("\nPrzykład:\n  " + c.example + "\n"), std::string::npos) << c.name;
    for (const usage::OptionHelp& o : c.options) {
      EXPECT_NE(r.out.find("  " + o.name + (o.value.empty() ? "" : " " + o.value)),
                std::string::npos)
          << c.name << " " << o.name;
    }
  }
}

TEST(CliHelp, ProgramHelpAndVersion) {
  Outcome r = run("'" + kCli + "' --help");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, usage::programHelpText(usage::cliHelp()));
  for (const usage::CommandHelp& c : usage::cliHelp().commands) {
    EXPECT_NE(r.out.find("\n  " + c.name + " "), std::string::npos) << c.name;
  }
  r = run("'" + kCli + "' --version");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "merilon-cli " + std::string(usage::programVersion()) + "\n");
  EXPECT_EQ(usage::programVersion(), MERILON_PROJECT_VERSION);
}

// The pages the build made are those of the help as it is now, and man shows them without a
// warning, every command and option in place.
TEST(ManPages, AreTheHelpAndRenderWithoutWarnings) {
  for (const usage::ProgramHelp* help : {&usage::cliHelp(), &usage::desktopHelp()}) {
    const std::string page = std::string(MERILON_MAN_DIR) + "/" + help->name + ".1";
    EXPECT_EQ(run("cat '" + page + "'").out, usage::manPage(*help)) << page;
    const Outcome warnings = run("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l '" + page +
                                 ".gz' 2>&1 >/dev/null");
    EXPECT_EQ(warnings.out, "") << page;
    const Outcome shown =
        run("LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l '" + page + ".gz' 2>/dev/null");
    EXPECT_EQ(shown.status, 0) << page;
    EXPECT_NE(shown.out.find(help->summary), std::string::npos) << page;
    for (const usage::OptionHelp& o : help->options) {
      EXPECT_NE(shown.out.find(o.name), std::string::npos) << page << " " << o.name;
    }
    for (const usage::CommandHelp& c : help->commands) {
      EXPECT_NE(shown.out.find(c.example), std::string::npos) << page << " " << c.name;
      for (const usage::OptionHelp& o : c.options) {
        EXPECT_NE(shown.out.find(o.name), std::string::npos) << page << " " << o.name;
      }
    }
  }
}

}  // namespace
}  // namespace merilon
