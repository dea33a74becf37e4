// merilon-cli sections --from-surface and profile, run as separate processes: the files they
// write, agreement with the point method on the example survey, and refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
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
  const double xs[] = {-20, -8, -4, 0, 6, 20};
  const double zs[] = {101.0, 100.2, 99.4, 100.5, 101.3, 101.9};
  int n = 0;
  for (double y : {-10.0, 40.0, 110.0}) {
    for (int i = 0; i < 6; ++i) {
      ++n;
      std::ostringstream line;
      line << xs[i] << ',' << y << ',' << zs[i] + 0.01 * y + (n % 3) * 0.07 << ",\"" << n
           << "\",0," << n;
      lines.push_back(line.str());
    }
  }
  writeBytes(dir / "maly.meri", crlf(lines));
}

TEST(SurfaceCli, SectionsAndProfileOfASmallSurveyAsGolden) {
  TempFolder dir;
  writeSmallSurvey(dir);
  testing::CliRun r = runCliIn(dir, "sections maly.meri " + kTrs +
                                        " -o maly.TER --from-surface --step 25 --main-points "
                                        "--to 100 --at '12.5;80' --left 15 --right 15 --accuracy 0.05");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Wygenerowano teren\nZakres pikietaży: 0.00 - 100.00\nLiczba poprzeczek: 7\n");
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

// The .TER sections as chainage -> (offset, height) lists.
std::map<std::string, std::vector<std::pair<double, double>>> readTer(
    const std::filesystem::path& file) {
  std::map<std::string, std::vector<std::pair<double, double>>> sections;
  std::istringstream in(testing::readBytes(file));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  for (std::size_t l = 2; l < lines.size();) {
    const std::size_t comma = lines[l].find(',');
    const std::string chainage = lines[l].substr(0, comma);
    const int points = std::stoi(lines[l].substr(comma + 1)) / 3;
    for (int p = 0; p < points; ++p) {
      sections[chainage].emplace_back(std::stod(lines[l + 1 + 4 * p]),
                                      std::stod(lines[l + 2 + 4 * p]));
    }
    l += 1 + 4 * static_cast<std::size_t>(points);
  }
  return sections;
}

// The measured sections of the example survey: the model's sections at the same chainages give
// the measured heights at the measured offsets.
TEST(SurfaceCli, ExampleSurveyAgreesWithThePointMethodWithinTwoCentimetres) {
  TempFolder dir;
  const std::string survey = "'" + (kSource / "examples/droga_pomiar.txt").string() + "'";
  const std::string trs = "'" + (kSource / "examples/droga_trasa.TRS").string() + "'";
  ASSERT_EQ(runCliIn(dir, "import " + survey + " -o d.meri --x 2 --y 3 --z 4 --symbol 5").status,
            0);
  ASSERT_EQ(runCliIn(dir, "sections d.meri " + trs + " -o pomiar.TER").status, 0);
  const testing::CliRun r = runCliIn(
      dir, "sections d.meri " + trs + " -o model.TER --from-surface --from 10 --to 1500");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Liczba poprzeczek: 150\n"), std::string::npos) << r.out;
  const auto measured = readTer(dir / "pomiar.TER");
  const auto model = readTer(dir / "model.TER");
  ASSERT_EQ(measured.size(), 150u);
  int compared = 0;
  for (const auto& [chainage, points] : measured) {
    const auto found = model.find(chainage);
    ASSERT_NE(found, model.end()) << chainage;
    const auto& section = found->second;
    for (const auto& [offset, height] : points) {
      // Linear between the model section's points around the offset.
      std::size_t k = 1;
      while (k + 1 < section.size() && section[k].first < offset) ++k;
      const auto& [o0, z0] = section[k - 1];
      const auto& [o1, z1] = section[k];
      ASSERT_LE(o0, offset + 0.01) << chainage;
      ASSERT_GE(o1, offset - 0.01) << chainage;
      const double z = o1 > o0 ? z0 + (offset - o0) / (o1 - o0) * (z1 - z0) : z0;
      EXPECT_NEAR(z, height, 0.02) << chainage << " " << offset;
      ++compared;
    }
  }
  EXPECT_EQ(compared, 3000);
}

}  // namespace
}  // namespace merilon
