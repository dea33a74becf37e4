/*
 * Renders a document into a PDF held in memory, then writes the finished bytes to the target path
 * in one writeFileBytes call. beginDocument builds, in this order, an in-memory buffer, a
 * QPdfWriter on it and a page canvas on the writer, and returns the canvas. endDocument finishes
 * the page, destroys the canvas, writer and buffer in reverse order, and then writes the bytes.
 * abortDocument drops all three and the bytes without writing.
 */
#include "pdf_file_printer.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>

#include "platform/file_kind.h"
#include "platform/text_file.h"
#include "qt_text.h"

namespace merilon::qt {

PdfFilePrinter::~PdfFilePrinter() { abortDocument(); }

Canvas* PdfFilePrinter::beginDocument(const std::string& title) {
  abortDocument();
  error_.clear();
  // A FIFO, a device or a folder is refused before a page is drawn.
  if (std::string reason = irregularFileReason(file_); !reason.empty()) {
    error_ = std::move(reason);
    return nullptr;
  }
  bytes_.clear();
  out_ = std::make_unique<QBuffer>(&bytes_);
  if (!out_->open(QIODevice::WriteOnly)) {
    error_ = out_->errorString().toStdString();
    out_.reset();
    return nullptr;
  }
  writer_ = std::make_unique<QPdfWriter>(out_.get());
  writer_->setResolution(kResolution);
  writer_->setPageLayout(QPageLayout(
      QPageSize(QPageSize::A4),
      orientation_ == PageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
  writer_->setTitle(toQt(title));
  writer_->setCreator("Merilon");
  page_ = std::make_unique<QtPageCanvas>(*writer_);
  return page_.get();
}

bool PdfFilePrinter::endDocument() {
  if (!page_) return false;
  bool ok = page_->finish();
  page_.reset();
  writer_.reset();
  out_.reset();
  if (ok) {
    ok = writeFileBytes(
        file_, std::string_view(bytes_.constData(), static_cast<std::size_t>(bytes_.size())),
        error_);
  } else if (error_.empty()) {
    error_ = "błąd tworzenia dokumentu PDF";
  }
  bytes_.clear();
  // Once any document succeeds, written_ stays true; a later failure does not clear it.
  written_ = written_ || ok;
  return ok;
}

void PdfFilePrinter::abortDocument() {
  page_.reset();
  writer_.reset();
  out_.reset();
  bytes_.clear();
}

}  // namespace merilon::qt
