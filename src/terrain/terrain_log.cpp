/*
 * Turns a finished build's report into the log lines shown to the user, and a build status into
 * the message shown when no model came out. The counts and the build time always give the first
 * two lines; each kind of left-out input adds one more line.
 */
#include "terrain/terrain_log.h"

#include <cstdio>

namespace merilon {

namespace {

// "3 (12, 40, 41)": how many, and the store indexes of the first few.
std::string countWithExamples(int count, const std::vector<int>& examples) {
  std::string text = std::to_string(count) + " (";
  for (std::size_t i = 0; i < examples.size(); ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(examples[i]);
  }
  // The ellipsis marks that only the first examples are listed, e.g. count 7 with examples {12,
  // 40, 41} gives "7 (12, 40, 41, …)".
  if (static_cast<std::size_t>(count) > examples.size()) text += ", …";
  return text + ")";
}

}  // namespace

std::vector<std::string> terrainBuildLogLines(const TerrainBuildReport& report) {
  std::vector<std::string> lines;
  lines.push_back("Model terenu: punkty " + std::to_string(report.vertexCount) + ", trójkąty " +
                  std::to_string(report.triangleCount) + ", linie nieciągłości " +
                  std::to_string(report.breaklineCount));
  char seconds[64];
  // The time is rounded to two decimals, e.g. 1.236 gives "1.24 s".
  std::snprintf(seconds, sizeof seconds, "Czas budowy modelu terenu: %.2f s", report.seconds);
  lines.emplace_back(seconds);
  // A kind of left-out input gets a line only when its count is above zero, so a build with
  // nothing left out gives exactly two lines.
  if (report.duplicateCount > 0) {
    lines.push_back("Pominięte punkty o tych samych współrzędnych: " +
                    countWithExamples(report.duplicateCount, report.duplicateExamples));
  }
  if (report.invalidPointCount > 0) {
    lines.push_back("Pominięte punkty o niepoprawnych współrzędnych: " +
                    countWithExamples(report.invalidPointCount, report.invalidPointExamples));
  }
  if (report.flatBreaklineCount > 0) {
    lines.push_back("Pominięte linie bez wysokości (2D): " +
                    std::to_string(report.flatBreaklineCount));
  }
  if (report.invalidBreaklineCount > 0) {
    lines.push_back("Pominięte linie nieciągłości o niepoprawnych współrzędnych: " +
                    std::to_string(report.invalidBreaklineCount));
  }
  return lines;
}

std::string terrainBuildMessage(TerrainBuildStatus status) {
  switch (status) {
    case TerrainBuildStatus::Built:
      return "";
    case TerrainBuildStatus::TooFewPoints:
      return "Za mało punktów z wysokością do budowy modelu terenu (potrzebne są co najmniej "
             "trzy punkty nie leżące na jednej prostej)";
    case TerrainBuildStatus::Aborted:
      return "Budowa modelu terenu przerwana";
    case TerrainBuildStatus::OutOfMemory:
      return "Brak pamięci do budowy modelu terenu";
  }
  // Reached only for a value outside the listed enumerators, which gets the same empty text as
  // Built.
  return "";
}

}  // namespace merilon
