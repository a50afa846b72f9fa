// The ole32 stand-in: COM start-up per thread, and late-bound automation
// objects created from a ProgID. The only class registered is "Adodb.Stream",
// the text stream. CoInitialize and CoUninitialize are meant to be reached
// through the outside-function table, by name.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/com/variant.h"

// Initialises COM on the calling thread: 0 the first time, 1 when it was
// initialised already; each call is matched by one CoUninitialize.
extern "C" int CoInitialize(void* reserved);
// Drops one initialisation of COM on the calling thread.
extern "C" void CoUninitialize();

class TextStream;

// A late-bound reference to an automation object: properties are written and
// methods called by name, letter case ignored. A reference to no object does
// nothing and gives nothing.
class Object {
 public:
  // A new object of the class registered under `prog_id` (letter case
  // ignored); none when there is no such class or COM is not initialised on
  // the calling thread.
  static Object create(std::string_view prog_id);

  Object();
  Object(Object&&) noexcept;
  Object& operator=(Object&&) noexcept;
  ~Object();

  explicit operator bool() const { return stream_ != nullptr; }

  // Writes the property `name`; false when it fails.
  bool put(std::string_view name, const Variant& value);
  // Calls the method `name` without arguments: its result (empty for none),
  // or nothing when the call fails.
  std::optional<Variant> call(std::string_view name);
  // Calls the method `name` with one argument, likewise.
  std::optional<Variant> call(std::string_view name, const Variant& argument);

 private:
  explicit Object(std::unique_ptr<TextStream> stream);

  std::unique_ptr<TextStream> stream_;
};
