// Re-encoding through the platform's text stream object: bytes in, text out
// in the source charset, text in in the target charset, bytes out.
#include "web/code_page.h"

#include "platform/com/com.h"
#include "platform/framework/outside.h"

namespace {

// The Text that a ReadText result gives, still as a string: in GBK up to its
// first zero character, sharing the stream's bytes where they are GBK already;
// empty when the call failed or gave no string.
WideString ansi_text(const std::optional<Variant>& result) {
  const WideString* string = result ? std::get_if<WideString>(&*result) : nullptr;
  if (string == nullptr) return {};
  const SharedBytes text = string->to_ansi();
  return WideString::from_ansi(text.head(text.view().find('\0')));
}

// The bytes of a Read result; none when the call failed or gave no byte array.
Bytes read_bytes(std::optional<Variant>&& result) {
  ByteArray* array = result ? std::get_if<ByteArray>(&*result) : nullptr;
  return array != nullptr ? Bytes(std::move(array->bytes).take()) : Bytes();
}

// The calls on a new stream object; the result of the last, Read. The object
// is released on return, so that the bytes read are then the caller's alone.
std::optional<Variant> stream_calls(const Bytes& data, const Text& from_charset,
                                    const Text& to_charset, std::optional<int> read_position) {
  Object stream = Object::create("Adodb.Stream");
  stream.put("Type", 1);
  stream.call("Open");
  // The stream holds the caller's bytes rather than a copy: they outlive it,
  // and what it gives back is taken before they go.
  stream.call("Write", ByteArray{SharedBytes::borrowed(data.view())});
  stream.put("Position", 0);
  stream.put("Type", 2);
  stream.put("Charset", WideString::from_ansi(from_charset));
  const WideString text = ansi_text(stream.call("ReadText"));
  stream.call("Close");
  stream.call("Open");
  stream.put("Charset", WideString::from_ansi(to_charset));
  stream.call("WriteText", text);
  stream.put("Position", 0);
  stream.put("Type", 1);
  if (read_position) stream.put("Position", *read_position);
  return stream.call("Read");
}

}  // namespace

Bytes convert_code_page(const Bytes& data, Text& from_charset, Text& to_charset,
                        std::optional<int> read_position) {
  if (from_charset.empty()) from_charset = "UTF-8";
  if (to_charset.empty()) to_charset = "GBK";
  outside<decltype(&CoInitialize)>("ole32.dll", "CoInitialize")(nullptr);
  Bytes converted = stream_convert(data, from_charset, to_charset, read_position);
  outside<decltype(&CoUninitialize)>("ole32.dll", "CoUninitialize")();
  return converted;
}

Bytes convert_code_page(const Bytes& data) {
  Text from_charset;
  Text to_charset;
  return convert_code_page(data, from_charset, to_charset);
}

Bytes stream_convert(const Bytes& data, const Text& from_charset, const Text& to_charset,
                     std::optional<int> read_position) {
  return read_bytes(stream_calls(data, from_charset, to_charset, read_position));
}
