/*
 * Drawing steps the commands share: the refusal used when the build lacks Qt, the Qt application
 * the drawing needs, and a PDF writer that calls back once for each numbered page. printPdfPages
 * hands the caller's function the printer's canvas and the page number. If a page break is
 * refused, the document is aborted. If the file is not written, the result is kExitInput with the
 * printer's reason.
 */
#include "cli/drawing_output.h"

#include "cli/cli_commands.h"

#ifdef MERILON_HAVE_QT_CANVAS
#include "pdf_file_printer.h"
#endif

namespace merilon::cli {

int failWithoutDrawing() {
  return cliFail(kExitUsage, "ta wersja merilon-cli nie rysuje (zbudowana bez Qt)");
}

#ifdef MERILON_HAVE_QT_CANVAS
std::unique_ptr<QGuiApplication> startDrawingApplication() {
  // A platform already named in the environment is kept; only an empty one becomes offscreen, so
  // no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt keeps the arguments for the application's whole life.
  static int argc = 1;
  static char name[] = "merilon-cli";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

int printPdfPages(const std::string& out, const std::string& title, PageOrientation orientation,
                  int pages, const std::function<void(Canvas&, int)>& drawPage) {
  // The printer writes the file whole or leaves an old one untouched.
  qt::PdfFilePrinter printer(out);
  printer.setOrientation(orientation);
  bool written = false;
  if (Canvas* canvas = printer.beginDocument(title)) {
    bool drawn = true;
    for (int k = 1; drawn && k <= pages; ++k) {
      // Page 1 is the one beginDocument opened; each later page needs newPage, and a refused one
      // ends the loop with drawn false.
      drawn = k == 1 || printer.newPage();
      if (drawn) drawPage(*canvas, k);
    }
    // With pages at 0 or less the loop never runs, and the empty document is still ended.
    if (drawn) {
      written = printer.endDocument();
    } else {
      printer.abortDocument();
    }
  }
  if (!written) {
    return cliFail(kExitInput, "nie można zapisać pliku " + out +
                                   (printer.error().empty() ? "" : ": " + printer.error()));
  }
  return kExitOk;
}
#endif

}  // namespace merilon::cli
