// A printed PDF page read back as a picture through pdftoppm (poppler-utils), and the red point
// markers found on it, for the tests that measure prints.
#pragma once

#include <QImage>
#include <QPointF>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace merilon::testing {

inline bool havePdftoppm() { return std::system("command -v pdftoppm >/dev/null 2>&1") == 0; }

// The first page of `pdf` at `dpi` pixels per inch; a null image when it cannot be rendered.
inline QImage pdfPage(const std::filesystem::path& pdf, int dpi) {
  const std::filesystem::path stem = pdf.parent_path() / (pdf.stem().string() + "-page");
  const std::string cmd = "pdftoppm -r " + std::to_string(dpi) + " -png -singlefile '" +
                          pdf.string() + "' '" + stem.string() + "' 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return {};
  return QImage(QString::fromStdString(stem.string() + ".png"));
}

// The clusters of red pixels (the outlines of markers of type 1), in reading order of their
// first pixel, with their bounding boxes; antialiased edges count as red while red clearly leads.
struct RedCluster {
  double sx = 0, sy = 0;
  int n = 0;
  QPointF first;
  int left = 0, top = 0, right = 0, bottom = 0;
  QPointF centre() const { return QPointF(sx / n, sy / n); }
  int width() const { return right - left + 1; }
};
inline std::vector<RedCluster> redClusters(const QImage& page) {
  std::vector<RedCluster> clusters;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      const QRgb p = page.pixel(x, y);
      if (qRed(p) - qGreen(p) < 60 || qRed(p) - qBlue(p) < 60) continue;
      RedCluster* home = nullptr;
      for (RedCluster& c : clusters) {
        if (std::abs(c.first.x() - x) < 40 && std::abs(c.first.y() - y) < 40) home = &c;
      }
      if (!home) {
        clusters.push_back({});
        home = &clusters.back();
        home->first = QPointF(x, y);
        home->left = home->right = x;
        home->top = home->bottom = y;
      }
      home->sx += x;
      home->sy += y;
      ++home->n;
      home->left = std::min(home->left, x);
      home->right = std::max(home->right, x);
      home->top = std::min(home->top, y);
      home->bottom = std::max(home->bottom, y);
    }
  }
  return clusters;
}

// Centres of the red clusters.
inline std::vector<QPointF> redMarkers(const QImage& page) {
  std::vector<QPointF> centres;
  for (const RedCluster& c : redClusters(page)) centres.push_back(c.centre());
  return centres;
}

// A distance in pixels at `dpi` as whole millimetres.
inline long millimetres(double pixels, int dpi) { return std::lround(pixels / dpi * 25.4); }

}  // namespace merilon::testing
