// merilon-cli raw2txt: an instrument's file read as "Wczytaj dane z instrumentu" reads it and
// written as "Zapisz dane txt" writes the preview (CR LF, code page 1250).
#include <gtest/gtest.h>

#include "cli/cli_run.h"
#include "support/test_program.h"

namespace merilon {
namespace {

using testing::CliRun;
using testing::runCliIn;
using testing::TempFolder;
using testing::writeBytes;

std::string f(const std::string& text) { return text + std::string(16 - text.size(), ' '); }
std::string n(const std::string& text) { return std::string(16 - text.size(), ' ') + text; }
std::string q(const std::filesystem::path& p) { return "'" + p.string() + "' "; }

TEST(CliRaw2Txt, WritesThePointsOfAnInstrumentFile) {
  TempFolder folder;
  // A point named in code page 1250 ("Łódź"), a station and one sighting from it.
  writeBytes(folder / "pomiar.raw",
             "00NMSDR33 V04-04.02     01-Jan-20 10:00 111121\r\n"
             "08KI" +
                 n("\xA3\xF3"
                   "d\x9F") +
                 f("100") + f("200") + f("10") + "\r\n" + "02KI" + n("ST") + f("100") + f("200") +
                 f("10") + f("1.5") + "\r\n" + "03NM" + f("1.5") + "\r\n" + "09F1" + n("ST") +
                 n("P1") + f("10") + f("90") + f("90") + "\r\n");
  const auto out = folder / "pomiar.txt";
  CliRun r = runCliIn(folder, "raw2txt " + q(folder / "pomiar.raw") + "-o " + q(out));
  ASSERT_EQ(r.status, 0) << r.err;
  testing::expectGolden(out, "instrument_text.txt");
  EXPECT_NE(r.out.find("Stanowiska: 1, punkty odczytane: 1, punkty obliczone: 1"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(runCliIn(folder, "raw2txt " + q(folder / "pomiar.raw") + "-o " + q(out)).status, 3);

  writeBytes(folder / "inny.gsi", "x,y,z\r\n");
  r = runCliIn(folder, "raw2txt " + q(folder / "inny.gsi") + "-o " + q(folder / "inny.txt"));
  EXPECT_EQ(r.status, 2);
  EXPECT_FALSE(std::filesystem::exists(folder / "inny.txt"));
}

}  // namespace
}  // namespace merilon
