#include "cli/profile_pdf.h"

#include <cstdio>

#include "alignment/profile_sheet.h"
#include "cli/cli_program.h"
#include "platform/number_text.h"

#ifdef MERILON_HAVE_QT_CANVAS
#include <QGuiApplication>

#include "pdf_file_printer.h"
#endif

namespace merilon::cli {

int writeProfilePdf(const std::string& out, const std::vector<ProfilePoint>& points,
                    const std::vector<ProfileMainPoint>& mainPoints, const ProfilePdf& drawing) {
  const int pages = profilePageCount(drawing.from, drawing.to, drawing.scale);
  if (pages > kMostProfilePages) {
    return cliFail(kExitInput, "profil w skali 1:" + formatInt(drawing.scale) +
                                   " zająłby więcej niż " + formatInt(kMostProfilePages) +
                                   " stron; podaj większe N w --scale");
  }
#ifndef MERILON_HAVE_QT_CANVAS
  (void)out;
  (void)points;
  (void)mainPoints;
  return cliFail(kExitUsage, "ta wersja merilon-cli nie rysuje (zbudowana bez Qt)");
#else
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "merilon-cli";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);

  // The printer writes the file whole or leaves an old one untouched.
  qt::PdfFilePrinter printer(out);
  printer.setOrientation(PageOrientation::Landscape);
  bool written = false;
  if (Canvas* canvas = printer.beginDocument("Profil podłużny terenu")) {
    ProfileSheetPage page;
    page.heading = drawing.heading;
    page.pageCount = pages;
    page.scale = drawing.scale;
    page.exaggeration = drawing.exaggeration;
    page.from = drawing.from;
    page.points = &points;
    page.mainPoints = &mainPoints;
    bool drawn = true;
    for (int k = 1; drawn && k <= pages; ++k) {
      drawn = k == 1 || printer.newPage();
      page.pageNumber = k;
      if (drawn) drawProfileSheetPage(*canvas, page);
    }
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
  std::fprintf(stderr, "Profil podłużny terenu: punkty %zu, pikietaże %s - %s, strony: %d\n",
               points.size(), formatFixed(drawing.from, 2).c_str(),
               formatFixed(drawing.to, 2).c_str(), pages);
  return kExitOk;
#endif
}

}  // namespace merilon::cli
