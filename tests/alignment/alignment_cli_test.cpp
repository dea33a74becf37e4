// merilon-cli station and project on a small alignment: a straight north, a quarter circle of
// radius 100 turning right, and a straight east.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "support/test_program.h"

namespace {

// Outcome of one merilon-cli run: its exit status, which stays -1 when the pipe could not be
// opened or the program did not exit normally, and everything it wrote to standard output.
struct CliRun {
  int status = -1;
  std::string out;
};

// Runs merilon-cli through the shell with the arguments pasted unquoted, so names with spaces need
// their own shell quotes, as the LandXML tests give them.
CliRun runCli(const std::string& arguments) {
  CliRun run;
  // Standard error is thrown away here, so out holds only the command's result; the test that
  // reads messages redirects the other way.
  const std::string command = std::string(MERILON_CLI) + " " + arguments + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  std::size_t n;
  // Reads until fread returns 0 at the end of the pipe; each chunk is appended with its true
  // length, so a short final read is kept.
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    run.out.append(buffer.data(), n);
  const int raw = pclose(pipe);
  // pclose returns a wait status, not the exit code; WEXITSTATUS is read only when the process
  // exited normally.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

// The alignment described by the file's header comment; its end lies at chainage 100 + 50π + 100 =
// 357.0796327.
const std::string kAlignment = std::string(MERILON_TEST_DATA) + "/alignment/prosta_luk.TRS";

TEST(AlignmentCli, StationPrintsOneLinePerChainageInTheOrderGiven) {
  // Each line is chainage, x, y and azimuth in radians, printed in the order the chainages were
  // given, not sorted. At 178.5398163, half the arc past chainage 100, the point is (100 − 100 cos
  // 45°, 100 + 100 sin 45°) = (29.289322, 170.710678), heading π/4.
  const auto run = runCli("station " + kAlignment + " 178.5398163 357.0796327 0 50");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "178.539816\t29.289322\t170.710678\t0.785398\n"   // the middle of the arc
            "357.079633\t200.000000\t200.000000\t1.570796\n"  // the end
            "0.000000\t0.000000\t0.000000\t0.000000\n"        // the start
            "50.000000\t0.000000\t50.000000\t0.000000\n");
}

// Off the alignment there is nothing to print: the command says where the alignment ends and
// fails. A foot within the projection's 0.0001 of an end is on the alignment.
TEST(AlignmentCli, StationAndProjectOffTheAlignmentSaySoAndFail) {
  // Status 2 and a message for points off the alignment; status 0 and an empty message for feet
  // within tolerance. (5, 0) projects onto the start and (200, 190) onto the end, while (200.001,
  // 190) lands 0.001 past the end and (0, −0.001) 0.001 before the start.
  const struct {
    std::string arguments;
    int status;
    std::string message;
  } cases[] = {
      {"station " + kAlignment + " 50 -10", 2, "pikietaż -10 leży poza trasą"},
      {"station " + kAlignment + " -0.0000001", 2, "pikietaż -0.0000001 leży poza trasą"},
      {"station " + kAlignment + " 357.0796328", 2, "pikietaże od 0 do 357.0796327"},
      {"station " + kAlignment + " 400", 2, "pikietaż 400 leży poza trasą"},
      {"project " + kAlignment + " 0 -0.001", 2, "wypada w pikietażu -0.000"},
      {"project " + kAlignment + " 200.001 190", 2, "poza trasą (pikietaże od 0 do 357.0796327)"},
      {"project " + kAlignment + " 5 0", 0, ""},
      {"project " + kAlignment + " 200 190", 0, ""},
  };
  for (const auto& c : cases) {
    // Redirections apply left to right: 2>&1 first points standard error at the pipe, then
    // >/dev/null moves only standard output away, so the pipe carries just the messages.
    const std::string command = std::string(MERILON_CLI) + " " + c.arguments + " 2>&1 >/dev/null";
    std::string err;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) err.append(buffer, n);
    const int raw = pclose(pipe);
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, c.status) << c.arguments << "\n" << err;
    // find of an empty message returns 0, so for the successful cases only the status is really
    // checked.
    EXPECT_NE(err.find(c.message), std::string::npos) << c.arguments << "\n" << err;
    if (c.status != 0) {
      // A failing command must print no partial result on standard output either.
      EXPECT_EQ(runCli(c.arguments).out, "") << c.arguments;
    }
  }
}

TEST(AlignmentCli, ProjectPrintsChainageOffsetAndFoot) {
  auto run = runCli("project " + kAlignment + " 150 250");
  EXPECT_EQ(run.status, 0);
  // 50 left of the last straight; the iteration stops within 0.0001 of the foot.
  EXPECT_EQ(run.out, "307.079539\t-50.000000\t149.999906\t200.000000\n");
  // An x of 1e300 cannot be projected within the range of doubles; the command fails with status 2
  // instead of printing figures.
  run = runCli("project " + kAlignment + " 1e300 250");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
}

TEST(AlignmentCli, RefusesMissingFilesAndBadNumbers) {
  // Status 2 for a file that cannot be read; status 1 for arguments that do not parse: a decimal
  // comma, a projected point given one coordinate, no arguments at all.
  EXPECT_EQ(runCli("station /nonexistent/OS.TRS 10").status, 2);
  EXPECT_EQ(runCli("station " + kAlignment + " 1,5").status, 1);
  EXPECT_EQ(runCli("project " + kAlignment + " 1").status, 1);
  EXPECT_EQ(runCli("station").status, 1);
}

// The survey along the test axis as a point file.
int importSurvey(const merilon::testing::TempFolder& folder, const std::string& points) {
  // Converts the survey text into a .meri point file, keeping the program's settings in the
  // temporary folder, and returns the exit status.
  return runCli("import " + std::string(MERILON_TEST_DATA) + "/alignment/pomiar_trasa.txt -o " +
                points + " --program-folder " + folder.path().string())
      .status;
}

TEST(AlignmentCli, SectionsFromAPointFileWithTheGivenFields) {
  merilon::testing::TempFolder folder;
  const std::string points = (folder / "pomiar.meri").string();
  ASSERT_EQ(importSurvey(folder, points), 0);
  // The output is named teren.txt, yet the file compared is teren.TER: the command gives the
  // sections file that extension.
  const std::string common = "sections " + points + " " + kAlignment + " --program-folder " +
                             folder.path().string() + " -o " + (folder / "teren.txt").string();
  auto run = runCli(common +
                    " --pavement2 X --pavement2-thickness 0.25 --humus1 K "
                    "--boundary-codes --range 3");
  EXPECT_EQ(run.status, 0);
  // The summary goes to standard output: a success line, the chainage range covered and the count
  // of sections.
  EXPECT_EQ(run.out, "Wygenerowano teren\nZakres pikietaży: 20.00 - 81.00\nLiczba poprzeczek: 3\n");
  merilon::testing::expectGolden(folder / "teren.TER", "../alignment/sekcje_cli.TER");

  // The file exists now: only --force replaces it; a reversed range writes nothing.
  EXPECT_EQ(runCli(common).status, 3);
  // --from 100 --to 50 is a reversed range: status 2, and the golden check that follows shows the
  // first run's file was left as it was.
  EXPECT_EQ(runCli(common + " --force --from 100 --to 50").status, 2);
  merilon::testing::expectGolden(folder / "teren.TER", "../alignment/sekcje_cli.TER");
  // A missing alignment file fails with status 2.
  EXPECT_EQ(runCli("sections " + points + " /nonexistent.TRS -o x.TER").status, 2);
}

}  // namespace

namespace {

// The same axis as a LandXML file, after a ramp that comes first in the file.
const std::string kLandXml = std::string(MERILON_TEST_DATA) + "/alignment/prosta_luk.xml";

TEST(AlignmentCli, LandXmlAlignmentsAreChosenByName) {
  // The alignment name holds spaces, hence the shell quotes; the figures equal those read from the
  // .TRS file because both files describe the same axis.
  auto run =
      runCli("station " + kLandXml + " --alignment-name 'Prosta i łuk' 178.5398163 357.0796327");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "178.539816\t29.289322\t170.710678\t0.785398\n"
            "357.079633\t200.000000\t200.000000\t1.570796\n");
  run = runCli("station " + kLandXml + " --alignment-name Łącznica 20");
  EXPECT_EQ(run.out, "20.000000\t10.000000\t0.000000\t1.570796\n");
  run = runCli("project --alignment-name 'Prosta i łuk' " + kLandXml + " 150 250");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "307.079539\t-50.000000\t149.999906\t200.000000\n");
  // The file holds two alignments, so without --alignment-name the choice is ambiguous: status 1,
  // like a bad argument. An unknown name gives status 2, and --alignment-name with a .TRS file
  // gives status 1.
  EXPECT_EQ(runCli("station " + kLandXml + " 20").status, 1);  // which of the two?
  EXPECT_EQ(runCli("station " + kLandXml + " --alignment-name Brak 20").status, 2);
  EXPECT_EQ(runCli("station " + kAlignment + " --alignment-name Oś 20").status, 1);
}

// A file in its own code page gives the names it declares, so that --alignment-name finds
// them; geometry that overflows is refused instead of printing figures that are no numbers.
TEST(AlignmentCli, LandXmlInItsDeclaredEncodingAndOverflowingGeometry) {
  merilon::testing::TempFolder folder;
  // Writes a one-alignment LandXML file declaring the given encoding; the alignment's name goes in
  // as raw bytes, so it reads as intended only through that code page.
  const auto file = [&](const std::string& name, const std::string& encoding,
                        const std::string& element) {
    merilon::testing::writeBytes(
        folder / name, "<?xml version=\"1.0\" encoding=\"" + encoding +
                           "\"?>\n<LandXML><Alignments>\n<Alignment name=\"\xA3\xF3\x64\x9F\">"
                           "<CoordGeom>\n" +
                           element + "\n</CoordGeom></Alignment></Alignments></LandXML>\n");
    return (folder / name).string();
  };
  const std::string line = "<Line><Start>0 0</Start><End>100 0</End></Line>";
  // Status 0 here means --alignment-name matched the name as decoded through the declared
  // encoding.
  auto run =
      runCli("station " + file("os.xml", "windows-1250", line) + " --alignment-name Łódź 20");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "20.000000\t0.000000\t20.000000\t0.000000\n");
  // A radius of 1e308 makes the element's geometry overflow: the read fails with status 2 and
  // nothing reaches standard output.
  run = runCli("station " +
               file("luk.xml", "windows-1250",
                    "<Curve rot=\"cw\" radius=\"1e308\" length=\"10\"><Start>0 0</Start>"
                    "<End>10 0</End></Curve>") +
               " 5");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
}

TEST(AlignmentCli, SectionsAlongALandXmlAlignmentMatchThoseAlongTheTrsFile) {
  merilon::testing::TempFolder folder;
  const std::string points = (folder / "pomiar.meri").string();
  ASSERT_EQ(importSurvey(folder, points), 0);
  auto run = runCli("sections " + points + " " + kLandXml + " --alignment-name 'Prosta i łuk'" +
                    " --program-folder " + folder.path().string() + " -o " +
                    (folder / "teren.txt").string() +
                    " --pavement2 X --pavement2-thickness 0.25 --humus1 K "
                    "--boundary-codes --range 3");
  EXPECT_EQ(run.status, 0);
  merilon::testing::expectGolden(folder / "teren.TER", "../alignment/sekcje_cli.TER");
}

}  // namespace
