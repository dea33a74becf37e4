// Every reader and writer takes regular files only: what is no regular file is refused with a
// message and left as it was.
#include "platform/file_kind.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "alignment/landxml_alignment.h"
#include "dxf/dxf_pair_reader.h"
#include "platform/text_file.h"
#include "points/numeric_helpers.h"
#include "support/hostile_files.h"
#include "support/test_program.h"

namespace merilon {
namespace {

using testing::Hostile;

// The words the reason for `kind` holds.
std::string expectedReason(Hostile kind) {
  switch (kind) {
    case Hostile::Fifo:
      return "nie jest zwykłym plikiem, lecz potokiem (FIFO)";
    case Hostile::Device:
    case Hostile::DeviceLink:
      return "nie jest zwykłym plikiem, lecz urządzeniem";
    case Hostile::Socket:
      return "nie jest zwykłym plikiem, lecz gniazdem";
    case Hostile::Folder:
      return "nie jest zwykłym plikiem, lecz folderem";
    case Hostile::LinkLoop:
    case Hostile::LongName:
      return "jest niedostępny (";
  }
  return {};
}

// Opening a FIFO to read it waits for a writer for ever: a reader that does so ends the test
// binary here instead of hanging it.
struct Deadline {
  Deadline() { ::alarm(20); }
  ~Deadline() { ::alarm(0); }
};

TEST(FileKinds, EveryReaderRefusesWhatIsNoRegularFile) {
  using Reader = std::function<bool(const std::filesystem::path&, std::string&)>;
  const std::pair<const char*, Reader> readers[] = {
      {"code page lines",
       [](const auto& p, auto& e) {
         std::vector<std::string> lines;
         return readCp1250Lines(p, lines, e);
       }},
      {"user text",
       [](const auto& p, auto& e) {
         TextLines text;
         return readUserText(p, text, e);
       }},
      {"line reader", [](const auto& p, auto& e) { return TextLineReader().open(p, e); }},
      {"DXF pairs", [](const auto& p, auto& e) { return DxfPairReader().open(p, e); }},
      {"LandXML", [](const auto& p, auto& e) { return LandXmlFile().load(p, e); }},
      // These only answer; there is no reason to give.
      {"exists", [](const auto& p, auto&) { return fileExists(p) || looksLikeLandXmlFile(p); }},
  };
  testing::TempFolder dir;
  const Deadline deadline;
  for (const Hostile kind : testing::kEveryHostile) {
    const auto name = testing::makeHostile(dir.path(), kind);
    for (const auto& [reader, read] : readers) {
      std::string error;
      EXPECT_FALSE(read(name, error)) << reader << ", " << testing::hostileName(kind);
      if (std::string(reader) != "exists") {
        EXPECT_NE(error.find(expectedReason(kind)), std::string::npos)
            << reader << ", " << testing::hostileName(kind) << ": " << error;
      }
    }
  }
}

TEST(FileKinds, EveryWriterRefusesWhatIsNoRegularFileAndLeavesItAsItWas) {
  testing::TempFolder dir;
  for (const Hostile kind : testing::kEveryHostile) {
    const auto name = testing::makeHostile(dir.path(), kind);
    const std::string before = testing::describeEntry(name);
    const auto names = testing::folderNames(dir.path());
    for (bool bytes : {false, true}) {
      std::string error;
      const bool written =
          bytes ? writeFileBytes(name, "%PDF-", error) : writeCp1250Lines(name, {"a"}, error);
      EXPECT_FALSE(written) << testing::hostileName(kind);
      EXPECT_NE(error.find(expectedReason(kind)), std::string::npos)
          << testing::hostileName(kind) << ": " << error;
      EXPECT_EQ(testing::describeEntry(name), before) << testing::hostileName(kind);
      EXPECT_EQ(testing::folderNames(dir.path()), names) << testing::hostileName(kind);
    }
  }
}

}  // namespace
}  // namespace merilon
