// The byte-string types every layer shares: the system's GBK texts and the
// counted byte arrays that carry bodies and conversions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// GBK bytes, never a zero byte: a zero ends a text.
using Text = std::string;
using TextList = std::vector<Text>;

// A counted array of bytes (a request body, a reply body before decoding, the
// input and output of the code-page conversion). Kept apart from Text so that
// overloads tell the two apart; it may hold zero bytes.
class Bytes {
 public:
  Bytes() = default;
  explicit Bytes(std::string bytes) : bytes_(std::move(bytes)) {}
  Bytes(const void* data, std::size_t size) : bytes_(static_cast<const char*>(data), size) {}

  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  const char* data() const { return bytes_.data(); }
  std::string_view view() const { return bytes_; }
  void append(std::string_view more) { bytes_.append(more); }
  // Hands the bytes over without copying them.
  std::string release() && { return std::move(bytes_); }

  friend bool operator==(const Bytes&, const Bytes&) = default;

 private:
  std::string bytes_;
};
