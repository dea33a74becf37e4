// What the drawing commands of merilon-cli (render, sections-pdf, profile-pdf) do alike: the Qt
// application their drawing needs, the refusal of a build without Qt, and a PDF document of
// numbered pages written whole or not at all.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/canvas.h"
#include "platform/printer.h"

#ifdef MERILON_HAVE_QT_CANVAS
#include <QGuiApplication>
#endif

namespace merilon::cli {

// The message of a build that cannot draw; its status.
int failWithoutDrawing();

#ifdef MERILON_HAVE_QT_CANVAS
// The application Qt drawing needs, off-screen unless QT_QPA_PLATFORM names a platform.
std::unique_ptr<QGuiApplication> startDrawingApplication();

// Writes `pages` pages into the PDF file `out`, page k (from 1) drawn by `drawPage`: kExitOk, or
// the status of the message printed when the file cannot be written (an old one stays).
int printPdfPages(const std::string& out, const std::string& title, PageOrientation orientation,
                  int pages, const std::function<void(Canvas&, int)>& drawPage);
#endif

}  // namespace merilon::cli
