// merilon-cli sections --from-surface and profile, run as separate processes: the files they
// write and the refusals.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli_run.h"
#include "support/test_program.h"

namespace merilon {
namespace {

using testing::crlf;
using testing::runCliIn;
using testing::TempFolder;
using testing::writeBytes;

const std::filesystem::path kSource = MERILON_SOURCE_DIR;
const std::string kTrs = "'" + (kSource / "tests/data/alignment/prosta_luk.TRS").string() + "'";

// A small survey around the first straight of prosta_luk.TRS (north from 0,0): a ditch left of
// the axis, a bank right of it.
void writeSmallSurvey(const TempFolder& dir) {
  std::vector<std::string> lines{"@MERI_PUNKT_1.0,", ","};
  const double xs[] = {-20, -8, -4, 0.5, 6, 20};
  const double zs[] = {101.0, 100.2, 99.4, 100.5, 101.3, 101.9};
  int n = 0;
  for (double y : {-10.0, 40.0, 110.0}) {
    for (int i = 0; i < 6; ++i) {
      ++n;
      std::ostringstream line;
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
  testing::CliRun r =
      runCliIn(dir, "sections maly.meri " + kTrs +
                        " -o maly.TER --from-surface --step 25 --main-points "
                        "--to 100 --at '12.5;80' --left 15 --right 15 --accuracy 0.05");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Wygenerowano teren\nZakres pikietaży: 0.00 - 100.00\nLiczba poprzeczek: 7\n");
  testing::expectGolden(dir / "maly.TER", "surface_sections.TER");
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
      {profile + "-o p.pdf", 1,
       "merilon-cli: profil zapisuje się tylko jako plik tekstowy (.txt); rysunku profilu w PDF "
       "polecenie jeszcze nie tworzy\n"},
      {profile + "-o p.txt --from 60 --to 20", 2,
       "merilon-cli: Pusty zakres pikietaży: 60.00 - 20.00\n"},
      {profile + "-o p.txt --from 300 --to 350", 2,
       "merilon-cli: Oś trasy nie przechodzi przez model terenu w pikietażach 300.00 - 350.00\n"},
  };
  for (const Case& c : cases) {
    const testing::CliRun r = runCliIn(dir, c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_TRUE(r.err.ends_with(c.err)) << c.args << "\n" << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "m.TER"));
  EXPECT_FALSE(std::filesystem::exists(dir / "p.txt"));
}

}  // namespace
}  // namespace merilon
