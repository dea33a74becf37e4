// LandXML 1.2 documents for other design systems and field software: the survey points
// (<CgPoints>), the terrain model as a TIN surface with its breaklines (<Surfaces>) and the road
// axis with the terrain's profile and cross-sections (<Alignments>). UTF-8, metres, lines ended
// with CR LF, northing before easting as LandXML writes coordinates.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "alignment/alignment.h"
#include "alignment/cross_section_text.h"
#include "alignment/surface_profile.h"

namespace merilon {

class PointStore;
class TerrainModel;

struct LandXmlContent {
  // The root element's date ("2026-12-13") and time ("14:05:09") and the version of the
  // program named in <Application>.
  std::string date, time, applicationVersion;
  // Every point as <CgPoint name="number" code="symbol">N E [Z]</CgPoint> (null: none).
  const PointStore* points = nullptr;
  // The model as <Surface name="surfaceName"> (null or empty: none).
  const TerrainModel* surface = nullptr;
  std::string surfaceName;
  // The axis as <Alignment name="alignmentName"> with, of the surface `surfaceName`, the
  // profile and the sections (null: none).
  Alignment* alignment = nullptr;
  std::string alignmentName;
  const std::vector<ProfilePoint>* profile = nullptr;
  const CrossSectionText* sections = nullptr;
};

// Called now and then with the share written (0..100); returns false to stop.
using LandXmlProgress = std::function<bool(int percent)>;

// Hands the document to `sink` in order, in pieces; false when the progress asked to stop.
bool writeLandXml(const LandXmlContent& content, const std::function<void(std::string_view)>& sink,
                  const LandXmlProgress& progress);

// The whole document as text (for small documents and tests).
std::string landXmlText(const LandXmlContent& content);

enum class LandXmlSaveStatus { Saved, Aborted, CannotWrite };

// Writes the document through the safe writer: a stopped or failed save leaves the old file as
// it was. CannotWrite gives the system's reason in `error`.
LandXmlSaveStatus saveLandXml(const std::filesystem::path& path, const LandXmlContent& content,
                              const LandXmlProgress& progress, std::string& error);

// The local date and time now, as the root element carries them.
void landXmlTimeStamp(std::string& date, std::string& time);

}  // namespace merilon
