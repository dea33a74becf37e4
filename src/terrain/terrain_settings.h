// What "Model terenu" was last built with: the underlay layers whose 3D lines are breaklines,
// the lines from point codes, the border's longest edge and the contours. Kept in MERI_TEREN.knf
// so that the batch commands and the section dialog build the same model the user last built.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace merilon {

struct TerrainSettings {
  // Layers of the DXF underlay whose LINE and POLYLINE entities with heights are breaklines.
  std::vector<std::string> breaklineLayers;
  // "Linie z kodów punktów": the lines joined from point codes are breaklines too.
  bool codeLines = false;
  // "Kody linii wzdłuż trasy", as typed ("KR,SK,ROW").
  std::string lineCodes = "KR,SK,ROW";
  // "Przerwa linii [m]": a longer step in chainage starts a new line.
  double lineGap = 50;
  // "Maksymalna długość boku na brzegu [m]"; 0: none (the convex hull).
  double maxBorderEdge = 0;
  // "Cięcie warstwic [m]" and "Co która warstwica główna".
  double contourInterval = 0.5;
  int indexEvery = 5;
  // "Oczko siatki wysokości [m]": the cell of "Zapisz siatkę wysokości (ASC)…".
  double gridCell = 1;

  friend bool operator==(const TerrainSettings&, const TerrainSettings&) = default;
};

// The ranges the dialog and the reader accept: a contour interval of a centimetre to a kilometre,
// an index contour every 1 to 100 contours, a positive line gap and border edge.
inline constexpr double kMinContourInterval = 0.01, kMaxContourInterval = 1000;
inline constexpr int kMaxIndexEvery = 100;
bool validContourInterval(double interval);
bool validIndexEvery(int every);
bool validLength(double metres);  // a line gap or a border edge: finite and above 0

// Reads the settings written by writeTerrainSettings. A missing file leaves the defaults; a line
// with an unknown key or a value out of range is skipped, keeping the value before it.
void readTerrainSettings(const std::filesystem::path& file, TerrainSettings& settings);
// Writes every setting (CR LF, code page 1250) through the safe writer; false with the reason.
bool writeTerrainSettings(const std::filesystem::path& file, const TerrainSettings& settings,
                          std::string& error);

// The file's name in the settings folders.
inline constexpr const char* kTerrainSettingsFile = "MERI_TEREN.knf";

}  // namespace merilon
