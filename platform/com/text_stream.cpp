// The stand-in's "Adodb.Stream" object.
#include "platform/com/text_stream.h"

#include <algorithm>

#include "platform/com/charset.h"

bool TextStream::set_type(int type) {
  // Any value other than the two constants fails, and so does any change once the position has
  // left 0, even back to the same type.
  if ((type != kBinary && type != kText) || position_ != 0) return false;
  type_ = type;
  return true;
}

bool TextStream::set_position(int position) {
  // No check against the size: a position past the end makes read and read_text return nothing,
  // and a later write pads the gap with zero bytes.
  if (!open_ || position < 0) return false;
  position_ = static_cast<std::size_t>(position);
  return true;
}

bool TextStream::set_charset(std::string_view name) {
  charset_ = iconv_charset(name);
  return !charset_.empty();
}

bool TextStream::open() {
  if (open_) return false;
  open_ = true;
  return true;
}

bool TextStream::close() {
  if (!open_) return false;
  open_ = false;
  bytes_ = SharedBytes();
  position_ = 0;
  return true;
}

bool TextStream::write(const SharedBytes& bytes) {
  if (!open_ || type_ != kBinary) return false;
  store(bytes);
  return true;
}

std::optional<ByteArray> TextStream::read() {
  if (!open_ || type_ != kBinary) return std::nullopt;
  ByteArray array{bytes_.tail(position_)};
  // max keeps a position already past the end where it is, so a position of 10 in a 4-byte stream
  // stays 10 rather than falling back to 4.
  position_ = std::max(position_, bytes_.size());
  return array;
}

std::optional<WideString> TextStream::read_text() {
  if (!open_ || type_ != kText || charset_.empty()) return std::nullopt;
  SharedBytes text = bytes_.tail(position_);
  std::string_view mark = byte_order_mark(charset_);
  // The mark is dropped only when reading starts at byte 0; an empty mark always matches and
  // removes nothing.
  if (position_ == 0 && text.view().starts_with(mark)) text = text.tail(mark.size());
  position_ = std::max(position_, bytes_.size());
  return WideString(std::move(text), charset_);
}

bool TextStream::write_text(const WideString& text) {
  if (!open_ || type_ != kText || charset_.empty()) return false;
  // The mark is written only at position 0, so text written after a repositioning carries none.
  store(text.encoded(charset_, position_ == 0 ? byte_order_mark(charset_) : ""));
  return true;
}

void TextStream::store(const SharedBytes& bytes) {
  // An empty stream at 0 shares the caller's bytes; one at position 5 instead goes through
  // write_at, and 3 bytes land after 5 zero bytes, making 8.
  if (bytes_.size() == 0 && position_ == 0) {
    bytes_ = bytes;
  } else {
    bytes_.write_at(position_, bytes.view());
  }
  position_ += bytes.size();
}
