// Shared bytes and the platform's wide string, kept in the charset it came in.
#include "platform/com/variant.h"

#include <algorithm>

#include "base/charset.h"
#include "platform/com/charset.h"

SharedBytes::SharedBytes(std::string bytes)
    : buffer_(std::make_shared<std::string>(std::move(bytes))) {}

std::string_view SharedBytes::view() const {
  return buffer_ ? std::string_view(*buffer_).substr(offset_) : std::string_view();
}

SharedBytes SharedBytes::tail(std::size_t offset) const {
  SharedBytes rest = *this;
  rest.offset_ += std::min(offset, size());
  return rest;
}

std::string SharedBytes::take() && {
  if (buffer_.use_count() != 1) return std::string(view());
  buffer_->erase(0, offset_);
  return std::move(*buffer_);
}

std::string& SharedBytes::writable() {
  if (buffer_.use_count() != 1) {
    buffer_ = std::make_shared<std::string>(view());
  } else {
    buffer_->erase(0, offset_);
  }
  offset_ = 0;
  return *buffer_;
}

WideString::WideString(SharedBytes bytes, std::string charset)
    : bytes_(std::move(bytes)), charset_(std::move(charset)) {}

WideString WideString::from_ansi(std::string text) {
  return WideString(std::move(text), kAnsiCodePage);
}

std::string WideString::to_ansi() const { return encoded(kAnsiCodePage).take(); }

SharedBytes WideString::encoded(const std::string& charset) const {
  if (charset == charset_ || bytes_.size() == 0) return bytes_;
  return convert_leniently(bytes_.view(), charset_.c_str(), charset.c_str(), question_mark(charset))
      .value_or(std::string());
}
