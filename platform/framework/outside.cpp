// The outside-function table. A Windows library name stands for the shared
// library of the same name beside the executable ("wininet.dll" is
// libwininet.so); libraries are opened at first use, functions looked up at
// their first call, and both kept until the table is released.
#include "platform/framework/outside.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <string>

#include "base/ascii.h"
#include "platform/framework/fatal.h"

namespace {

struct Library {
  void* handle = nullptr;
  std::map<std::string, void*, std::less<>> functions;
};

// Keyed by the library name as the caller gives it. Used from the window
// thread only, like everything else of the framework.
std::map<std::string, Library, std::less<>>& loaded_libraries() {
  static std::map<std::string, Library, std::less<>> libraries;
  return libraries;
}

// The file that serves `library`: lower case, without ".dll", as lib<name>.so
// in the executable's directory.
std::filesystem::path library_file(std::string_view library) {
  std::string name = ascii_lowered(library);
  if (name.ends_with(".dll")) name.resize(name.size() - 4);
  std::error_code ignored;
  std::filesystem::path directory =
      std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path();
  return directory / ("lib" + name + ".so");
}

[[noreturn]] void report_missing(std::string_view library, std::string_view function) {
  // 无法找到指定DLL库文件“%s”中的输出命令“%s”
  std::string message =
      "\xCE\xDE\xB7\xA8\xD5\xD2\xB5\xBD\xD6\xB8\xB6\xA8\x44\x4C\x4C\xBF\xE2"
      "\xCE\xC4\xBC\xFE\xA1\xB0";
  message += library;
  message += "\xA1\xB1\xD6\xD0\xB5\xC4\xCA\xE4\xB3\xF6\xC3\xFC\xC1\xEE\xA1\xB0";
  message += function;
  message += "\xA1\xB1";
  fatal_error(0, message);
}

}  // namespace

void* outside_function(std::string_view library, std::string_view function) {
  auto& libraries = loaded_libraries();
  auto entry = libraries.find(library);
  if (entry == libraries.end()) {
    void* handle = dlopen(library_file(library).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) report_missing(library, function);
    entry = libraries.emplace(std::string(library), Library{handle, {}}).first;
  }
  auto& functions = entry->second.functions;
  auto known = functions.find(function);
  if (known != functions.end()) return known->second;
  void* address = dlsym(entry->second.handle, std::string(function).c_str());
  if (address == nullptr) report_missing(library, function);
  functions.emplace(std::string(function), address);
  return address;
}

void release_outside_libraries() {
  for (auto& [name, library] : loaded_libraries()) dlclose(library.handle);
  loaded_libraries().clear();
}
