// The pair reader under every DXF reader: line ends of every kind, trimming, line numbers for
// messages, one pair of push-back, lines longer than a read block, and hostile input.
#include "dxf/dxf_pair_reader.h"

#include <gtest/gtest.h>

#include "support/test_program.h"

namespace merilon {
namespace {

std::vector<std::string> pairsOf(DxfPairReader& r) {
  std::vector<std::string> out;
  DxfPair p;
  while (r.next(p))
    out.push_back(std::to_string(p.code) + "=" + std::string(p.value) + "@" +
                  std::to_string(p.line));
  return out;
}

TEST(DxfPairReader, LineEndsBlanksAndLineNumbers) {
  const std::vector<std::string> expected = {"0=SECTION@1", "2=ENTITIES@3", "10=1.5@5", "1=@7",
                                             "0=EOF@9"};
  for (const char* eol : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(::testing::PrintToString(eol));
    const std::string e = eol;
    // Blanks and tabs around codes and values, an empty value, no line end after the last line.
    const std::string text = "  0" + e + "SECTION" + e + "\t2 " + e + " ENTITIES\t" + e + " 10" +
                             e + "1.5  " + e + "1" + e + e + "0" + e + "EOF";
    DxfPairReader r;
    r.openBytes(text);
    EXPECT_EQ(pairsOf(r), expected);
    EXPECT_EQ(r.status(), DxfPairReader::Status::End);
    EXPECT_EQ(r.position(), text.size());
  }
  // An empty line where a code is due is passed over; LF CR is two line ends.
  DxfPairReader r;
  r.openBytes("0\nA\n\n8\nB\n\r0\nC");
  EXPECT_EQ(pairsOf(r), (std::vector<std::string>{"0=A@1", "8=B@4", "0=C@7"}));
}

TEST(DxfPairReader, PushBackBadCodesAndBinary) {
  DxfPairReader r;
  r.openBytes("0\nPOINT\n10\n1\nX\n2\n");
  DxfPair p;
  ASSERT_TRUE(r.next(p));
  r.pushBack();
  ASSERT_TRUE(r.next(p));
  EXPECT_EQ(p.value, "POINT");
  ASSERT_TRUE(r.next(p));
  EXPECT_EQ(p.code, 10);
  EXPECT_FALSE(r.next(p));
  EXPECT_EQ(r.status(), DxfPairReader::Status::BadCode);
  EXPECT_EQ(r.errorLine(), 5u);
  EXPECT_FALSE(r.next(p));  // stays stopped

  for (const char* bad : {"1.5\nA\n", "+\nA\n", "10x\nA\n", "99999999999\nA\n"}) {
    r.openBytes(bad);
    EXPECT_FALSE(r.next(p)) << bad;
    EXPECT_EQ(r.status(), DxfPairReader::Status::BadCode) << bad;
  }
  // A code without its value at the end is the end, not a pair.
  r.openBytes("0\nEOF\n0");
  EXPECT_EQ(pairsOf(r).size(), 1u);
  EXPECT_EQ(r.status(), DxfPairReader::Status::End);

  r.openBytes(std::string("AutoCAD Binary DXF\r\n\x1a\0", 22));
  EXPECT_TRUE(r.isBinary());
  r.openBytes("0\nSECTION\n");
  EXPECT_FALSE(r.isBinary());
}

TEST(DxfPairReader, FileInBlocksGivesThePairsOfTheBytes) {
  testing::TempFolder folder;
  // The longest value there may be across the end of the first read block, and CR LF split
  // across block ends at every offset nearby.
  std::string text = "0\r\nTEXT\r\n";
  for (int k = 0; k < 250000; ++k) text += " 10\r\n" + std::to_string(k) + ".25\r\n";
  text += "1\r\n" + std::string(DxfPairReader::kLongestLine, 'x') + "\r\n";
  for (int k = 0; k < 200000; ++k) text += " 10\r\n" + std::to_string(k) + ".25\r\n";
  text += "0\r\nEOF\r\n";
  testing::writeBytes(folder / "big.dxf", text);
  DxfPairReader fromFile, fromBytes;
  std::string error;
  ASSERT_TRUE(fromFile.open(folder / "big.dxf", error));
  EXPECT_EQ(fromFile.size(), text.size());
  fromBytes.openBytes(text);
  DxfPair a, b;
  std::size_t n = 0;
  while (fromBytes.next(b)) {
    ASSERT_TRUE(fromFile.next(a)) << n;
    ASSERT_EQ(a.code, b.code);
    ASSERT_EQ(a.value, b.value);
    ASSERT_EQ(a.line, b.line);
    ++n;
  }
  EXPECT_FALSE(fromFile.next(a));
  EXPECT_EQ(n, 450003u);
  EXPECT_EQ(fromFile.position(), text.size());
  EXPECT_FALSE(fromFile.open(folder / "missing.dxf", error));
  EXPECT_FALSE(error.empty());
}

// A line longer than any value ends the reading there, naming the line, instead of growing the
// buffer for as long as the file goes on without a line end.
TEST(DxfPairReader, ALineLongerThanAnyValueEndsTheReading) {
  const std::size_t longest = DxfPairReader::kLongestLine;
  const struct {
    std::string bytes;
    std::size_t pairs;
    DxfPairReader::Status status;
    std::size_t errorLine;
  } cases[] = {
      {"0\nTEXT\n1\n" + std::string(longest, 'x') + "\n0\nEOF\n", 3, DxfPairReader::Status::End, 0},
      {"0\nTEXT\n1\n" + std::string(longest + 1, 'x') + "\n0\nEOF\n", 1,
       DxfPairReader::Status::LongLine, 4},
      {"0\nTEXT\n" + std::string(longest + 1, ' ') + "1\nA\n", 1, DxfPairReader::Status::LongLine,
       3},
      {"0\nTEXT\n1\n" + std::string(longest + 1, 'x'), 1, DxfPairReader::Status::LongLine, 4},
      // Blanks to the end of the bytes, and a long run of blanks before a code.
      {"0\nTEXT\n" + std::string(600, ' '), 1, DxfPairReader::Status::End, 0},
      {"0\nTEXT\n" + std::string(600, ' ') + "0\nEOF\n", 2, DxfPairReader::Status::End, 0},
  };
  testing::TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    testing::writeBytes(folder / "long.dxf", c.bytes);
    DxfPairReader fromBytes, fromFile;
    std::string error;
    fromBytes.openBytes(c.bytes);
    ASSERT_TRUE(fromFile.open(folder / "long.dxf", error));
    for (DxfPairReader* r : {&fromBytes, &fromFile}) {
      EXPECT_EQ(pairsOf(*r).size(), c.pairs);
      EXPECT_EQ(r->status(), c.status);
      EXPECT_EQ(r->errorLine(), c.errorLine);
    }
  }
  // Megabytes of NUL bytes without a line end: the line is given up at its first megabyte.
  testing::writeBytes(folder / "nul.dxf", std::string(9 << 20, '\0'));
  DxfPairReader r;
  std::string error;
  ASSERT_TRUE(r.open(folder / "nul.dxf", error));
  DxfPair p;
  EXPECT_FALSE(r.next(p));
  EXPECT_EQ(r.status(), DxfPairReader::Status::LongLine);
  EXPECT_EQ(r.problem(), "Wiersz 1 pliku DXF jest dłuższy niż 1 MB; dalsza część pliku pominięta");
}

}  // namespace
}  // namespace merilon
