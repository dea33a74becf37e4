// An instrument's file to text records for the preview pane: the format is told from the content,
// the points are read or reduced, and each becomes "east,north,height,NAME" (two decimals for the
// position, three for the height; a point without a height has the missing value).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "instrument/instrument_hooks.h"

namespace merilon {

enum class InstrumentFormat { Unknown, Gsi, Sdr };

// The format of a file from its first line that is not blank: GSI words, or an SDR record.
InstrumentFormat detectInstrumentFormat(std::string_view text);

enum class InstrumentTextResult { Finished, Aborted, UnknownFormat };

InstrumentTextResult convertInstrumentText(std::string_view text, std::vector<std::string>& records,
                                           const InstrumentHooks& hooks);

}  // namespace merilon
