// SDR files (SDR33 and SDR2x): records of fixed-width fields led by a two-digit type and a
// two-character derivation code. The header (00) sets the units and whether northing or easting
// comes first, the instrument record (01) whether vertical angles start at the zenith or the
// horizon; point names take 16 characters and numbers 16, or in the short layout 4 and 10.
#pragma once

#include <string_view>

#include "instrument/instrument_hooks.h"
#include "instrument/polar_reduction.h"

namespace merilon {

// Every record of the file into the reduction; false when the progress hook stopped it.
bool readSdr(std::string_view text, PolarReduction& reduction, const InstrumentHooks& hooks);

}  // namespace merilon
