/*
 * Writes the longitudinal profile to a PDF file. The page count for the chainage range at the
 * given scale is checked against kMostProfilePages first, so too long a range is refused before
 * any drawing starts. Builds without the Qt canvas stop there with failWithoutDrawing. Otherwise
 * one ProfileSheetPage is filled once, printPdfPages calls the drawing back for each page k with
 * only the page number changed, and a summary goes to stderr.
 */
#include "cli/profile_pdf.h"

#include <cstdio>

#include "alignment/profile_sheet.h"
#include "cli/cli_program.h"
#include "cli/drawing_output.h"
#include "platform/number_text.h"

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
  return failWithoutDrawing();
#else
  const auto app = startDrawingApplication();

  ProfileSheetPage page;
  page.heading = drawing.heading;
  page.pageCount = pages;
  page.scale = drawing.scale;
  page.exaggeration = drawing.exaggeration;
  page.from = drawing.from;
  // The page holds pointers to the caller's vectors; they stay valid because printPdfPages runs
  // and finishes within this call.
  page.points = &points;
  page.mainPoints = &mainPoints;
  const int status = printPdfPages(out, "Profil podłużny terenu", PageOrientation::Landscape, pages,
                                   [&](Canvas& canvas, int k) {
                                     page.pageNumber = k;
                                     drawProfileSheetPage(canvas, page);
                                   });
  if (status != kExitOk) return status;
  std::fprintf(stderr, "Profil podłużny terenu: punkty %zu, pikietaże %s - %s, strony: %d\n",
               points.size(), formatFixed(drawing.from, 2).c_str(),
               formatFixed(drawing.to, 2).c_str(), pages);
  return kExitOk;
#endif
}

}  // namespace merilon::cli
