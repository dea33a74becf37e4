// merilon-cli sections --from-surface and profile, run as separate processes: the files they
// write and the refusals.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <sstream>

#include "cli/cli_run.h"
#include "support/test_program.h"

namespace merilon {
namespace {

using testing::crlf;
using testing::runCliIn;
using testing::TempFolder;
using testing::writeBytes;

// MERILON_SOURCE_DIR is a macro holding the source folder, so the test data is found wherever the
// tests run.
const std::filesystem::path kSource = MERILON_SOURCE_DIR;
// Single quotes keep the path one shell word in the command line.
const std::string kTrs = "'" + (kSource / "tests/data/alignment/prosta_luk.TRS").string() + "'";

// A small survey around the first straight of prosta_luk.TRS (north from 0,0): a ditch left of
// the axis, a bank right of it.
void writeSmallSurvey(const TempFolder& dir) {
  // The header and an empty second line come first, then one line per point.
  std::vector<std::string> lines{"@MERI_PUNKT_1.0,", ","};
  // Six offsets across the axis, the same in every row, with their base heights.
  const double xs[] = {-20, -8, -4, 0.5, 6, 20};
  const double zs[] = {101.0, 100.2, 99.4, 100.5, 101.3, 101.9};
  int n = 0;
  // Rows at y -10, 40 and 110 reach past both ends of chainages 0 to 100.
  for (double y : {-10.0, 40.0, 110.0}) {
    for (int i = 0; i < 6; ++i) {
      ++n;
      std::ostringstream line;
      // x drifts by 0.002·y·i so the rows differ, and heights rise 1 cm per metre north plus 0.07
      // m times n mod 4. For example, point 8 (y 40, i 1) lies at x -7.92 with height 100.2 + 0.4
      // + 0 = 100.6.
      line << xs[i] + 0.002 * y * i << ',' << y << ',' << zs[i] + 0.01 * y + (n % 4) * 0.07 << ",\""
           << n << "\",0," << n;
      lines.push_back(line.str());
    }
  }
  writeBytes(dir / "maly.meri", crlf(lines));
}

TEST(SurfaceCli, SectionsAndProfileOfASmallSurveyAsGolden) {
  TempFolder dir;
  writeSmallSurvey(dir);
  // Sections from the surface every 25 m up to 100, plus 12.5 and 80, 15 m either side, with 5 cm
  // accuracy.
  testing::CliRun r =
      runCliIn(dir, "sections maly.meri " + kTrs +
                        " -o maly.TER --from-surface --step 25 --main-points "
                        "--to 100 --at '12.5;80' --left 15 --right 15 --accuracy 0.05");
  ASSERT_EQ(r.status, 0) << r.err;
  // Seven sections: 0, 25, 50, 75 and 100, and the two --at chainages.
  EXPECT_EQ(r.out, "Wygenerowano teren\nZakres pikietaży: 0.00 - 100.00\nLiczba poprzeczek: 7\n");
  testing::expectGolden(dir / "maly.TER", "surface_sections.TER");
  // The profile of the same survey and alignment, written as text.
  r = runCliIn(dir, "profile maly.meri " + kTrs + " -o profil.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  testing::expectGolden(dir / "profil.txt", "surface_profile.txt");
}

TEST(SurfaceCli, RefusalsWithTheirMessages) {
  TempFolder dir;
  writeSmallSurvey(dir);
  struct Case {
    std::string args;
    int status;
    const char* err;
  };
  const std::string sections = "sections maly.meri " + kTrs + " -o m.TER --from-surface ";
  const std::string profile = "profile maly.meri " + kTrs + " ";
  // Status 1 marks an option refused before any work, and 2 a run that found nothing to write.
  // 50.004 shows as 50.00, so that range is empty.
  const Case cases[] = {
      {sections + "--step 0", 1,
       "merilon-cli: opcja --step: niepoprawna wartość 0 (liczba większa od 0)\n"},
      {sections + "--step -5", 1,
       "merilon-cli: opcja --step: niepoprawna wartość -5 (liczba większa od 0)\n"},
      {sections + "--at '12;x'", 1,
       "merilon-cli: opcja --at: niepoprawna wartość 12;x (pikietaże rozdzielone średnikami; x "
       "nie jest liczbą)\n"},
      {sections + "--from 50 --to 50.004", 2,
       "merilon-cli: Pusty zakres pikietaży: 50.00 - 50.00\n"},
      {sections + "--from 300 --to 350", 2, "merilon-cli: nie wygenerowano żadnej poprzeczki\n"},
      {"sections maly.meri " + kTrs + " -o m.TER --step 5", 1,
       "merilon-cli: opcja --step dotyczy tylko przekrojów z --from-surface\n"},
      {"sections maly.meri " + kTrs + " -o m.TER --main-points", 1,
       "merilon-cli: opcja --main-points dotyczy tylko przekrojów z --from-surface\n"},
      {profile + "-o p.txt --scale 1000", 1,
       "merilon-cli: --scale i --vertical-exaggeration rysują tylko do pliku .pdf\n"},
      {profile + "-o p --vertical-exaggeration 5", 1,
       "merilon-cli: --scale i --vertical-exaggeration rysują tylko do pliku .pdf\n"},
      {profile + "-o p.pdf --scale 0", 1,
       "merilon-cli: opcja --scale: niepoprawna wartość 0 (liczba całkowita od 1 do 1000000)\n"},
      {profile + "-o p.pdf --scale 1000001", 1,
       "merilon-cli: opcja --scale: niepoprawna wartość 1000001 (liczba całkowita od 1 do "
       "1000000)\n"},
      {profile + "-o p.pdf --scale 500.5", 1,
       "merilon-cli: opcja --scale: niepoprawna wartość 500.5 (liczba całkowita od 1 do "
       "1000000)\n"},
      {profile + "-o p.pdf --vertical-exaggeration 1001", 1,
       "merilon-cli: opcja --vertical-exaggeration: niepoprawna wartość 1001 (liczba całkowita od "
       "1 do 1000)\n"},
      {profile + "-o p.pdf --vertical-exaggeration 0", 1,
       "merilon-cli: opcja --vertical-exaggeration: niepoprawna wartość 0 (liczba całkowita od 1 "
       "do 1000)\n"},
      {profile + "-o p.pdf --scale 1", 2,
       "merilon-cli: profil w skali 1:1 zająłby więcej niż 1000 stron; podaj większe N w "
       "--scale\n"},
      {profile + "-o p.txt --from 60 --to 20", 2,
       "merilon-cli: Pusty zakres pikietaży: 60.00 - 20.00\n"},
      {profile + "-o p.txt --from 300 --to 350", 2,
       "merilon-cli: Oś trasy nie przechodzi przez model terenu w pikietażach 300.00 - 350.00\n"},
  };
  for (const Case& c : cases) {
    const testing::CliRun r = runCliIn(dir, c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    // Only the end of stderr is compared, so anything printed before the message does not matter.
    EXPECT_TRUE(r.err.ends_with(c.err)) << c.args << "\n" << r.err;
  }
  // No refused run leaves an output file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "m.TER"));
  EXPECT_FALSE(std::filesystem::exists(dir / "p.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir / "p.pdf"));
}

// Runs the shell command and collects its standard output. It returns the exit code, or -1 when
// the command could not be started or did not exit normally.
int run(const std::string& cmd, std::string* out = nullptr) {
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  char buf[512];
  std::string text;
  while (std::fgets(buf, sizeof buf, p)) text += buf;
  const int raw = pclose(p);
  if (out) *out = text;
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(SurfaceCli, ProfilePdfOnAsManyPagesAsTheScaleNeedsWithSearchableTexts) {
  // command -v fails for a missing tool and the loop exits with 1, so the test is skipped rather
  // than failed.
  if (run("for t in pdfinfo pdftotext; do command -v $t || exit 1; done") != 0) {
    GTEST_SKIP() << "poppler-utils are not installed";
  }
  TempFolder dir;
  writeSmallSurvey(dir);
  struct Case {
    std::string options;
    int pages;
    std::string scaleText;
  };
  // 240 mm of axis a page: 96 m at 1:400.
  const Case cases[] = {
      {"--to 96 --scale 400", 1, "Skala 1:400, pionowa 1:40"},
      {"--to 96.01 --scale 400", 2, "Skala 1:400, pionowa 1:40"},
      {"--to 100 --scale 100 --vertical-exaggeration 4", 5, "Skala 1:100, pionowa 1:25"},
      {"--to 100", 1, "Skala 1:1000, pionowa 1:100"}};
  // 96.01 m at 1:400 is just past one page's 96 m. 100 m at 1:100 is 1000 mm of axis, five pages
  // of 240 mm. With no scale given, the profile fits one page at 1:1000 with a vertical 1:100.
  for (const Case& c : cases) {
    // Removing the old PDF means a run that writes nothing cannot pass on the previous case's
    // file.
    std::filesystem::remove(dir / "p.pdf");
    const testing::CliRun r = runCliIn(dir, "profile maly.meri " + kTrs + " -o p.pdf " + c.options);
    ASSERT_EQ(r.status, 0) << c.options << "\n" << r.err;
    const std::string pdf = "'" + (dir / "p.pdf").string() + "'";
    std::string info, text;
    ASSERT_EQ(run("pdfinfo " + pdf, &info), 0);
    // pdfinfo pads the field name with spaces to a fixed column.
    EXPECT_NE(info.find("Pages:           " + std::to_string(c.pages) + "\n"), std::string::npos)
        << c.options << "\n"
        << info;
    // -layout keeps the page's arrangement, and "-" sends the text to standard output.
    ASSERT_EQ(run("pdftotext -layout " + pdf + " -", &text), 0);
    // The last page's footer names it as N of N.
    for (const std::string& wanted :
         {std::string("Profil podłużny terenu: prosta_luk.TRS"),
          "Strona " + std::to_string(c.pages) + " z " + std::to_string(c.pages), c.scaleText,
          std::string("Poziom porównawczy"), std::string("Rzędne terenu"),
          std::string("Pikietaż")}) {
      EXPECT_NE(text.find(wanted), std::string::npos) << c.options << ": " << wanted;
    }
  }
}

}  // namespace
}  // namespace merilon
