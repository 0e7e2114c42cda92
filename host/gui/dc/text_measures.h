#pragma once
// How much text the device contexts and the lists have measured. A measure shapes every character
// of the text it is given, so the characters measured are the work that laying out texts cost: a
// cell shortened to its width, a column fitted to its texts. Counted for the whole program.

#include <cstdint>

namespace host::gui::dc {

struct TextMeasures {
    std::uint64_t texts = 0;      // texts measured
    std::uint64_t characters = 0; // their characters, together
};

// What has been measured since the program started.
TextMeasures TextMeasured();

} // namespace host::gui::dc
