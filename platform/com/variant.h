// The values that automation calls pass: the platform's wide string, byte
// arrays and integers, in one small variant type. Their bytes are shared
// between holders rather than copied, as COM passes references.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

// Bytes that several values hold at once without copying them; a holder that
// changes them first takes a copy of its own. Used on one thread, as the
// objects of a COM apartment are.
class SharedBytes {
 public:
  SharedBytes() = default;
  // Implicit, as a string is its bytes.
  SharedBytes(std::string bytes);
  // Bytes that stay the lender's, which keeps them unchanged for as long as
  // any holder has them: a caller's array handed in for one call.
  static SharedBytes borrowed(std::string_view bytes);

  std::string_view view() const { return view_; }
  std::size_t size() const { return view_.size(); }
  // The bytes from `offset` on, still shared.
  SharedBytes tail(std::size_t offset) const;
  // The first `size` bytes, still shared.
  SharedBytes head(std::size_t size) const;
  // The bytes, moved out when nothing else holds them and copied otherwise.
  std::string take() &&;
  // Writes `bytes` at `position` over what lies there, the bytes growing as
  // needed and zero bytes filling any gap before `position`.
  void write_at(std::size_t position, std::string_view bytes);

 private:
  // The bytes made this holder's alone, copied first when they are shared
  // or borrowed.
  std::string& own();

  std::shared_ptr<std::string> buffer_;  // none for borrowed bytes
  std::string_view view_;                // within *buffer_, or the lender's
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
  static WideString from_ansi(SharedBytes text);
  static WideString from_ansi(std::string text) { return from_ansi(SharedBytes(std::move(text))); }
  // The GBK bytes of the string, "?" for what GBK cannot hold
  // (WideCharToMultiByte to the ANSI code page); zero characters stay.
  SharedBytes to_ansi() const;
  // The characters encoded in `charset` (an iconv name) after `mark`;
  // malformed bytes and characters it cannot hold each become its "?".
  SharedBytes encoded(const std::string& charset, std::string_view mark = {}) const;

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
