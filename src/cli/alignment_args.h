// The alignment argument of merilon-cli's alignment commands: reading it (.TRS, .TRW or LandXML)
// and the chainages its main points span.
#pragma once

#include <optional>
#include <string>

#include "alignment/alignment.h"

namespace merilon::cli {

class CliPlatform;

// Reads the alignment file; an exit status other than kExitOk (with its message) when it cannot
// be used. `wanted` names the alignment of a LandXML file that holds several.
int readAlignmentArgument(const std::string& name, const std::optional<std::string>& wanted,
                          CliPlatform& platform, Alignment& alignment);

// The chainages the alignment's main points span.
struct ChainageSpan {
  double low = 0, high = 0;
  bool holds(double c, double tolerance = 0) const {
    return c >= low - tolerance && c <= high + tolerance;
  }
  std::string text() const;
};

ChainageSpan chainageSpan(const Alignment& alignment);

}  // namespace merilon::cli
