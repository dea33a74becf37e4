// The main window's bar while a DXF drawing is read: the bytes of the file, or, while one block
// reference expands into very many entities (a block of thousands of references, a large
// MINSERT), the progress of that expansion, after which the bar shows the bytes again. At every
// step "Przerwij" is answered with the question whether to stop.
#pragma once

#include <cstdint>
#include <string>

namespace merilon {

class TFORM_Main;

class DxfReadProgress {
 public:
  // Starts the bar over the file's bytes counted in `unit`s (doubled while the count is too
  // large for the bar); `title` is the stop question's.
  DxfReadProgress(TFORM_Main& main, std::uintmax_t fileSize, std::uintmax_t unit,
                  std::string title);

  // The bytes between two calls of bytesRead: one step of the bar.
  std::uintmax_t stepBytes() const;
  // Each returns true when the user asked to stop and confirmed it.
  bool bytesRead(std::uintmax_t bytes);
  bool expanded(long long done, long long total);

 private:
  bool askToStop();

  TFORM_Main& main_;
  std::uintmax_t fileSize_;
  std::uintmax_t unit_;
  std::string title_;
  bool showingExpansion_ = false;
};

}  // namespace merilon
