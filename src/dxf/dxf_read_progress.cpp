/*
 * Drives the main window's bar for DXF reading in two modes: the file's bytes, or one expansion's
 * done and total. It switches between them by restarting the bar, and showingExpansion_ records
 * which is shown. Both report functions end in askToStop, which turns a pending abort request into
 * a confirmation question.
 */
#include "dxf/dxf_read_progress.h"

#include <climits>
#include <utility>

#include "points/numeric_helpers.h"
#include "shell/main_window.h"
#include "shell/program.h"

namespace merilon {
namespace {

// A count on the bar, which holds an int.
int barCount(std::uintmax_t count, std::uintmax_t unit) { return static_cast<int>(count / unit); }

std::uintmax_t unitFor(std::uintmax_t count, std::uintmax_t unit) {
  while (count / unit > static_cast<std::uintmax_t>(INT_MAX)) unit *= 2;
  return unit;
}

}  // namespace

DxfReadProgress::DxfReadProgress(TFORM_Main& main, std::uintmax_t fileSize, std::uintmax_t unit,
                                 std::string title)
    : main_(main), fileSize_(fileSize), unit_(unitFor(fileSize, unit)), title_(std::move(title)) {
  main_.progressStart(barCount(fileSize_, unit_));
}

std::uintmax_t DxfReadProgress::stepBytes() const {
  // At least 1, so a zero bar step still yields a nonzero interval.
  return std::max<std::uintmax_t>(static_cast<std::uintmax_t>(main_.ProgressBar1.step) * unit_, 1);
}

bool DxfReadProgress::bytesRead(std::uintmax_t bytes) {
  if (showingExpansion_) {
    showingExpansion_ = false;
    // Coming back from an expansion restarts the bar over the file's bytes before setting the
    // position.
    main_.progressStart(barCount(fileSize_, unit_));
  }
  main_.progressPosition(barCount(bytes, unit_));
  return askToStop();
}

bool DxfReadProgress::expanded(long long done, long long total) {
  // A total of zero or less counts as 1, so the bar still has a range; a negative done shows as 0.
  const auto all = static_cast<std::uintmax_t>(std::max(total, 1LL));
  const std::uintmax_t unit = unitFor(all, 1);
  if (!showingExpansion_) {
    showingExpansion_ = true;
    main_.progressStart(barCount(all, unit));
  }
  main_.progressPosition(barCount(static_cast<std::uintmax_t>(std::max(done, 0LL)), unit));
  return askToStop();
}

bool DxfReadProgress::askToStop() {
  if (!main_.abortRequested) return false;
  // The flag is cleared before asking, so one request brings one question; No is the default
  // answer.
  main_.abortRequested = false;
  return showMessage(main_.program().platform, MessageIcon::Warning, MessageButtons::YesNo, title_,
                     "Przerwać generowanie pliku tekstowego z DXF?",
                     DialogResult::No) == DialogResult::Yes;
}

}  // namespace merilon
