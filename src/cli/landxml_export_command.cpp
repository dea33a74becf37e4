// merilon-cli export-landxml: the points of a point file, and as asked their terrain model, an
// alignment with the terrain's profile along it and the sections of a .TER file, as one
// LandXML 1.2 document.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "alignment/cross_section_text.h"
#include "alignment/surface_profile.h"
#include "cli/alignment_args.h"
#include "cli/cli_args.h"
#include "cli/cli_commands.h"
#include "cli/cli_platform.h"
#include "cli/cli_program.h"
#include "cli/input_kind.h"
#include "cli/terrain_cli_options.h"
#include "landxml/landxml_writer.h"
#include "platform/number_text.h"
#include "platform/text_file.h"
#include "points/record_parser.h"
#include "shell/program.h"
#include "usage/program_help.h"

namespace merilon::cli {
namespace {

// Reads the cross sections of a .TER file for the document. It refuses a file that cannot be read,
// is not of that kind or holds no section. A stop part-way through keeps the sections read so far.
int readSections(const std::string& file, CrossSectionText& out) {
  if (const int status = checkInputFile(file); status != kExitOk) return status;
  if (const int status = checkInputKind(file, InputKind::SectionFile); status != kExitOk) {
    return status;
  }
  std::vector<std::string> lines;
  std::string error;
  if (!readCp1250Lines(file, lines, error)) {
    return cliFail(kExitInput, "nie można odczytać pliku " + file + ": " + error);
  }
  RecordParser parser;
  out = readCrossSectionText(lines, parser);
  if (out.sections.empty()) {
    return cliFail(kExitInput, "plik " + file + " nie zawiera przekrojów poprzecznych terenu");
  }
  if (out.problemLine > 0) {
    cliFail(kExitOk, file + ", wiersz " + formatInt(out.problemLine) + ": " + out.problem +
                         "; zapisywane są przekroje wczytane do tego miejsca (" +
                         formatInt(static_cast<long long>(out.sections.size())) + ")");
  }
  return kExitOk;
}

}  // namespace

// Builds one LandXML document: each part asked for is prepared and its pointer is set in content,
// and saveLandXml writes them together.
int runExportLandXml(const std::vector<std::string>& words, const CliEnvironment& env) {
  CliArgs args;
  if (const int status = parseCommandArgs("export-landxml", words, args); status != kExitOk) {
    return status;
  }
  if (args.positional.size() != 1 || !args.option("o")) return usageError("export-landxml");
  TerrainCliOptions options;
  if (const int status = parseTerrainCliOptions(args, env, options); status != kExitOk)
    return status;
  const auto alignmentFile = args.option("alignment");
  // --sections and --profile are tested both as options with a value and as plain flags; either
  // one without --alignment is a usage error.
  for (const char* needs : {"sections", "profile"}) {
    if ((args.option(needs) || args.has(needs)) && !alignmentFile) {
      return cliFail(kExitUsage, std::string("opcja --") + needs + " wymaga opcji --alignment");
    }
  }
  const std::string& pointsFile = args.positional.front();
  // All input and output names are checked before the program starts, so a refused name stops the
  // command before any reading.
  if (const int status = checkInputFile(pointsFile); status != kExitOk) return status;
  if (const int status = checkInputKind(pointsFile, InputKind::PointFile); status != kExitOk) {
    return status;
  }
  std::string out;
  if (const int status = checkOutputName(*args.option("o"), ".xml", args.has("force"), out);
      status != kExitOk) {
    return status;
  }

  CliPlatform platform;
  auto program = startCliProgram(platform, env);
  if (!program) return cliFail(kExitInput, "brak pamięci");
  if (const int status = openCliPointFile(pointsFile, platform, *program); status != kExitOk) {
    return status;
  }
  LandXmlContent content;
  landXmlTimeStamp(content.date, content.time);
  content.applicationVersion = std::string(usage::programVersion());
  content.points = &program->points;
  // The surface takes the point file's name without folder or extension, e.g. /data/site.txt gives
  // site.
  content.surfaceName = std::filesystem::path(pointsFile).stem().string();

  Alignment alignment;
  if (alignmentFile) {
    if (const int status =
            readAlignmentArgument(*alignmentFile, options.alignmentName, platform, alignment);
        status != kExitOk) {
      return status;
    }
    content.alignment = &alignment;
    // A name from the options wins; otherwise the alignment file's stem is used.
    content.alignmentName =
        options.alignmentName.value_or(std::filesystem::path(*alignmentFile).stem().string());
  }
  CrossSectionText sections;
  if (auto file = args.option("sections")) {
    if (const int status = readSections(*file, sections); status != kExitOk) return status;
    content.sections = &sections;
  }
  TerrainModel model;
  const bool wantProfile = args.has("profile");
  // The profile needs the terrain model even without --surface; the model then only feeds the
  // profile and is not put in the document.
  if (args.has("surface") || wantProfile) {
    if (const int status = buildCliTerrainModel(program->points, options, model);
        status != kExitOk) {
      return status;
    }
    if (args.has("surface")) content.surface = &model;
  }
  std::vector<ProfilePoint> profile;
  if (wantProfile) {
    // The profile covers the alignment's whole chainage span, from its low end to its high end.
    const ChainageSpan span = chainageSpan(alignment);
    const SurfaceProfileStatus status =
        surfaceProfile(model, alignment, span.low, span.high, profile);
    if (status != SurfaceProfileStatus::Done) {
      return cliFail(kExitInput, surfaceProfileStatusMessage(status, span.low, span.high));
    }
    content.profile = &profile;
  }
  std::string error;
  if (saveLandXml(out, content, nullptr, error) != LandXmlSaveStatus::Saved) {
    return cliFail(kExitInput, "nie można zapisać pliku " + out + ": " + error);
  }
  // The summary goes to standard error and names only the parts that were set, using content's
  // pointers as the test.
  std::string summary = "LandXML: punkty " + formatInt(program->points.pointCount());
  if (content.surface) {
    summary +=
        ", trójkąty modelu " + formatInt(static_cast<long long>(model.mesh().triangles.size()));
  }
  if (content.alignment) summary += ", trasa " + content.alignmentName;
  if (content.profile) {
    summary += ", profil " + formatInt(static_cast<long long>(profile.size())) + " pkt";
  }
  if (content.sections) {
    summary += ", przekroje " + formatInt(static_cast<long long>(sections.sections.size()));
  }
  std::fprintf(stderr, "%s\n", summary.c_str());
  return kExitOk;
}

}  // namespace merilon::cli
