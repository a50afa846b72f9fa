// The stand-in's "Adodb.Stream" object: a stream of bytes that is read and
// written either as bytes or as text in a charset.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/com/variant.h"

class TextStream {
 public:
  static constexpr int kBinary = 1;
  static constexpr int kText = 2;

  // Type: kBinary or kText; it changes only at the start of the stream.
  bool set_type(int type);
  // Position in bytes, in an open stream. Beyond the end nothing is read, and
  // writing there fills the gap with zero bytes.
  bool set_position(int position);
  // Charset of text read and written, letter case ignored. An unknown name
  // fails, and text can be neither read nor written until a known one is set.
  bool set_charset(std::string_view name);

  // Opens the stream empty at position 0; fails when it is open.
  bool open();
  // Closes the stream and drops its content; fails when it is closed.
  bool close();
  // Writes `bytes` at the position (binary type); the stream grows as needed.
  bool write(const SharedBytes& bytes);
  // The bytes from the position to the end (binary type), moving to the end.
  std::optional<ByteArray> read();
  // The text from the position to the end (text type), moving to the end; a
  // byte-order mark at the start of the stream is skipped.
  std::optional<WideString> read_text();
  // Writes `text` encoded in the charset at the position (text type); at the
  // start of the stream a UTF-8 or UTF-16 text begins with a byte-order mark.
  bool write_text(const WideString& text);

 private:
  // Writes `bytes` over what lies at the position and moves past them; an
  // empty stream takes them without copying.
  void store(const SharedBytes& bytes);

  bool open_ = false;
  int type_ = kText;
  std::string charset_ = "UTF-16LE";  // "Unicode", as a new stream starts
  SharedBytes bytes_;
  std::size_t position_ = 0;
};
