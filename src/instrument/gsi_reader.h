// GSI files: lines of words of 8 characters of data (GSI-8) or 16 (GSI-16, lines starting with
// "*"), each word led by its two-digit index, four characters of information whose last is the
// units digit, and a sign. Words are read by their index, whatever their order on the line.
#pragma once

#include <cstddef>
#include <string_view>

#include "instrument/instrument_hooks.h"
#include "instrument/instrument_record.h"
#include "instrument/polar_reduction.h"

namespace merilon {

enum class GsiLine { Record, CodeBlock, Unknown };

// One line (without its end) into a record; Unknown when a word breaks the format.
GsiLine parseGsiLine(std::string_view line, InstrumentRecord& record);

// Every line of the file into the reduction; false when the progress hook stopped it.
bool readGsi(std::string_view text, PolarReduction& reduction, const InstrumentHooks& hooks);

}  // namespace merilon
