// Shared bytes and the platform's wide string, kept in the charset it came in.
#include "platform/com/variant.h"

#include <algorithm>

#include "base/charset.h"
#include "platform/com/charset.h"

// buffer_ is declared before view_, so it exists when view_ is set over it.
SharedBytes::SharedBytes(std::string bytes)
    : buffer_(std::make_shared<std::string>(std::move(bytes))), view_(*buffer_) {}

SharedBytes SharedBytes::borrowed(std::string_view bytes) {
  SharedBytes lent;
  // With no buffer_, own() copies these bytes before any change.
  lent.view_ = bytes;
  return lent;
}

SharedBytes SharedBytes::tail(std::size_t offset) const {
  SharedBytes rest = *this;
  // min keeps an offset past the end from failing: tail(10) of 4 bytes is empty.
  rest.view_.remove_prefix(std::min(offset, size()));
  return rest;
}

SharedBytes SharedBytes::head(std::size_t size) const {
  SharedBytes first = *this;
  // substr clamps `size` the same way, so head(10) of 4 bytes is all 4.
  first.view_ = view_.substr(0, size);
  return first;
}

std::string SharedBytes::take() && {
  // After own() the buffer is this holder's alone, so moving it out copies nothing more; the reset
  // leaves this holder empty.
  std::string bytes = std::move(own());
  *this = SharedBytes();
  return bytes;
}

void SharedBytes::write_at(std::size_t position, std::string_view bytes) {
  std::string& content = own();
  if (position > content.size()) content.resize(position);
  // Only the bytes that lie past `position` are replaced: 4 bytes at 2 in 3 bytes replace 1 and
  // append 3, giving 6; after a resize from 3 to 5, nothing is replaced and 2 bytes at 5 give 7.
  content.replace(position, std::min(bytes.size(), content.size() - position), bytes);
  view_ = content;
}

std::string& SharedBytes::own() {
  // A shared or borrowed buffer is copied; a sole one is trimmed in place instead.
  if (buffer_ == nullptr || buffer_.use_count() != 1) {
    buffer_ = std::make_shared<std::string>(view_);
  } else {
    // resize cuts what follows the view and erase removes what precedes it: a view of bytes 3 to 7
    // in 10 leaves 4 bytes.
    const auto offset = static_cast<std::size_t>(view_.data() - buffer_->data());
    buffer_->resize(offset + view_.size());
    buffer_->erase(0, offset);
  }
  view_ = *buffer_;
  return *buffer_;
}

WideString::WideString(SharedBytes bytes, std::string charset)
    : bytes_(std::move(bytes)), charset_(std::move(charset)) {}

WideString WideString::from_ansi(SharedBytes text) {
  return WideString(std::move(text), kAnsiCodePage);
}

SharedBytes WideString::to_ansi() const { return encoded(kAnsiCodePage); }

SharedBytes WideString::encoded(const std::string& charset, std::string_view mark) const {
  // Empty bytes need no conversion in any charset.
  const bool as_they_are = charset == charset_ || bytes_.size() == 0;
  if (as_they_are && mark.empty()) return bytes_;
  // The mark and the text written into one string, so that neither is copied again.
  std::string bytes(mark);
  if (as_they_are) {
    bytes += bytes_.view();
  } else {
    // The converted text is appended after the mark already in `bytes`.
    LenientConverter(charset_.c_str(), charset.c_str(), question_mark(charset))
        .convert(bytes_.view(), bytes);
  }
  return bytes;
}
