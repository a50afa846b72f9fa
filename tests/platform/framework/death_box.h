// An error box for death tests: writes the box's GBK text to standard error
// unconverted, so that tests can compare it byte for byte.
#pragma once

#include <cstdio>
#include <string>

inline void write_box_unconverted(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}
