/*
 * Stands in for the printer in tests. Every call is counted, document calls use test expectations
 * to check the open flag, and public switches make chosen steps fail.
 */
#include "support/scripted_printer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace merilon::testing {

void ScriptedPrinter::setOrientation(PageOrientation orientation) {
  orientations.push_back(orientation);
  // Sorting the two sides makes repeated calls stable: 2100 x 2970 set to landscape becomes 2970 x
  // 2100, and setting landscape again keeps it.
  const int shorter = std::min(page.width(), page.height());
  const int longer = std::max(page.width(), page.height());
  if (orientation == PageOrientation::Landscape) {
    page.resize(longer, shorter);
  } else {
    page.resize(shorter, longer);
  }
}

Canvas* ScriptedPrinter::beginDocument(const std::string& documentTitle) {
  EXPECT_FALSE(open) << "a document begun while another is open";
  if (failBegin) return nullptr;
  ++begun;
  open = true;
  title = documentTitle;
  page.ops.clear();
  newPages = 0;
  return &page;
}

bool ScriptedPrinter::newPage() {
  EXPECT_TRUE(open) << "a page begun in no document";
  ++newPages;
  // The page number is newPages + 1. With failNewPageAt 3, page 2 succeeds and page 3 and every
  // later page fail; 0 never fails.
  return failNewPageAt == 0 || newPages + 1 < failNewPageAt;
}

bool ScriptedPrinter::endDocument() {
  EXPECT_TRUE(open) << "a document ended that was not begun";
  open = false;
  ++ended;
  return !failEnd;
}

void ScriptedPrinter::abortDocument() {
  EXPECT_TRUE(open) << "a document aborted that was not begun";
  open = false;
  ++aborted;
}

}  // namespace merilon::testing
