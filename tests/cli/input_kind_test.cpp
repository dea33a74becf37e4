// A file that does not start as a point file or a .TER file does is refused where one of those
// is expected, instead of being read as made-up points or sections; an older point file without
// its header line is still a point file.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_run.h"

namespace merilon {
namespace {

using testing::runCliIn;
using testing::TempFolder;
using testing::writeBytes;

const std::filesystem::path kData = MERILON_TEST_DATA;

void writeInputs(const TempFolder& dir) {
  writeBytes(dir / "pomiar.txt", "NR,X,Y,Z,KOD\r\n1001,7501259.882,5784793.321,118.197,T\r\n");
  writeBytes(dir / "p.meri",
             "@MERI_PUNKT_1.0,\r\n,\r\n5,20,30,\"A\",0,1\r\n-5,60,31,\"B\",0,2\r\n");
  writeBytes(dir / "pusty.meri", "");
  std::filesystem::copy_file(kData / "alignment" / "prosta_luk.TRS", dir / "os.TRS");
  std::filesystem::copy_file(kData / "alignment" / "teren.TER", dir / "t.TER");
}

TEST(CliInputKind, RefusesAFileOfAnotherKind) {
  TempFolder dir;
  writeInputs(dir);
  const struct {
    std::string command, refused, kind;
  } cases[] = {
      {"points pomiar.txt", "pomiar.txt", "plikiem punktów"},
      {"points pusty.meri", "pusty.meri", "plikiem punktów"},
      {"points t.TER", "t.TER", "plikiem punktów"},
      {"export-txt pomiar.txt -o w.txt", "pomiar.txt", "plikiem punktów"},
      {"import pomiar.txt -o w.meri --append t.TER", "t.TER", "plikiem punktów"},
      {"sections pomiar.txt os.TRS -o w.TER", "pomiar.txt", "plikiem punktów"},
      {"export-dxf pomiar.txt -o w.dxf --points", "pomiar.txt", "plikiem punktów"},
      {"export-dxf p.meri -o w.dxf --sections p.meri --alignment os.TRS", "p.meri",
       "plikiem przekrojów"},
      {"render pomiar.txt -o w.png", "pomiar.txt", "plikiem punktów"},
      {"render p.meri -o w.png --sections os.TRS", "os.TRS", "plikiem przekrojów"},
      {"sections-pdf p.meri -o w.pdf", "p.meri", "plikiem przekrojów"},
      {"height pomiar.txt 1 2", "pomiar.txt", "plikiem punktów"},
  };
  for (const auto& c : cases) {
    const auto r = runCliIn(dir, c.command);
    EXPECT_EQ(r.status, 2) << c.command;
    EXPECT_NE(r.err.find("plik " + c.refused + " nie jest " + c.kind), std::string::npos)
        << c.command << "\n"
        << r.err;
    EXPECT_EQ(r.out, "") << c.command;
  }
  for (const char* output : {"w.txt", "w.meri", "w.TER", "w.dxf", "w.png", "w.pdf"}) {
    EXPECT_FALSE(std::filesystem::exists(dir / output)) << output;
  }
}

TEST(CliInputKind, TakesPointFilesWithOrWithoutTheirHeaderAndTerFiles) {
  TempFolder dir;
  writeInputs(dir);
  // The older version's point file starts with its first point.
  writeBytes(dir / "stary.meri", "5,20,30,\"A\",0,1\r\n");
  EXPECT_EQ(runCliIn(dir, "points stary.meri").out, "1\t5\t20\t30\tA\t0\n");
  EXPECT_EQ(runCliIn(dir, "points p.meri").status, 0);
  EXPECT_EQ(runCliIn(dir, "export-dxf p.meri -o w.dxf --sections t.TER --alignment os.TRS").status,
            0);
}

}  // namespace
}  // namespace merilon
