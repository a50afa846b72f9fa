// The values that automation calls pass: the platform's wide string, byte
// arrays and integers, in one small variant type. Their bytes are shared
// between holders rather than copied, as COM passes references.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>

// Bytes that several values hold at once without copying them; a holder that
// changes them first takes a copy of its own. Used on one thread, as the
// objects of a COM apartment are.
class SharedBytes {
 public:
  SharedBytes() = default;
  // Implicit, as a string is its bytes.
  SharedBytes(std::string bytes);

  std::string_view view() const;
  std::size_t size() const { return view().size(); }
  // The bytes from `offset` on, still shared.
  SharedBytes tail(std::size_t offset) const;
  // The bytes, moved out when nothing else holds them and copied otherwise.
  std::string take() &&;
  // The bytes to change in place, copied first when they are shared.
  std::string& writable();

 private:
  std::shared_ptr<std::string> buffer_;
  std::size_t offset_ = 0;
};

// A string as automation passes it. It keeps the bytes it was made from with
// their charset and converts them only when they are asked for in another, so
// a text handed on unchanged costs no conversion. Malformed bytes turn into
// the replacement only then.
class WideString {
 public:
  WideString() = default;
  // The characters of `bytes`, encoded in `charset` (an iconv name).
  WideString(SharedBytes bytes, std::string charset);

  // The string for the GBK `text` (MultiByteToWideChar from the ANSI code page).
  static WideString from_ansi(std::string text);
  // The GBK bytes of the string, "?" for what GBK cannot hold
  // (WideCharToMultiByte to the ANSI code page); zero characters stay.
  std::string to_ansi() const;
  // The characters encoded in `charset` (an iconv name); malformed bytes and
  // characters it cannot hold each become its "?".
  SharedBytes encoded(const std::string& charset) const;

 private:
  SharedBytes bytes_;
  std::string charset_;
};

// A one-dimensional array of bytes (a SAFEARRAY of VT_UI1).
struct ByteArray {
  SharedBytes bytes;
};

// An automation value: empty, a 32-bit integer, a string or a byte array.
using Variant = std::variant<std::monostate, int, WideString, ByteArray>;
