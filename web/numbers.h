// Reading numbers out of the system's texts and printing them, as its
// routines do: full-width digits read, thirteen significant digits printed.
#pragma once

#include <string_view>

#include "base/text_types.h"

// The decimal number at the start of `text` (full-width forms and 'd'
// exponents read); 0 when there is none.
double to_number(std::string_view text);
// The decimal integer at the start of `text`, wrapping around in 32 bits.
int to_integer(std::string_view text);
// `value` rounded half away from zero to `places` decimals (negative: tens,
// hundreds...), nudged by 1e-12 before the cut.
double round_number(double value, int places = 0);

// `value` printed as "%.13g" with halves rounded up and a three-digit
// exponent; negative zero prints as 0.
Text to_text(double value);
// `value` printed as "%d".
Text to_text(int value);
