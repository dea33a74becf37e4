// Every file merilon-cli writes survives a kill half-way and a full disk, outputs that are no
// regular files are refused before anything is opened, and a changed output name is said.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include "support/hostile_files.h"
#include "support/test_program.h"

namespace merilon {
namespace {

using testing::Fault;
using testing::folderNames;
using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

const std::filesystem::path kExamples = std::filesystem::path(MERILON_SOURCE_DIR) / "examples";

struct CliRun {
  // This holds the wait status undecoded so a killed run can be told apart; exited() decodes it,
  // and killedByTheLimit reads it directly.
  int status = -1;  // the raw wait status
  std::string out, err;
  bool exited(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
};

// Reading stops at end of file or on the first error, and the descriptor is closed either way.
std::string readAll(int fd) {
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
    text.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  return text;
}

// merilon-cli run in `dir` (its program folder too), its files limited as runWithFileSizeLimit
// does; a run that hangs is ended after 30 s.
CliRun runCli(const TempFolder& dir, const std::vector<std::string>& words,
              std::uintmax_t limit = RLIM_INFINITY, Fault fault = Fault::DiskFull) {
  // execv takes argv[0] as the program path, so the program comes first, followed by
  // --program-folder set to dir.
  std::vector<std::string> all = {MERILON_CLI, "--program-folder", dir.path().string()};
  all.insert(all.end(), words.begin(), words.end());
  int out[2], err[2];
  // If a pipe cannot be made, the default CliRun comes back with status -1, so exited() is false
  // for any code.
  if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
  CliRun r;
  // The lambda moves the pipes' write ends onto standard output and standard error, then execs; it
  // returns 126 when chdir fails and 127 only when execv returns.
  r.status = testing::runWithFileSizeLimit(limit, fault, [&] {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    if (::chdir(dir.path().c_str()) != 0) return 126;
    std::vector<char*> argv;
    for (auto& w : all) argv.push_back(w.data());
    argv.push_back(nullptr);
    ::alarm(30);
    ::execv(argv[0], argv.data());
    return 127;
  });
  ::close(out[1]);
  ::close(err[1]);
  // The write ends are closed here first; otherwise this process would still hold them open and
  // readAll would never see end of file.
  r.out = readAll(out[0]);
  r.err = readAll(err[0]);
  return r;
}

// The survey of the example road as a point file, and its sections.
void prepareInputs(const TempFolder& dir) {
  // Columns 2, 3 and 4 of the survey become x, y and z and column 5 the symbol; in.TER is then cut
  // from in.meri along the example alignment.
  ASSERT_TRUE(runCli(dir, {"import", (kExamples / "droga_pomiar.txt").string(), "-o", "in.meri",
                           "--x", "2", "--y", "3", "--z", "4", "--symbol", "5"})
                  .exited(0));
  ASSERT_TRUE(
      runCli(dir, {"sections", "in.meri", (kExamples / "droga_trasa.TRS").string(), "-o", "in.TER"})
          .exited(0));
}

TEST(CliOutputs, EveryWriterSurvivesAKillHalfWayAndAFullDisk) {
  TempFolder dir;
  prepareInputs(dir);
  const std::string survey = (kExamples / "droga_pomiar.txt").string();
  const struct {
    std::vector<std::string> words;
    const char* output;  // in the folder out/
  } cases[] = {
      {{"import", survey, "--x", "2", "--y", "3", "--z", "4", "--symbol", "5"}, "wynik.meri"},
      {{"export-txt", "in.meri"}, "wynik.txt"},
      {{"sections", "in.meri", (kExamples / "droga_trasa.TRS").string()}, "wynik.TER"},
      {{"export-dxf", "in.meri", "--points", "--symbols", "--heights"}, "wynik.dxf"},
      {{"dxf2txt", (kExamples / "droga_mapa.dxf").string()}, "mapa.txt"},
      {{"render", "in.meri", "--layers", "points,numbers"}, "rysunek.png"},
      {{"render", "in.meri", "--layers", "points,numbers"}, "rysunek.pdf"},
      {{"sections-pdf", "in.TER"}, "przekroje.pdf"},
  };
  // Outputs go into their own folder so folderNames can show that no other file is left behind
  // beside the output.
  std::filesystem::create_directory(dir / "out");
  for (const auto& c : cases) {
    std::vector<std::string> words = c.words;
    const std::string out = "out/" + std::string(c.output);
    words.insert(words.end(), {"-o", out, "--force"});
    ASSERT_TRUE(runCli(dir, words).exited(0)) << out;
    const auto size = std::filesystem::file_size(dir / out);
    // The full output must exceed 4096 bytes, so the size / 2 limit cuts the write after more than
    // one 4096-byte block.
    ASSERT_GT(size, 4096u) << out;
    for (const Fault fault : {Fault::Killed, Fault::DiskFull}) {
      const char* what = fault == Fault::Killed ? "killed" : "disk full";
      writeBytes(dir / out, "old");
      const CliRun r = runCli(dir, words, size / 2, fault);
      if (fault == Fault::Killed) {
        EXPECT_TRUE(testing::killedByTheLimit(r.status)) << out << " " << r.status << r.err;
      } else {
        // With a full disk the run must end with status 2, print no "Zapisano" success line, and
        // report "File too large" on standard error.
        EXPECT_TRUE(r.exited(2)) << out << " " << r.status << r.err;
        EXPECT_EQ(r.out.find("Zapisano"), std::string::npos) << out;
        EXPECT_NE(r.err.find("File too large"), std::string::npos) << out << r.err;
      }
      EXPECT_EQ(readBytes(dir / out), "old") << out << ", " << what;
      // Exactly the output's own name must remain in out/, so no partial or temporary file
      // survives either fault.
      EXPECT_EQ(folderNames(dir / "out"), std::vector<std::string>{c.output})
          << out << ", " << what;
    }
    // Removing the output keeps out/ empty, so the next case's folderNames check sees only its own
    // file.
    std::filesystem::remove(dir / out);
  }
}

// A loop of links or a name too long is a message too, never an abort of the program.
TEST(CliOutputs, AnOutputThatIsNoRegularFileIsRefusedAndLeftAsItWas) {
  TempFolder dir;
  prepareInputs(dir);
  std::filesystem::create_directory(dir / "out");
  for (const testing::Hostile kind : testing::kEveryHostile) {
    const auto name = testing::makeHostile(dir / "out", kind);
    // The entry is described before any run, so each refusal can be checked to leave it exactly as
    // it was.
    const std::string before = testing::describeEntry(name);
    const auto names = folderNames(dir / "out");
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"export-txt", "in.meri"},
          {"render", "in.meri"},
          {"sections-pdf", "in.TER"}}) {
      // The refusal must be the same with and without --force.
      for (const bool force : {false, true}) {
        std::vector<std::string> words = command;
        words.insert(words.end(), {"-o", name.string()});
        if (force) words.push_back("--force");
        const CliRun r = runCli(dir, words);
        const std::string what = command[0] + " " + testing::hostileName(kind);
        EXPECT_TRUE(r.exited(2)) << what << " " << r.status << r.err;
        EXPECT_NE(r.err.find("merilon-cli: nie można zapisać pliku"), std::string::npos)
            << what << r.err;
        EXPECT_EQ(testing::describeEntry(name), before) << what;
        EXPECT_EQ(folderNames(dir / "out"), names) << what;
      }
    }
  }
}

TEST(CliOutputs, AChangedOutputNameIsSaidAndAFolderRefused) {
  TempFolder dir;
  prepareInputs(dir);
  std::filesystem::create_directory(dir / "sub");
  const std::string survey = (kExamples / "droga_pomiar.txt").string();
  const struct {
    std::vector<std::string> words;
    const char* given;
    const char* written;  // null: refused
  } cases[] = {
      {{"import", survey, "--x", "2", "--y", "3"}, "wynik.txt", "wynik.meri"},
      {{"import", survey, "--x", "2", "--y", "3"}, "wynik2.meri", "wynik2.meri"},
      {{"import", survey, "--x", "2", "--y", "3"}, "sub", nullptr},
      {{"export-txt", "in.meri"}, "lista", "lista.txt"},
      {{"export-txt", "in.meri"}, "sub", nullptr},
      {{"sections", "in.meri", (kExamples / "droga_trasa.TRS").string()}, "p.ter", "p.TER"},
      {{"export-dxf", "in.meri", "--points"}, "mapa.DXF", "mapa.dxf"},
      {{"dxf2txt", (kExamples / "droga_mapa.dxf").string()}, "m.txt", "m.txt"},
  };
  // An output name is corrected to the writer's own extension: wynik.txt becomes wynik.meri, lista
  // gets .txt, p.ter becomes p.TER and mapa.DXF becomes mapa.dxf; a folder name is refused.
  for (const auto& c : cases) {
    std::vector<std::string> words = c.words;
    words.insert(words.end(), {"-o", c.given});
    // The folder listing is taken before the run so a refused case can be shown to have created
    // nothing.
    const auto names = folderNames(dir.path());
    const CliRun r = runCli(dir, words);
    if (!c.written) {
      EXPECT_TRUE(r.exited(2)) << c.given << r.err;
      EXPECT_NE(r.err.find("nie jest zwykłym plikiem, lecz folderem"), std::string::npos) << r.err;
      EXPECT_EQ(folderNames(dir.path()), names) << c.given;
      continue;
    }
    EXPECT_TRUE(r.exited(0)) << c.given << r.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / c.written)) << c.written;
    const std::string notice =
        std::string("merilon-cli: zapis do pliku ") + c.written + " (nie " + c.given + ")";
    // The notice must appear exactly when the written name differs from the given one, for example
    // for p.ter, but not for m.txt or wynik2.meri.
    EXPECT_EQ(r.err.find(notice) != std::string::npos, std::string(c.given) != c.written)
        << c.given << ": " << r.err;
  }
}

}  // namespace
}  // namespace merilon
