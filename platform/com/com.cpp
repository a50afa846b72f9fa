// The ole32 stand-in: COM start-up per thread and the stream object's
// automation by name.
#include "platform/com/com.h"

#include <algorithm>

#include "base/ascii.h"
#include "platform/com/text_stream.h"

namespace {

// Counts the CoInitialize calls on this thread not yet matched by CoUninitialize; Object::create
// gives no object while it is zero.
thread_local int initializations = 0;

// Automation names and ProgIDs ignore letter case.
bool same_name(std::string_view a, std::string_view b) { return equal_ignoring_ascii_case(a, b); }

// The outcome of a method that gives no result.
std::optional<Variant> done(bool succeeded) {
  // An engaged but empty Variant means success without a result, while nullopt means failure, so
  // callers can tell the two apart.
  return succeeded ? std::optional<Variant>(Variant()) : std::nullopt;
}

}  // namespace

// The post-increment tests the old count: two calls return 0, then 1, and leave the count at 2.
extern "C" int CoInitialize(void*) { return initializations++ == 0 ? 0 : 1; }

// Calls beyond the initialisations are ignored, so the count never drops below zero.
extern "C" void CoUninitialize() {
  if (initializations > 0) --initializations;
}

Object Object::create(std::string_view prog_id) {
  if (initializations == 0 || !same_name(prog_id, "Adodb.Stream")) return Object();
  return Object(std::make_unique<TextStream>());
}

Object::Object() = default;
Object::Object(std::unique_ptr<TextStream> stream) : stream_(std::move(stream)) {}
Object::Object(Object&&) noexcept = default;
Object& Object::operator=(Object&&) noexcept = default;
Object::~Object() = default;

// Type and Position accept only int values, and Charset only a wide string, passed on in its
// to_ansi form; any other pairing of name and value type returns false.
bool Object::put(std::string_view name, const Variant& value) {
  if (!stream_) return false;
  if (const int* number = std::get_if<int>(&value)) {
    if (same_name(name, "Type")) return stream_->set_type(*number);
    if (same_name(name, "Position")) return stream_->set_position(*number);
  }
  if (const WideString* text = std::get_if<WideString>(&value)) {
    if (same_name(name, "Charset")) return stream_->set_charset(text->to_ansi().view());
  }
  return false;
}

// Read and ReadText pass the stream's own optional result through, while Open and Close report
// only success or failure.
std::optional<Variant> Object::call(std::string_view name) {
  if (!stream_) return std::nullopt;
  if (same_name(name, "Open")) return done(stream_->open());
  if (same_name(name, "Close")) return done(stream_->close());
  if (same_name(name, "Read")) return stream_->read();
  if (same_name(name, "ReadText")) return stream_->read_text();
  return std::nullopt;
}

std::optional<Variant> Object::call(std::string_view name, const Variant& argument) {
  if (!stream_) return std::nullopt;
  // The argument's type selects the method: Write needs a byte array and WriteText a wide string,
  // so a mismatch gives nothing.
  if (const ByteArray* bytes = std::get_if<ByteArray>(&argument)) {
    if (same_name(name, "Write")) return done(stream_->write(bytes->bytes));
  }
  if (const WideString* text = std::get_if<WideString>(&argument)) {
    if (same_name(name, "WriteText")) return done(stream_->write_text(*text));
  }
  return std::nullopt;
}
