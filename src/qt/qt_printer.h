// The desktop program's printer: Qt's print dialog (a real printer or the PDF file output, so a
// machine with no printer still prints), Qt's page set-up dialog, and the page of the chosen
// printer as a canvas. A print to a file is made in memory with the printer's page layout and
// handed whole to the safe writer, so a failed print never destroys the file it was to replace.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QPdfWriter>
#include <QPrinter>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/printer.h"
#include "qt_page_canvas.h"

namespace merilon::qt {

class QtPrinter : public Printer {
 public:
  // A PDF file is printed at this resolution; a printer at its own.
  static constexpr int kPdfResolution = 600;

  QtPrinter();
  ~QtPrinter() override;

  void setOrientation(PageOrientation orientation) override;
  bool showPrintDialog() override;
  void showPrinterSetup() override;
  Canvas* beginDocument(const std::string& title) override;
  bool newPage() override;
  bool endDocument() override;
  void abortDocument() override;
  std::string error() const override { return error_; }

  QPrinter& printer() { return printer_; }
  // Tests answer the dialogs here: they set the printer as a user would; true confirms.
  std::function<bool(QPrinter&)> printDialogHook;
  std::function<void(QPrinter&)> setupDialogHook;

 private:
  QPrinter printer_{QPrinter::HighResolution};
  std::unique_ptr<QtPageCanvas> page_;
  // A print to a file: the document in memory and the file it goes to.
  std::filesystem::path file_;
  QByteArray bytes_;
  std::unique_ptr<QBuffer> buffer_;
  std::unique_ptr<QPdfWriter> pdf_;
  std::string error_;
};

}  // namespace merilon::qt
