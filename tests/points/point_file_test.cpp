// "Zapisz Punkty" and "Otwórz Punkty" driven through the scripted platform.
#include "points/point_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <csignal>
#include <limits>

#include "platform/text_file.h"
#include "points/no_value.h"
#include "support/hostile_files.h"
#include "support/test_program.h"

namespace merilon {
namespace {

using testing::crlf;
using testing::readBytes;
using testing::TestProgram;
using testing::writeBytes;

// Each test gets a fresh TestProgram with its own folder and scripted platform. main and points
// are references into it and stay valid for the fixture's life. Members are initialised in
// declaration order, so t must be declared first.
struct PointFileFlow : ::testing::Test {
  TestProgram t;
  TFORM_Main& main = t.main();
  PointStore& points = t.points();

  // Adds a point at the next index. A failed ASSERT here ends only add, not the calling test.
  void add(double x, double y, double z, const std::string& name, int type) {
    ASSERT_TRUE(points.reservePoint());
    points.setPoint(points.pointCount(), x, y, z, PointName::fromText(name), type);
  }
  // Scripts the save dialog to answer with chosen, then runs the save through Button5Click.
  void save(const std::filesystem::path& chosen) {
    t.platform.saveAnswers = {chosen};
    main.Button5Click();
  }
  // Scripts the open dialog to answer with chosen, then runs the open through Button3Click.
  void open(const std::filesystem::path& chosen) {
    t.platform.openAnswers = {chosen};
    main.Button3Click();
  }
};

TEST_F(PointFileFlow, WritesTheGoldenPointFile) {
  add(7452101.23, 5602345.5, 112.345, "P00001", 0);
  add(1234.5, 100, 0.125, "P00002", 0);
  // This name has Polish letters, quotes and a comma; together with the missing height, it checks
  // quoting and the no-value marker.
  add(-0.5, 1e15, NO_VALUE_F, "Łąka \"7\", pas", 9);
  // An empty name, a negative type and a value small enough to need the exponent form.
  add(0.0000015, 3, 4, "", -12);
  save(t.folder / "golden");
  EXPECT_TRUE(main.pointsSaved);
  const auto file = t.folder / "golden.meri";
  testing::expectGolden(file, "points.meri");
  // The header line ends with a comma and is followed by a line holding only a comma. Each point
  // line then holds x, y, z, the quoted name, the type and the point's number.
  EXPECT_EQ(readBytes(file).substr(0, 64),
            "@MERI_PUNKT_1.0,\r\n,\r\n7452101.23,5602345.5,112.345,\"P00001\",0,1\r\n");
  EXPECT_EQ(main.pointFileName, file.string());
  EXPECT_EQ(main.baseTitle, "Merilon-[golden]");
  EXPECT_EQ(t.platform.saveRequests[0].filter, "Merilon- punkty|*.meri");
  EXPECT_EQ(t.platform.saveRequests[0].proposedName, "NOWEPUNKTY.MERI");
  EXPECT_EQ(main.StatusBar1.text, "");
  EXPECT_TRUE(main.Button5.enabled);
  EXPECT_FALSE(t.platform.busy);
}

TEST_F(PointFileFlow, RoundTripKeepsEveryValueAndName) {
  add(7452101.23, 5602345.5, 112.345, "A,B", 3);
  add(-1.5, 2.25, NO_VALUE_F, "\"q\"", NO_VALUE);
  add(0.1, 0.2, 0.3, "ŻÓŁW 16 ZNAKÓW!!", 9);
  save(t.folder / "trip.txt");  // the extension is forced
  ASSERT_TRUE(std::filesystem::exists(t.folder / "trip.meri"));
  EXPECT_FALSE(std::filesystem::exists(t.folder / "trip.txt"));
  // A second program reads the file, so nothing it reads can come from the first program's memory.
  TestProgram other;
  other.platform.openAnswers = {t.folder / "trip.meri"};
  other.main().Button3Click();
  PointStore& read = other.points();
  ASSERT_EQ(read.pointCount(), 3);
  for (int i = 1; i <= 3; ++i) {
    // Exact equality holds because each value here has at most fifteen significant digits, and
    // fifteen-digit text gives such values back.
    EXPECT_EQ(read.pointX[i], points.pointX[i]);
    EXPECT_EQ(read.pointY[i], points.pointY[i]);
    EXPECT_EQ(read.pointZ[i], points.pointZ[i]);
    EXPECT_EQ(read.pointName[i].text(), points.pointName[i].text());
    EXPECT_EQ(read.pointType[i], points.pointType[i]);
  }
  // A file with the current header raises no version notice.
  EXPECT_TRUE(other.platform.messages.empty());
  EXPECT_EQ(
      other.main().LogMemo.lines(),
      (std::vector<std::string>{"Wczytywanie danych Merilonu", "Liczba wczytanych punktów: 3"}));
  EXPECT_EQ(other.main().baseTitle, "Merilon-[trip]");
  EXPECT_EQ(other.main().PointCountLabel.caption, "Liczba punktów w do analizy: 3");
}

TEST_F(PointFileFlow, RoundTripUnderACommaDecimalLocale) {
  const char* set = nullptr;
  for (const char* l : {"pl_PL.UTF-8", "pl_PL.utf8", "de_DE.UTF-8", "de_DE.utf8"}) {
    if ((set = std::setlocale(LC_ALL, l)) != nullptr) break;
  }
  if (!set) GTEST_SKIP() << "no comma-decimal locale installed";
  add(7452101.23, 5602345.5, 112.345, "P00001", 0);
  add(1234.5, 100, 0.125, "P00002", 0);
  add(-0.5, 1e15, NO_VALUE_F, "Łąka \"7\", pas", 9);
  add(0.0000015, 3, 4, "", -12);
  save(t.folder / "golden");
  // The locale is reset before the comparison, so a fatal failure inside it cannot leave the comma
  // locale set.
  std::setlocale(LC_ALL, "C");
  // The same golden file as the C-locale test: the file must not depend on the locale.
  testing::expectGolden(t.folder / "golden.meri", "points.meri");
}

// With no points, agreeing to overwrite removes the old file and writes no new one.
TEST_F(PointFileFlow, EmptyStoreLeavesNoFile) {
  writeBytes(t.folder / "old.meri", "old");
  t.platform.answers = {DialogResult::Yes};
  save(t.folder / "old.meri");
  EXPECT_FALSE(std::filesystem::exists(t.folder / "old.meri"));
  EXPECT_EQ(t.platform.messages[0].text,
            "Plik: " + (t.folder / "old.meri").string() + " istnieje. Czy mimo to zapisywać?");
  EXPECT_EQ(t.platform.messages[0].title, "Zapis do pliku");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t.folder.path()),
                          std::filesystem::directory_iterator()),
            1);  // MERI_PARAM.knf only
}

TEST_F(PointFileFlow, DecliningTheOverwriteWritesNothing) {
  add(1, 2, 3, "A", 0);
  writeBytes(t.folder / "keep.meri", "old");
  t.platform.answers = {DialogResult::No};
  save(t.folder / "keep.meri");
  EXPECT_EQ(readBytes(t.folder / "keep.meri"), "old");
  EXPECT_FALSE(main.pointsSaved);
  // Cancelling the dialog changes nothing at all.
  main.pointsSaved = true;
  t.platform.saveAnswers = {std::nullopt};
  main.Button5Click();
  EXPECT_TRUE(main.pointsSaved);
  EXPECT_EQ(main.StatusBar1.text, "");
}

TEST_F(PointFileFlow, AFailedWriteIsReportedAndKeepsTheOldFile) {
  // A superuser can write into the read-only folder, so the test would not fail the save.
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  add(1, 2, 3, "A", 0);
  const auto dir = t.folder / "ro";
  std::filesystem::create_directory(dir);
  writeBytes(dir / "p.meri", "old");
  // Read and execute only: the folder can be entered, but nothing new can be created in it.
  std::filesystem::permissions(
      dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  t.platform.answers = {DialogResult::Yes};
  save(dir / "p.meri");
  // The permissions are restored before the checks, so the folder can still be removed when the
  // ASSERT below ends the test.
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
  EXPECT_EQ(readBytes(dir / "p.meri"), "old");
  EXPECT_FALSE(main.pointsSaved);
  // Two messages: the overwrite question, then the error naming the file.
  ASSERT_EQ(t.platform.messages.size(), 2u);
  EXPECT_EQ(t.platform.messages[1].title, "Błąd zapisu pliku");
  EXPECT_NE(t.platform.messages[1].text.find((dir / "p.meri").string()), std::string::npos);
}

TEST_F(PointFileFlow, AFileThatCannotBeReplacedIsReportedAndStaysAsItWas) {
  // A folder in the way of the new file: even a superuser cannot rename a file over it.
  add(1, 2, 3, "A", 0);
  std::filesystem::create_directory(t.folder / "busy.meri");
  writeBytes(t.folder / "busy.meri" / "inside.txt", "keep");
  save(t.folder / "busy.meri");
  EXPECT_FALSE(main.pointsSaved);
  // No overwrite question is shown for a folder; the error is the first and only message.
  ASSERT_EQ(t.platform.messages.size(), 1u);
  EXPECT_EQ(t.platform.messages[0].title, "Błąd zapisu pliku");
  EXPECT_EQ(readBytes(t.folder / "busy.meri" / "inside.txt"), "keep");
  // No temporary file may be left in the folder after the failed replace.
  for (const auto& entry : std::filesystem::directory_iterator(t.folder.path())) {
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << "temporary file left";
  }
}

TEST_F(PointFileFlow, AFileThatCannotBeCreatedIsReported) {
  add(1, 2, 3, "A", 0);
  save(t.folder / "no-such-folder" / "p.meri");
  EXPECT_FALSE(main.pointsSaved);
  ASSERT_EQ(t.platform.messages.size(), 1u);
  EXPECT_EQ(t.platform.messages[0].title, "Błąd zapisu pliku");
  // The save button is enabled again after a failed save.
  EXPECT_TRUE(main.Button5.enabled);
}

TEST_F(PointFileFlow, OldFilesWithoutHeaderAndOddNames) {
  writeBytes(t.folder / "old.meri",
             crlf({"1,2,3,\"AB\",4,1", "5,6,7,ABCD,0,2", "8,9,10,\"X\"", "bad,line"}));
  open(t.folder / "old.meri");
  ASSERT_EQ(points.pointCount(), 4);
  ASSERT_EQ(t.platform.messages.size(), 1u);
  EXPECT_EQ(t.platform.messages[0].title, "Wersja programu");
  EXPECT_EQ(t.platform.messages[0].text,
            "Dane nie są dla aktualnej wersji programu, zostaną do niej zaimportowane");
  EXPECT_EQ(points.pointName[1].text(), "AB");
  EXPECT_EQ(points.pointType[1], 4);
  EXPECT_EQ(points.pointName[2].text(), "BC");
  EXPECT_EQ(points.pointType[3], NO_VALUE);
  EXPECT_EQ(points.pointX[4], NO_VALUE_F);
  EXPECT_EQ(points.pointY[4], NO_VALUE_F);
  EXPECT_TRUE(main.pointsSaved);  // opening leaves it as it was
}

// Trailing commas (another program's export) make empty fields that are no part of the name.
TEST_F(PointFileFlow, TrailingEmptyFieldsDoNotShiftTheNameAndType) {
  writeBytes(t.folder / "t.meri",
             crlf({"@MERI_PUNKT_1.0,", ",", "1,2,3,\"A\",0,1,", "4,5,6,\"B,C\",7,2,,,",
                   "7,8,9,\"D\",5,3", "1,1,1,\"E\",6,", "2,2,2,\"F\",8,4,x"}));
  open(t.folder / "t.meri");
  ASSERT_EQ(points.pointCount(), 5);
  const std::vector<std::pair<std::string, int>> expected = {
      {"A", 0}, {"B,C", 7}, {"D", 5}, {"E", 6}, {"F", 8}};
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(points.pointName[i].text(), expected[i - 1].first) << i;
    EXPECT_EQ(points.pointType[i], expected[i - 1].second) << i;
  }
}

// The writer's 15 digits take a coordinate next to the largest number just beyond it
// ("1.79769313486232E308"); that text reads back as the largest number, anything larger is no
// number as before, and such points survive a save and a reopening.
TEST_F(PointFileFlow, CoordinatesNextToTheLargestNumberReadBack) {
  constexpr double kMax = std::numeric_limits<double>::max();
  // "1.79769313486232E308" lies within rounding of the largest double and reads as it.
  // "1.797693134862321E308" lies too far above and overflows, so it becomes NO_VALUE_F, like 1E400
  // and -INF.
  const struct {
    const char* text;
    double read;
  } cases[] = {{"1.79769313486232E308", kMax},      {"-1.79769313486232E308", -kMax},
               {"1.7976931348623157E308", kMax},    {" +1.79769313486232e308 ", kMax},
               {"1.797693134862321E308", NO_VALUE_F}, {"1.8E308", NO_VALUE_F},
               {"1E400", NO_VALUE_F},               {"-INF", NO_VALUE_F}};
  std::vector<std::string> lines = {"@MERI_PUNKT_1.0,", ","};
  // Each case becomes the x of a point with y 1 and z 2.
  for (const auto& c : cases) lines.push_back(std::string(c.text) + ",1,2,\"A\",0,1");
  writeBytes(t.folder / "max.meri", crlf(lines));
  open(t.folder / "max.meri");
  ASSERT_EQ(points.pointCount(), static_cast<int>(std::size(cases)));
  for (int i = 1; i <= points.pointCount(); ++i) {
    EXPECT_EQ(points.pointX[i], cases[i - 1].read) << cases[i - 1].text;
  }

  points.clearPoints();
  // z is a different double below the largest, yet its fifteen-digit text is the same, as the
  // expected saved[0] shows.
  add(kMax, -kMax, 1.7976931348623155E308, "M", 0);
  add(std::nextafter(kMax, 0.0), 1, 2, "N", 0);
  save(t.folder / "again.meri");
  // The lines are taken before reopening. Fifteen digits cannot hold every bit, so the text, not
  // the value, is what must survive the round trip.
  const std::vector<std::string> saved = {pointFileLine(points, 1), pointFileLine(points, 2)};
  EXPECT_EQ(saved[0], "1.79769313486232E308,-1.79769313486232E308,1.79769313486232E308,\"M\",0,1");
  open(t.folder / "again.meri");
  ASSERT_EQ(points.pointCount(), 2);
  EXPECT_EQ(points.pointX[1], kMax);
  EXPECT_EQ(points.pointY[1], -kMax);
  EXPECT_EQ(pointFileLine(points, 1), saved[0]);
  EXPECT_EQ(pointFileLine(points, 2), saved[1]);
}

TEST_F(PointFileFlow, TheTitleKeepsEveryDotOfTheName) {
  add(1, 2, 3, "A", 0);
  // Only the last extension is dropped from the title, so pomiar.v2.meri gives pomiar.v2.
  save(t.folder / "pomiar.v2.meri");
  EXPECT_EQ(main.baseTitle, "Merilon-[pomiar.v2]");
  // The title is changed by hand, so that the open below must set it again.
  main.setDocumentTitle("x");
  open(t.folder / "pomiar.v2.meri");
  EXPECT_EQ(main.baseTitle, "Merilon-[pomiar.v2]");
  EXPECT_EQ(main.Caption, "Merilon-[pomiar.v2]");
}

// A save killed half-way (the program killed, the power gone) leaves the old file as it was and
// nothing beside it.
TEST_F(PointFileFlow, ASaveKilledHalfWayKeepsTheOldFile) {
  const auto file = t.folder / "duzy.meri";
  const std::string old = crlf({"@MERI_PUNKT_1.0,", ",", "1,2,3,\"STARY\",0,1"});
  writeBytes(file, old);
  // 200000 points make a file of several megabytes, so the kill comes while the temporary is still
  // being written.
  const int n = 200000;
  for (int i = 1; i <= n; ++i) {
    add(5600000 + i * 0.01, 7450000 - i * 0.01, 100 + i % 1000 * 0.001, "P" + std::to_string(i), 1);
  }
  const auto names = testing::folderNames(t.folder.path());
  // The pipe tells the parent when the child has written half the points.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    t.platform.answers = {DialogResult::Yes};
    // Inside a progress callback, once the bar reaches half of n, the child writes one byte and
    // then waits to be killed.
    t.platform.onPendingEvents = [&](int) {
      if (main.ProgressBar1.maximum == n && main.ProgressBar1.position == n / 2) {
        // Half the points are written: the parent kills this process now.
        if (write(ready[1], "x", 1) != 1) _exit(3);
        for (;;) pause();
      }
    };
    save(file);
    _exit(2);  // the save ran to its end: the test failed to kill it
  }
  close(ready[1]);
  char signal = 0;
  ASSERT_EQ(read(ready[0], &signal, 1), 1);
  close(ready[0]);
  // The save was well under way, into a temporary that has no name in the folder.
  std::uintmax_t underWay = 0;
  // The child's open files are listed under /proc; the largest one in the test folder is the
  // unnamed temporary, and its size shows the save was under way.
  for (const auto& fd :
       std::filesystem::directory_iterator("/proc/" + std::to_string(child) + "/fd")) {
    std::error_code ec;
    if (std::filesystem::read_symlink(fd.path(), ec)
            .string()
            .starts_with(t.folder.path().string())) {
      underWay = std::max(underWay, std::filesystem::file_size(fd.path(), ec));
    }
  }
  EXPECT_GT(underWay, 1000000u);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(readBytes(file), old);
  // Nothing new is left beside the old file.
  EXPECT_EQ(testing::folderNames(t.folder.path()), names);

  // A save after the kill must still work: n point lines plus the two header lines, the last
  // ending with its number 200000.
  t.platform.answers = {DialogResult::Yes};
  save(file);
  EXPECT_TRUE(main.pointsSaved);
  const std::string written = readBytes(file);
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), n + 2);
  EXPECT_TRUE(written.ends_with(",\"P200000\",1,200000\r\n"));
}

TEST_F(PointFileFlow, TenThousandPointsGrowTheStoreOnce) {
  std::string bytes = "@MERI_PUNKT_1.0,\r\n,\r\n";
  for (int i = 1; i <= 10000; ++i) {
    bytes +=
        std::to_string(i) + ".5,2,3,\"P" + std::to_string(i) + "\",0," + std::to_string(i) + "\r\n";
  }
  writeBytes(t.folder / "big.meri", bytes);
  int lastPosition = 0;
  bool monotonic = true;
  // Progress must never move back. Zero positions are ignored, because the bar is reset to zero at
  // the end.
  t.platform.onPendingEvents = [&](int) {
    if (main.ProgressBar1.position > 0 && main.ProgressBar1.position < lastPosition)
      monotonic = false;
    if (main.ProgressBar1.position > 0) lastPosition = main.ProgressBar1.position;
  };
  open(t.folder / "big.meri");
  EXPECT_EQ(points.pointCount(), 10000);
  // The capacity ends at 11000 for 10000 points.
  EXPECT_EQ(points.pointCapacity(), 11000);
  EXPECT_EQ(points.pointX[10000], 10000.5);
  EXPECT_TRUE(monotonic);
  // Progress counts bytes: the last point reaches the file size.
  EXPECT_EQ(lastPosition, static_cast<int>(bytes.size()));
  // The bar is reset to zero once reading ends.
  EXPECT_EQ(main.ProgressBar1.position, 0);
}

TEST_F(PointFileFlow, AMissingOrCancelledFileChangesNothing) {
  add(1, 2, 3, "A", 0);
  // A missing file gives no message and leaves the store as it was.
  open(t.folder / "none.meri");
  EXPECT_EQ(points.pointCount(), 1);
  EXPECT_TRUE(t.platform.messages.empty());
  t.platform.openAnswers = {std::nullopt};
  main.Button3Click();
  EXPECT_EQ(points.pointCount(), 1);
  EXPECT_TRUE(main.Button3.enabled);
  EXPECT_EQ(t.platform.openRequests[0].title, "Otwórz plik punktów Merilonu");
  EXPECT_EQ(t.platform.openRequests[0].filter, "Pliki Merilon |*.meri");
}

TEST_F(PointFileFlow, OnlyAHeaderMakesNoPoint) {
  writeBytes(t.folder / "h.meri", crlf({"@MERI_PUNKT_1.0,", ","}));
  open(t.folder / "h.meri");
  // A header alone adds no point.
  EXPECT_EQ(points.pointCount(), 0);
}

TEST_F(PointFileFlow, OpeningRestoresTheRememberedCodes) {
  add(1, 2, 3, "A", 0);
  main.AxisCodeEdit.text = "OS";
  main.Humus2ThicknessEdit.text = "0.15";
  // The save also records the axis code and humus thickness fields; opening the file puts them
  // back over the changed values.
  save(t.folder / "kody");
  main.AxisCodeEdit.text = "S";
  main.Humus2ThicknessEdit.text = "0.30";
  open(t.folder / "kody.meri");
  EXPECT_EQ(main.AxisCodeEdit.text, "OS");
  EXPECT_EQ(main.Humus2ThicknessEdit.text, "0.15");
}

}  // namespace
}  // namespace merilon
