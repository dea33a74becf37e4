// A numeric option whose text is no number of its kind is a usage error naming the option, never
// a default in its place; values at the ends of an option's range are taken.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_run.h"

namespace merilon {
namespace {

using testing::runCliIn;
using testing::TempFolder;
using testing::writeBytes;

const std::filesystem::path kData = MERILON_TEST_DATA;

// The inputs every command below reads, all of the right kind.
void writeInputs(const TempFolder& dir) {
  writeBytes(dir / "pomiar.txt", "1,10,20,30\n2,11,21,31\n");
  writeBytes(dir / "p.meri",
             "@MERI_PUNKT_1.0,\r\n,\r\n5,20,30,\"A\",0,1\r\n-5,60,31,\"B\",0,2\r\n");
  std::filesystem::copy_file(kData / "alignment" / "prosta_luk.TRS", dir / "os.TRS");
  std::filesystem::copy_file(kData / "alignment" / "teren.TER", dir / "t.TER");
}

// Each prefix ends in a space so the option under test can be appended, and each writing command
// carries --force so an output left by an earlier case does not stop the run before the option is
// read.
const char* const kImport = "import pomiar.txt -o w.meri --force ";
const char* const kSections = "sections p.meri os.TRS -o w.TER --force ";
const char* const kExportDxf = "export-dxf p.meri -o w.dxf --points --force ";
const char* const kRender = "render p.meri -o w.pdf --force ";
const char* const kSectionsPdf = "sections-pdf t.TER -o w.pdf --force ";
// height writes no file, so it takes no -o and no --force.
const char* const kHeight = "height p.meri 1 2 ";

// The cases for --scale also give --corner 0,0, and those for --corner give --scale 500, so the
// only bad word on each command line is the value under test.
TEST(CliNumberOptions, UnreadableOrOutOfRangeNumbersAreUsageErrorsNamingTheOption) {
  TempFolder dir;
  writeInputs(dir);
  const struct {
    std::string command, option, value;
  } cases[] = {
      {kImport, "x", "abc"},
      {kImport, "x", "0"},
      {kImport, "y", "2.5"},
      {kImport, "z", ""},
      {kImport, "symbol", "-1"},
      {kImport, "type", "t"},
      {kSections, "from", "abc"},
      {kSections, "to", "1,5"},
      {kSections, "left", "abc"},
      {kSections, "right", "5m"},
      {kSections, "range", "abc"},
      {kSections, "accuracy", "nan"},
      {kSections, "single", "abc"},
      {kSections, "pavement1-thickness", "abc"},
      {kSections, "pavement2-thickness", "abc"},
      {kSections, "humus1-thickness", "abc"},
      {kSections, "humus2-thickness", "inf"},
      {kExportDxf, "label-height", "abc"},
      {kExportDxf, "label-height", "0"},
      {kExportDxf, "chainage-label-height", "-1"},
      {kHeight, "max-edge", "abc"},
      {kHeight, "max-edge", "-0.001"},
      {kRender, "size", "10x10"},
      {kRender, "size", "abc"},
      {kRender, "angle", "abc"},
      {kRender, "window", "1,2,3"},
      {std::string(kRender) + "--corner 0,0 ", "scale", "49.999"},
      {std::string(kRender) + "--corner 0,0 ", "scale", "abc"},
      {std::string(kRender) + "--scale 500 ", "corner", "0;0"},
      {kSectionsPdf, "vertical-exaggeration", "0.999"},
      {kSectionsPdf, "vertical-exaggeration", "1000.001"},
      {kSectionsPdf, "vertical-exaggeration", "abc"},
  };
  for (const auto& c : cases) {
    // The value is single-quoted so the shell passes it as one word even when it is empty or holds
    // ';' or ','; for example {kImport, "z", ""} runs "... --force --z ''".
    const std::string command = c.command + "--" + c.option + " '" + c.value + "'";
    const auto r = runCliIn(dir, command);
    // Exit status 1 is the usage error, and its message repeats both the option name and the
    // rejected text.
    EXPECT_EQ(r.status, 1) << command << "\n" << r.err;
    EXPECT_NE(r.err.find("opcja --" + c.option + ": niepoprawna wartość " + c.value),
              std::string::npos)
        << command << "\n"
        << r.err;
  }
}

TEST(CliNumberOptions, TakeTheEndsOfTheirRanges) {
  TempFolder dir;
  writeInputs(dir);
  // These are the values just inside the edges refused above: symbol and type 0 against -1,
  // label-height 0.001 against 0, and vertical-exaggeration 1 and 1000 against 0.999 and 1000.001.
  const std::string cases[] = {
      std::string(kImport) + "--x 2 --y 3 --z 4 --symbol 0 --type 0",
      std::string(kExportDxf) + "--label-height 0.001",
      std::string(kSectionsPdf) + "--vertical-exaggeration 1",
      std::string(kSectionsPdf) + "--vertical-exaggeration 1000",
  };
  // Each of these must run to exit 0 with the boundary value in place.
  for (const auto& command : cases) {
    const auto r = runCliIn(dir, command);
    EXPECT_EQ(r.status, 0) << command << "\n" << r.err;
  }
}

}  // namespace
}  // namespace merilon
