// "Generuj DXF3D" driven as a user would: the dialog's boxes and fields, the questions, the save
// dialog; the files it writes compared byte for byte, and read back by two independent readers.
#include "dxf/dxf_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "dxf/dxf_support_texts.h"
#include "platform/cp1250.h"
#include "platform/number_text.h"
#include "platform/text_file.h"
#include "support/test_program.h"

namespace merilon {
namespace {

using testing::readBytes;
using testing::writeBytes;

// Test data folder set at build time; the alignment and golden files below are read from it.
const std::filesystem::path kData(MERILON_TEST_DATA);

// The dialog's five check boxes, in aggregate order, so {true} turns on points only and {true,
// true} points and symbols; every box left out stays off.
struct Boxes {
  bool points = false, symbols = false, heights = false, numbers = false, sections = false;
};

class DxfExport : public ::testing::Test {
 protected:
  // The point must be reserved first; it is then written at the index given by the count after the
  // reservation.
  void add(double x, double y, double z, const std::string& name) {
    ASSERT_TRUE(t.points().reservePoint());
    t.points().setPoint(t.points().pointCount(), x, y, z, PointName::fromText(name), 0);
  }
  // Three points, one with Polish letters in its name.
  void survey() {
    // A negative point with three decimals and a seven-digit one test the number formats at both
    // ends.
    add(100, 200, 5.5, "P1");
    add(-12.345, 7.005, -0.125, "Słup-ąęż");
    add(5601234.56, 7452345.67, 123.456, "NA12");
  }
  // Always rewrites the file, so an empty text clears whatever settings an earlier case left.
  void knf(const std::string& text) { writeBytes(t.folder / "merilon.knf", text); }
  TFormDXF& dialog() { return t.program->FormDXF; }
  // "Generuj DXF3D", the boxes, "Dalej", the save dialog answered with `file`.
  void exportWith(const Boxes& b, const std::filesystem::path& file) {
    // The dialog must be open before its boxes are set, and the save answer queued before "Dalej",
    // which asks for the file at once.
    t.main().Button7Click();
    dialog().CheckBox1.checked = b.points;
    dialog().CheckBox3.checked = b.symbols;
    dialog().CheckBox5.checked = b.heights;
    dialog().CheckBox6.checked = b.numbers;
    dialog().CheckBox2.checked = b.sections;
    t.platform.saveAnswers = {file};
    dialog().Button1Click();
  }
  // The alignment of the cross-section tests and its .TER file as the current sections.
  void sections() {
    // Queued before Button5Click because loading the alignment opens a file dialog.
    t.platform.openAnswers = {kData / "alignment" / "prosta_luk.TRS"};
    TFormPoprzeczka& d = t.program->FormPoprzeczka;
    d.Button5Click();
    ASSERT_TRUE(d.alignmentLoaded);
    d.lastTerFileName = (kData / "alignment" / "teren.TER").string();
  }
  testing::TestProgram t;
};

TEST_F(DxfExport, GoldenFiles) {
  struct Case {
    const char* golden;
    Boxes boxes;
    const char* knf;
  };
  const Case cases[] = {
      {"dxf_none.dxf", {}, ""},
      {"dxf_all.dxf", {true, true, true, true, false}, ""},
      {"dxf_points.dxf", {true, false, false, false, false}, ""},
      {"dxf_symbols.dxf", {false, true, false, false, false}, ""},
      {"dxf_heights.dxf", {false, false, true, false, false}, ""},
      {"dxf_numbers.dxf", {false, false, false, true, false}, ""},
      {"dxf_sections.dxf", {true, false, false, false, true}, ""},
      {"dxf_forxy3.dxf", {true, false, true, false, false}, "FORXY,3\r\nFORMZ,1\r\n"},
      {"dxf_kolor.dxf",
       {true, true, true, true, true},
       "KOLOR,7,250\r\nkolor , 5 , 12\r\nKOLOR,1,0\r\nKOLOR,2,40\r\nKOLOR,3,41\r\nKOLOR,6,"
       "42\r\n"},
  };
  // One survey and one set of sections serve every case; only merilon.knf changes between them.
  survey();
  sections();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    // Rewritten for every case, so the colours of dxf_kolor never reach another golden file.
    knf(c.knf);
    const auto out = t.folder / c.golden;
    exportWith(c.boxes, out);
    testing::expectGolden(out, c.golden);
  }
  // The streamed front() is only evaluated when the check fails, that is when a message exists.
  EXPECT_TRUE(t.platform.messages.empty()) << t.platform.shownTexts().front();
}

// A count line announcing more sections than the file holds draws what it holds, as the right
// count does, up to counts beyond any integer.
TEST_F(DxfExport, AnnouncedSectionCountIsBoundedByTheFile) {
  survey();
  sections();
  const auto right = t.folder / "right.dxf";
  exportWith({false, false, false, false, true}, right);
  // The layer's entry and the chainage labels of the six sections.
  const std::string drawing = readBytes(right);
  // Each occurrence counts: the layer's entry plus one chainage label per section gives 7.
  std::size_t labels = 0;
  for (auto at = drawing.find("PIKPOPRZ"); at != std::string::npos;
       at = drawing.find("PIKPOPRZ", at + 1)) {
    ++labels;
  }
  EXPECT_EQ(labels, 7u);
  std::string ter = readBytes(kData / "alignment" / "teren.TER");
  const std::string countLine = "Teren z Merilonu,0,20.00,301.20,5\r\n";
  const auto at = ter.find(countLine);
  ASSERT_NE(at, std::string::npos);
  // Counts at and just past the largest 32-bit int, and one far beyond it.
  for (const char* count : {"2147483646", "2147483647", "2147483648", "99999999999999"}) {
    SCOPED_TRACE(count);
    const std::string announcing = "Teren z Merilonu,0,20.00,301.20," + std::string(count) + "\r\n";
    // Works on a copy, so every iteration replaces the original count line in the unchanged text.
    writeBytes(t.folder / "wiele.TER", std::string(ter).replace(at, countLine.size(), announcing));
    t.program->FormPoprzeczka.lastTerFileName = (t.folder / "wiele.TER").string();
    t.program->FormPoprzeczka.sectionTextLoaded = false;
    const auto out = t.folder / (std::string(count) + ".dxf");
    exportWith({false, false, false, false, true}, out);
    // Compared byte for byte with the export of the correct count.
    EXPECT_TRUE(readBytes(out) == drawing) << "differs from the drawing of the right count";
  }
}

TEST_F(DxfExport, EntityLinesOfTheSpecifiedCases) {
  add(100, 200, 5.5, "P");
  const auto out = t.folder / "one.dxf";
  exportWith({true, false, true, false, false}, out);
  std::vector<std::string> lines;
  std::string error;
  ASSERT_TRUE(readCp1250Lines(out, lines, error));
  // Entity searches start here so header and table entries with the same names are not matched.
  const auto entities = std::find(lines.begin(), lines.end(), "ENTITIES") - lines.begin();
  // Returns count lines starting at the first line equal to first at or after from, or an empty
  // vector; the window must end before the last line.
  auto after = [&](const std::string& first, std::size_t count, std::size_t from = 0) {
    for (std::size_t k = from; k + count < lines.size(); ++k) {
      if (lines[k] == first)
        return std::vector<std::string>(lines.begin() + k, lines.begin() + k + count);
    }
    return std::vector<std::string>();
  };
  // x and y are written with two decimals, z with three.
  EXPECT_EQ(after("$EXTMIN", 8), (std::vector<std::string>{"$EXTMIN", " 10", "100.00", " 20",
                                                           "200.00", " 30", "5.500", "  9"}));
  EXPECT_EQ(
      after("POINT", 15, entities),
      (std::vector<std::string>{"POINT", "  8", "PUNKTY", " 6", "CONTINUOUS", "  62", "8", " 10",
                                "100.00", " 20", "200.00", " 30", "5.500", " 0", "TEXT"}));
  // The height label stands 0.3 above the point (5.5 becomes 5.800), is 0.500 high and reads
  // "5.50".
  EXPECT_EQ(after("RZEDNE", 17, entities),
            (std::vector<std::string>{"RZEDNE", " 6", "CONTINUOUS", "  62", "2", " 10", "100.00",
                                      " 20", "200.00", " 30", "5.800", " 40", "0.500", " 1", "5.50",
                                      " 50", "0.000"}));
  // Searched from the start, since this is the layer table entry, not an entity.
  EXPECT_EQ(after("NR_PKTOW", 10),
            (std::vector<std::string>{"NR_PKTOW", "  70", "    64", " 62", "     8", "  6",
                                      "CONTINUOUS", "0", "LAYER", "  2"}));
  // The file ends by closing the entity section and writing EOF.
  EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
            (std::vector<std::string>{" 0", "ENDSEC", " 0", "EOF"}));
}

TEST_F(DxfExport, QuestionsNamesAndFields) {
  // No points: the message and nothing else.
  t.main().Button7Click();
  ASSERT_EQ(t.platform.shownTexts(),
            std::vector<std::string>{"Generowanie rysunku DXF: Nie wczytano punktów !!!"});
  EXPECT_FALSE(dialog().visible);
  t.platform.messages.clear();
  add(1, 2, 3, "A");

  // The point file's name proposed first; a .txt name is written as .dxf and proposed next time.
  t.main().pointFileName = (t.folder / "POMIAR.MERI").string();
  exportWith({true}, t.folder / "wynik.txt");
  EXPECT_EQ(t.platform.saveRequests.back().proposedName, (t.folder / "POMIAR.dxf").string());
  EXPECT_TRUE(std::filesystem::exists(t.folder / "wynik.dxf"));
  EXPECT_FALSE(std::filesystem::exists(t.folder / "wynik.txt"));
  // Only the proposal is checked here: the name last written is offered next.
  exportWith({true}, std::filesystem::path());
  EXPECT_EQ(t.platform.saveRequests.back().proposedName, (t.folder / "wynik.dxf").string());

  // Overwrite answered No keeps the old file; the dialog keeps its settings.
  writeBytes(t.folder / "wynik.dxf", "old");
  // No answers the overwrite question that follows.
  t.platform.answers = {DialogResult::No};
  exportWith({true, true}, t.folder / "wynik.dxf");
  EXPECT_EQ(t.platform.shownTexts().back(),
            "Zapis do pliku: Plik: " + (t.folder / "wynik.dxf").string() +
                " istnieje. Czy mimo to zapisywać?");
  EXPECT_EQ(t.platform.messages.back().icon, MessageIcon::Warning);
  EXPECT_EQ(readBytes(t.folder / "wynik.dxf"), "old");
  // The symbols box stays checked from the export that was refused.
  EXPECT_TRUE(dialog().CheckBox3.checked);

  // A DXFWY transformation asks first; No writes nothing.
  knf("DXFWY,2,0,0,1000,2000,1\r\n");
  t.platform.answers = {DialogResult::No};
  exportWith({true}, t.folder / "t.dxf");
  EXPECT_EQ(t.platform.shownTexts().back(),
            "Transformacja wsólrzędnych: Wspólrzędne punktów poddane zostaną transformacji "
            "zgodnie z zapisem w pliku \"merilon.knf\". Czy mimo to zapisywac?");
  EXPECT_FALSE(std::filesystem::exists(t.folder / "t.dxf"));
  // Yes maps survey (1, 2, 3) back to the drawing: ((1 − 1000) / 2 + 0, (2 − 2000) / 2 + 0, 3).
  t.platform.answers = {DialogResult::Yes};
  dialog().Edit1.text = "";  // an empty label height counts as 1.0
  exportWith({true, true}, t.folder / "t.dxf");
  const std::string bytes = readBytes(t.folder / "t.dxf");
  EXPECT_NE(bytes.find(" 10\r\n-499.50\r\n 20\r\n-999.00\r\n 30\r\n3.000\r\n"), std::string::npos);
  // The label sits at 3 + 0.3 with height 1.000, from the emptied height field.
  EXPECT_NE(bytes.find(" 20\r\n-998.48\r\n 30\r\n3.300\r\n 40\r\n1.000\r\n"), std::string::npos);
  // After the export the busy state is cleared and the progress bar is back at zero.
  EXPECT_EQ(t.platform.busy, false);
  EXPECT_EQ(t.main().ProgressBar1.position, 0);
}

TEST_F(DxfExport, ProgressCountsPointEntities) {
  // 30 points and three point-based boxes (points, heights, numbers) give a maximum of 30 × 3 =
  // 90; the sections box adds no step.
  for (int k = 0; k < 30; ++k) add(k, k, k, "P");
  std::vector<int> positions;
  bool commandsDisabled = true;
  // Called whenever events are processed; commands are checked as disabled only during the first
  // 90 calls, while work is under way.
  t.platform.onPendingEvents = [&](int) {
    positions.push_back(t.main().ProgressBar1.position);
    if (positions.size() < 90) commandsDisabled = commandsDisabled && !t.main().Button3.enabled;
  };
  exportWith({true, false, true, true, true}, t.folder / "p.dxf");
  EXPECT_TRUE(commandsDisabled);
  EXPECT_TRUE(t.main().Button3.enabled);
  EXPECT_EQ(t.main().ProgressBar1.maximum, 90);
  // The last two positions are the full bar and its reset to zero.
  ASSERT_GE(positions.size(), 92u);
  EXPECT_EQ(positions[positions.size() - 2], 90);
  EXPECT_EQ(positions.back(), 0);

  // "Dalej" while a long command runs in the main window waits with a beep.
  t.main().Button7Click();
  // Simulates a long command in the main window, so "Dalej" must beep and leave the dialog open.
  t.main().disableCommands();
  dialog().Button1Click();
  EXPECT_EQ(t.platform.beeps, 1);
  EXPECT_TRUE(dialog().visible);
}

// The files shipped in the data folder must equal the built-in texts, and a folder without them
// falls back to those texts.
TEST(DxfSupportTexts, FilesOfTheProgramFolderAreTheBuiltInTexts) {
  for (const char* name : {"NMT_d1.bin", "NMT_d2.bin"}) {
    std::vector<std::string> lines;
    std::string error;
    ASSERT_TRUE(
        readCp1250Lines(std::filesystem::path(MERILON_SOURCE_DIR) / "data" / name, lines, error));
    EXPECT_EQ(lines, builtInSupportText(name)) << name;
    EXPECT_EQ(loadSupportText("/nonexistent", name), builtInSupportText(name));
  }
}

TEST(DxfNumbers, AppendFixedWritesWhatFormatFixedWrites) {
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> wide(-1e7, 1e7);
  std::vector<double> values = {0,      -0.0,    0.005,   -0.005,    0.0049999, 9.995,
                                99.995, -99.995, 112.345, 1e15,      1e-9,      999999.9999,
                                0.5,    1.5,     2.5,     123.456789};
  // Every seventh value is divided by 1e6, giving small magnitudes as well as wide ones.
  for (int k = 0; k < 20000; ++k) values.push_back(wide(random) / (k % 7 == 0 ? 1e6 : 1));
  // Near the ties of every number of decimals, where the two roundings can part.
  for (int k = 0; k < 20000; ++k) {
    // An integer plus .5, .05, .005 or .0005; each tie is then shifted by −1e-9, 0 or +1e-9, and
    // its next representable neighbour is tested too.
    const double tie = std::floor(wide(random)) + 0.5 / std::pow(10, k % 4);
    values.push_back(tie + (k % 3 - 1) * 1e-9);
    values.push_back(std::nextafter(tie, k % 2 ? 1e300 : -1e300));
  }
  // Large values near digit-count boundaries, where rounding adds a digit.
  for (double big : {9.9999999e9, 1e10 - 0.005, 123456789.0005, 99999999.9995, 1e11 + 0.5}) {
    values.push_back(big);
  }
  for (double v : values) {
    for (int d : {0, 1, 2, 3, 6}) {
      std::string s;
      appendFixed(s, v, d);
      ASSERT_EQ(s, formatFixed(v, d)) << v << " " << d;
    }
  }
}

// --- Independent readers ------------------------------------------------------------------------

std::string run(const std::string& command) {
  // Returns the command's standard output; a nonzero exit appends a marker, and a failed popen
  // gives an empty string.
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    if (pclose(p) != 0) out += "\nEXIT FAILED";
  }
  return out;
}

bool haveTool(const std::string& probe) {
  // A tool counts as present when the probe exits with 0; its output is discarded.
  return std::system((probe + " >/dev/null 2>&1").c_str()) == 0;
}

TEST_F(DxfExport, IndependentReadersReadWhatWeWrote) {
  // Each reader is optional; the test is skipped only when both are missing, and each check below
  // runs only for the readers present.
  const bool haveGdal = haveTool("ogrinfo --version");
  const bool haveEzdxf = haveTool("/usr/bin/python3 -c 'import ezdxf'");
  if (!haveGdal && !haveEzdxf) GTEST_SKIP() << "neither ogrinfo (gdal-bin) nor python3-ezdxf";
  survey();
  sections();
  knf("FORXY,3\r\n");
  const auto out = t.folder / "all.dxf";
  exportWith({true, true, true, true, true}, out);
  // Every entity as "TYPE x y z|text", coordinates rounded to the file's three decimals.
  const std::string script = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
audit = doc.audit()
print("audit", len(audit.errors), len(audit.fixes))
for e in doc.modelspace():
    p = e.dxf.start if e.dxftype() == "LINE" else e.dxf.insert if e.dxftype() == "TEXT" else e.dxf.location
    t = e.dxf.text if e.dxftype() == "TEXT" else ""
    print("%s %.3f %.3f %.3f|%s|%s" % (e.dxftype(), p.x, p.y, p.z, t, e.dxf.layer))
)PY";
  // The script prints an audit line first, then one line per entity in the format of ours below.
  writeBytes(t.folder / "read.py", script);
  // Our own view of the file.
  std::vector<std::string> ours;
  {
    std::vector<std::string> lines;
    std::string error;
    ASSERT_TRUE(readCp1250Lines(out, lines, error));
    // Assumes an ENTITIES line exists; the readers' view is compared with the entities only.
    std::size_t k = 0;
    while (lines[k] != "ENTITIES") ++k;
    std::string type, x, y, z, text, layer;
    // Lines come in group code and value pairs; the bound keeps a value line after every code.
    for (++k; k + 1 < lines.size(); k += 2) {
      // Codes are written with leading blanks, such as " 10", so they are trimmed before
      // comparison.
      const std::string code(trimBlanks(lines[k]));
      // A code 0 ends the previous entity, which is emitted with the values gathered so far; only
      // the text is cleared, so layer and coordinates carry over until rewritten.
      if (code == "0") {
        if (!type.empty())
          ours.push_back(type + " " + x + " " + y + " " + z + "|" + text + "|" + layer);
        if (lines[k + 1] == "ENDSEC") break;
        type = lines[k + 1];
        text.clear();
      }
      if (code == "8") layer = lines[k + 1];
      if (code == "10") x = lines[k + 1];
      if (code == "20") y = lines[k + 1];
      if (code == "30") z = lines[k + 1];
      if (code == "1") text = lines[k + 1];
    }
  }
  // The export with every box on holds more than 12 entities.
  ASSERT_GT(ours.size(), 12u);
  // Every golden drawing opens and passes the audit as well.
  std::string goldens, audits;
  for (const auto& e : std::filesystem::directory_iterator(kData / "golden")) {
    if (e.path().extension() == ".dxf") {
      goldens += " '" + e.path().string() + "'";
      audits += "0\n";
    }
  }
  if (haveEzdxf) {
    // Prints errors plus fixes for each file; each is expected to be 0.
    const std::string got =
        run("/usr/bin/python3 -c 'import sys, ezdxf\nfor f in sys.argv[1:]:\n "
            "a = ezdxf.readfile(f).audit(); print(len(a.errors) + len(a.fixes))'" +
            goldens);
    EXPECT_EQ(got, audits);
  }
  if (haveGdal) {
    const std::string got =
        run("for f in" + goldens +
            "; do ogrinfo -ro -q -al \"$f\" >/dev/null || echo \"$f\"; done 2>&1");
    EXPECT_EQ(got, "");
  }
  if (haveEzdxf) {
    const std::string got =
        run("/usr/bin/python3 " + (t.folder / "read.py").string() + " " + out.string());
    const auto lines = splitLines(got);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "audit 0 0");
    // z values of our file have three decimals (FORMZ default), so the comparison is exact.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), ours);
  }
  if (haveGdal) {
    const std::string got = run("ogrinfo -ro -al -q " + out.string() + " 2>&1");
    EXPECT_EQ(got.find("ERROR"), std::string::npos) << got;
    EXPECT_EQ(got.find("EXIT FAILED"), std::string::npos) << got;
    // GDAL decodes the texts by $DWGCODEPAGE: the Polish name comes back as UTF-8.
    EXPECT_NE(got.find("Text (String) = Słup-ąęż"), std::string::npos) << got;
    EXPECT_NE(got.find("POINT Z (5601234.56 7452345.67 123.456)"), std::string::npos) << got;
    EXPECT_NE(got.find("POINT Z (-12.345 7.005 -0.125)"), std::string::npos) << got;
    // GDAL must see as many features as our own reading found entities.
    std::size_t features = 0;
    for (std::size_t p = got.find("OGRFeature("); p != std::string::npos;
         p = got.find("OGRFeature(", p + 1)) {
      ++features;
    }
    EXPECT_EQ(features, ours.size());
  }
}

}  // namespace
}  // namespace merilon
