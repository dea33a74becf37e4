// A batch run prints no questions (it answers them itself), and a command that prints data puts
// nothing but the data on standard output.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "cli/cli_run.h"

namespace merilon {
namespace {

using testing::runCliIn;
using testing::TempFolder;
using testing::writeBytes;

const std::string kData = MERILON_TEST_DATA;

void writeSurvey(const TempFolder& dir) {
  writeBytes(dir / "pomiar.txt", "1,10,20,30\n2,11,21,31\n");
  writeBytes(dir / "p.meri",
             "@MERI_PUNKT_1.0,\r\n,\r\n10,20,30,\"A\",0,1\r\n11,21,31,\"B\",3,2\r\n");
}

TEST(CliQuestions, AreAnsweredWithoutBeingPrinted) {
  TempFolder dir;
  writeSurvey(dir);
  writeBytes(dir / "old.meri", "");
  writeBytes(dir / "old.dxf", "");
  const struct {
    std::string command, question;
  } cases[] = {
      {"import pomiar.txt -o nowy.meri --x 2 --y 3 --z 4 --symbol 1", "Zapisać punkty?"},
      {"import pomiar.txt -o old.meri --x 2 --y 3 --z 4 --symbol 1 --force", "Czy mimo to"},
      {"export-dxf p.meri -o old.dxf --points --force", "Czy mimo to zapisywać?"},
  };
  for (const auto& c : cases) {
    const auto r = runCliIn(dir, c.command);
    EXPECT_EQ(r.status, 0) << c.command << "\n" << r.err;
    EXPECT_EQ(r.err.find(c.question), std::string::npos) << c.command << "\n" << r.err;
  }
}

// Every line of standard output has the data's number of tab-separated fields.
void expectOnlyData(const std::string& out, int fields, const std::string& what) {
  std::istringstream lines(out);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), fields - 1) << what << ": " << line;
  }
  EXPECT_GT(count, 0) << what;
}

TEST(CliDataCommands, PrintOnlyTheDataOnStandardOutput) {
  TempFolder dir;
  writeSurvey(dir);
  const std::string alignment = kData + "/alignment/prosta_luk.TRS";
  const struct {
    std::string command;
    int fields;
    std::string log;  // a line that belongs on standard error
  } cases[] = {
      {"points p.meri", 6, "Liczba wczytanych punktów: 2"},
      {"station " + alignment + " 0 100", 4, ""},
      {"project " + alignment + " 5 50", 4, ""},
  };
  for (const auto& c : cases) {
    const auto r = runCliIn(dir, c.command);
    EXPECT_EQ(r.status, 0) << c.command << "\n" << r.err;
    expectOnlyData(r.out, c.fields, c.command);
    EXPECT_NE(r.err.find(c.log), std::string::npos) << c.command << "\n" << r.err;
  }
}

}  // namespace
}  // namespace merilon
