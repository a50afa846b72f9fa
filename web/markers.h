// Cutting a value out of a text by what stands around it: how the system
// reads every structured text it receives (resolver replies, header lines).
#pragma once

#include "web/text.h"

// The text after the first `start_marker` (searched from `start_position`) up
// to the next `end_marker`; empty when either is missing. Every "#引号" in a
// marker stands for a double quote. Letter case is ignored unless
// `case_sensitive`.
Text text_between(std::string_view text, std::string_view start_marker, std::string_view end_marker,
                  int start_position = 0, bool case_sensitive = false);

// What follows the first colon of `text`, without spaces at either end; empty
// when there is no colon.
Text value_after_colon(std::string_view text);
