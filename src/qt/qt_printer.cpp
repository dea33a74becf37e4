#include "qt_printer.h"

#include <QApplication>
#include <QPageSetupDialog>
#include <QPrintDialog>

#include "platform/file_kind.h"
#include "platform/text_file.h"
#include "qt_text.h"

namespace merilon::qt {

QtPrinter::QtPrinter() = default;

QtPrinter::~QtPrinter() { abortDocument(); }

void QtPrinter::setOrientation(PageOrientation orientation) {
  printer_.setPageOrientation(orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait);
}

bool QtPrinter::showPrintDialog() {
  bool accepted = false;
  if (printDialogHook) {
    accepted = printDialogHook(printer_);
  } else {
    QPrintDialog dialog(&printer_, QApplication::activeWindow());
    // One page is printed: there is nothing to choose from.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
    accepted = dialog.exec() == QDialog::Accepted;
  }
  if (accepted && printer_.outputFormat() == QPrinter::PdfFormat) {
    printer_.setResolution(kPdfResolution);
  }
  return accepted;
}

void QtPrinter::showPrinterSetup() {
  if (setupDialogHook) {
    setupDialogHook(printer_);
    return;
  }
  QPageSetupDialog dialog(&printer_, QApplication::activeWindow());
  dialog.exec();
}

Canvas* QtPrinter::beginDocument(const std::string& title) {
  abortDocument();
  error_.clear();
  printer_.setDocName(toQt(title));
  // Any print to a file is a PDF (the native printers of Linux print to a file as PDF too).
  if (printer_.outputFileName().isEmpty()) {
    page_ = std::make_unique<QtPageCanvas>(printer_);
    return page_.get();
  }
  file_ = fromQt(printer_.outputFileName());
  // A FIFO, a device or a folder is refused before a page is drawn.
  if (std::string reason = irregularFileReason(file_); !reason.empty()) {
    error_ = "plik " + file_.string() + " " + reason;
    return nullptr;
  }
  buffer_ = std::make_unique<QBuffer>(&bytes_);
  if (!buffer_->open(QIODevice::WriteOnly)) {
    error_ = fromQt(buffer_->errorString());
    buffer_.reset();
    return nullptr;
  }
  pdf_ = std::make_unique<QPdfWriter>(buffer_.get());
  pdf_->setPdfVersion(printer_.pdfVersion());
  pdf_->setResolution(printer_.resolution());
  pdf_->setPageLayout(printer_.pageLayout());
  pdf_->setTitle(toQt(title));
  pdf_->setCreator(printer_.creator());
  page_ = std::make_unique<QtPageCanvas>(*pdf_);
  return page_.get();
}

bool QtPrinter::newPage() { return page_ && page_->newPage(); }

bool QtPrinter::endDocument() {
  if (!page_) return false;
  bool ok = page_->finish();
  page_.reset();
  if (pdf_) {
    pdf_.reset();
    buffer_.reset();
    std::string reason;
    if (ok &&
        !writeFileBytes(
            file_, std::string_view(bytes_.constData(), static_cast<std::size_t>(bytes_.size())),
            reason)) {
      ok = false;
      error_ = "nie można zapisać pliku " + file_.string() + ": " + reason;
    }
    bytes_.clear();
  }
  return ok;
}

void QtPrinter::abortDocument() {
  if (!page_) return;
  // Painting begins with the first stroke, so a print at scale dropped before its frame was
  // released has sent nothing; one already painting is aborted at the printer. A print to a
  // file has written nothing yet: its document in memory is dropped.
  if (page_->begun() && !pdf_) printer_.abort();
  page_.reset();
  pdf_.reset();
  buffer_.reset();
  bytes_.clear();
}

}  // namespace merilon::qt
