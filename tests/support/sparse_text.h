// A text longer than INT_MAX bytes that costs no memory: a private anonymous
// mapping whose pages read as zero bytes until written, with a few bytes put
// where a test needs them. Zero bytes are one-byte characters to the scans.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string_view>

class SparseText {
 public:
  explicit SparseText(std::size_t size) : size_(size) {
    void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (pages == MAP_FAILED) throw std::runtime_error("no room to map a sparse text");
    data_ = static_cast<char*>(pages);
    // Read through huge pages, a scan of the whole text takes a thousand page
    // faults rather than half a million.
    madvise(pages, size, MADV_HUGEPAGE);
  }
  ~SparseText() { munmap(data_, size_); }
  SparseText(const SparseText&) = delete;
  SparseText& operator=(const SparseText&) = delete;

  // Writes `bytes` at the zero-based `offset`.
  void put(std::size_t offset, std::string_view bytes) {
    std::memcpy(data_ + offset, bytes.data(), bytes.size());
  }
  std::string_view view() const { return {data_, size_}; }

 private:
  char* data_;
  std::size_t size_;
};
