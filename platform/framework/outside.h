// The window framework's table of outside functions: functions of other
// libraries that the system calls by library name and function name. Each is
// looked up at its first call; one that cannot be found ends the program with
// the error box.
#pragma once

#include <string_view>

// The address of `function` in `library` (a Windows library name such as
// "wininet.dll", served by the shared library beside the executable). Loads
// the library on first use; never returns null.
void* outside_function(std::string_view library, std::string_view function);

// The same, typed: `outside<decltype(&InternetOpenA)>("wininet.dll", "InternetOpenA")`.
template <class Function>
Function outside(std::string_view library, std::string_view function) {
  return reinterpret_cast<Function>(outside_function(library, function));
}

// Releases every library the table loaded; later calls load them again.
void release_outside_libraries();
