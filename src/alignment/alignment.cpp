/*
 * Loads a road alignment into parallel arrays of chainage, position, azimuth, radius and clothoid
 * parameter, indexed from 1 to count. loadAlignment asks the user for a file, then fills the
 * arrays either from a LandXML alignment or through readAlignmentFile, which reads the
 * comma-separated format. Both paths store through storeRecord, which also widens the extent, and
 * both end in recordsChanged. recordsChanged re-checks chainage order, marks elements stale and
 * rewinds the walk, so it must follow any change to the records. Storage grows in steps, and a
 * step that fails leaves the arrays and the capacity as they were.
 */
#include "alignment/alignment.h"

#include <new>

#include "alignment/alignment_choice_dialog.h"
#include "alignment/landxml_alignment.h"
#include "platform/file_kind.h"
#include "platform/number_text.h"
#include "platform/text_file.h"
#include "points/no_value.h"
#include "points/numeric_helpers.h"
#include "points/record_parser.h"
#include "points/storage_growth.h"
#include "shell/program.h"

namespace merilon {
namespace {

// A header text without blanks around it and without double quotes of its own around it.
std::string headerField(std::string_view text) {
  // Strips the outer quotes only when both ends carry one, so ` "A1" ` gives `A1`, while a lone
  // `"` is kept.
  text = trimBlanks(text);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    text = text.substr(1, text.size() - 2);
  }
  return std::string(text);
}

}  // namespace

// All six arrays move to the same size together, so one index reaches one whole record.
void Alignment::resizeAll(std::size_t n) {
  growTo(chainage, n);
  growTo(x, n);
  growTo(y, n);
  growTo(azimuth, n);
  growTo(radius, n);
  growTo(clothoidParameter, n);
}

bool Alignment::initialise(Platform& platform) {
  capacity_ = 0;
  count = 0;
  loaded = false;
  resetExtent();
  resetWalk();
  return growAlignmentStorage(platform);
}

bool Alignment::growAlignmentStorage(Platform& platform) {
  // The arrays get one slot more than the capacity because records are numbered from 1.
  const int newCapacity = capacity_ + kGrowthStep;
  if (!growAllOrNothing(
          platform, [this](std::size_t n) { resizeAll(n); }, chainage.size(),
          static_cast<std::size_t>(newCapacity) + 1, newCapacity, capacityLimitForTesting,
          "Brak pamięci dla punktów trasy")) {
    return false;
  }
  // The capacity changes only once growth has succeeded, so a failure keeps the old limit.
  capacity_ = newCapacity;
  return true;
}

void Alignment::resetExtent() {
  // The extent starts inverted, so the first storeRecord sets both the minimum and the maximum.
  minX = 99999999;
  minY = 99999999;
  maxX = -99999999;
  maxY = -99999999;
}

void Alignment::resetWalk() {
  walk.element = first;
  walk.nextRecord = first + 1;
}

void Alignment::recordsChanged() {
  inOrder_ = true;
  // Compares each record from first onward with the next one. Because the test is negated, a NaN
  // chainage also clears the flag. Chainages 0, 10, 5 give false at the pair 10, 5.
  for (int i = first; i < count; ++i) {
    if (!(chainage[static_cast<std::size_t>(i)] <= chainage[static_cast<std::size_t>(i) + 1])) {
      inOrder_ = false;
      break;
    }
  }
  // Forces the elements to be rebuilt before they are used again.
  elementsValid = false;
  resetWalk();
}

bool Alignment::setRecords(Platform& platform, const std::vector<AlignmentRecord>& records) {
  resetExtent();
  count = 0;
  int k = 0;
  for (const auto& r : records) {
    // Records are numbered from 1, and storage grows whenever k reaches the capacity. If growth
    // fails, the records stored so far stay, and count is the last of them.
    ++k;
    if (k >= capacity_ && !growAlignmentStorage(platform)) {
      recordsChanged();
      return false;
    }
    storeRecord(k, r);
  }
  // first is set before recordsChanged, which starts its order check from it.
  first = 1;
  recordsChanged();
  return true;
}

void Alignment::storeRecord(int k, const AlignmentRecord& r) {
  const auto i = static_cast<std::size_t>(k);
  chainage[i] = r.chainage;
  x[i] = r.x;
  y[i] = r.y;
  azimuth[i] = r.azimuth;
  radius[i] = r.radius;
  clothoidParameter[i] = r.clothoidParameter;
  if (r.x < minX) minX = r.x;
  if (r.x > maxX) maxX = r.x;
  if (r.y < minY) minY = r.y;
  if (r.y > maxY) maxY = r.y;
  count = k;
}

AlignmentRecord Alignment::record(int i) const {
  const auto k = static_cast<std::size_t>(i);
  return {chainage[k], x[k], y[k], azimuth[k], radius[k], clothoidParameter[k]};
}

AlignmentReadStatus readAlignmentFile(const std::filesystem::path& path, RecordParser& parser,
                                      Alignment& alignment, Platform& platform,
                                      std::vector<std::string>& lines, std::string& error) {
  // A file that cannot be read leaves the alignment and the caller's lines as they were.
  std::vector<std::string> read;
  // The file is read into a local vector first, so a read failure leaves the caller's lines
  // untouched.
  if (!readCp1250Lines(path, read, error)) return AlignmentReadStatus::CannotRead;
  lines.swap(read);
  alignment.resetExtent();

  parser.fieldSeparator = ",";
  std::string text1, text2;
  std::int32_t skip = NO_VALUE;
  std::int32_t records = NO_VALUE;
  // The header is the second line: fields 1 and 2 are texts, field 4 is the lines to skip and
  // field 5 the record count. A shorter file leaves both numbers at NO_VALUE.
  if (lines.size() > 1) {
    parser.recordLine = lines[1];
    parser.splitRecord();
    text1 = headerField(parser.textField(1));
    text2 = headerField(parser.textField(2));
    skip = parser.intField(4);
    records = parser.intField(5);
  }
  alignment.headerText = text1 + "  \"" + text2 + "\"";
  alignment.fileName = path.string();
  alignment.first = 1;
  alignment.count = 0;

  for (std::int64_t k = 1; k <= records; ++k) {
    // Record k lies at line skip+1+k, so with skip 2 record 1 is at line index 4. The first line
    // out of range ends the reading and keeps what was already read.
    const std::int64_t lineIndex = static_cast<std::int64_t>(skip) + 1 + k;
    if (lineIndex < 0 || lineIndex >= static_cast<std::int64_t>(lines.size())) break;
    // Out of memory still runs recordsChanged over the partial records but leaves loaded false.
    if (k >= alignment.capacity() && !alignment.growAlignmentStorage(platform)) {
      alignment.recordsChanged();
      alignment.loaded = false;
      return AlignmentReadStatus::OutOfMemory;
    }
    parser.recordLine = lines[static_cast<std::size_t>(lineIndex)];
    parser.splitRecord();
    // Fields 2 to 7 give chainage, x, y, azimuth, radius and clothoid parameter, in the order
    // record() returns them.
    alignment.storeRecord(static_cast<int>(k),
                          {parser.floatField(2), parser.floatField(3), parser.floatField(4),
                           parser.floatField(5), parser.floatField(6), parser.floatField(7)});
  }
  alignment.recordsChanged();
  alignment.loaded = true;
  return AlignmentReadStatus::Ok;
}

bool loadAlignment(Program& program, Alignment& alignment, AlignmentFields fields,
                   std::vector<std::string>& workText) {
  Platform& platform = program.platform;
  platform.setBusyCursor(true);
  std::filesystem::path chosen;
  // Repeats until an existing regular file is chosen. A cancel or any answer other than Yes
  // returns false, with the busy cursor cleared first.
  for (;;) {
    FileDialogRequest request;
    request.title = "Wybierz trasę";
    request.filter = "Trasy, łącznice WĘZŁA|*.TRS;*.TRW;|Trasy LandXML|*.xml;*.XML;";
    request.initialFolder = program.main.dataFolder;
    auto name = platform.chooseOpenFile(request);
    if (!name) {
      platform.setBusyCursor(false);
      return false;
    }
    if (fileExists(*name)) {
      chosen = *name;
      break;
    }
    // A FIFO would hold the window for ever, a folder or a device is no alignment.
    const std::string reason = irregularFileReason(*name);
    const std::string problem = reason.empty() ? "Plik: " + name->string() + " nie istnieje. "
                                               : "Plik: " + name->string() + " " + reason + ". ";
    const auto answer = showMessage(platform, MessageIcon::Question, MessageButtons::YesNo,
                                    "Odczyt z pliku", problem + "Czy chcesz jeszcze raz wybrać?");
    if (answer != DialogResult::Yes) {
      platform.setBusyCursor(false);
      return false;
    }
  }
  std::string error;
  AlignmentReadStatus status;
  if (readAsLandXml(chosen)) {
    LandXmlFile file;
    // The status starts as CannotRead, so a failed load is reported as a file error below.
    status = AlignmentReadStatus::CannotRead;
    if (file.load(chosen, error)) {
      int index = 0;
      // The user chooses only when there are several alignments and a chooser is given; otherwise
      // the first one is taken. A negative choice returns false.
      if (file.alignments().size() > 1 && fields.alignmentChoice) {
        platform.setBusyCursor(false);
        index = fields.alignmentChoice->choose(file.alignments());
        if (index < 0) return false;
        platform.setBusyCursor(true);
      }
      status = storeLandXmlAlignment(file, static_cast<std::size_t>(index), chosen, alignment,
                                     platform, error);
      // The work text is replaced only when the alignment was stored.
      if (status == AlignmentReadStatus::Ok) workText = file.lines();
    }
  } else {
    status = readAlignmentFile(chosen, program.parser, alignment, platform, workText, error);
  }
  platform.setBusyCursor(false);
  if (status == AlignmentReadStatus::CannotRead) {
    program.main.reportFileError("Błąd odczytu pliku", chosen.string(), error);
    return false;
  }
  // Out of memory returns false without the file-error report.
  if (status == AlignmentReadStatus::OutOfMemory) return false;
  // The folder is remembered so the next dialog opens there.
  program.main.dataFolder = chosen.parent_path();
  fields.description.caption = alignment.headerText;
  fields.descriptionTitle.visible = true;
  // The start and end chainages come from records 1 and count, shown to two decimals.
  if (alignment.count >= 1) {
    fields.startChainage.text = formatFixed(alignment.chainage[1], 2);
    fields.endChainage.text =
        formatFixed(alignment.chainage[static_cast<std::size_t>(alignment.count)], 2);
  }
  return true;
}

}  // namespace merilon
