// The program's global allocation: memory that cannot be had ends the process
// with the error box, as the framework does for every allocation it makes.
// Only the program links this; libraries see it through the executable.
#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/framework/fatal.h"

namespace {

[[noreturn]] void report_out_of_memory(std::size_t size) {
  // 分配 %d 字节内存失败!
  fatal_error(0, "\xB7\xD6\xC5\xE4 " + std::to_string(size) +
                     " \xD7\xD6\xBD\xDA\xC4\xDA\xB4\xE6\xCA\xA7\xB0\xDC!");
}

// Null when the memory cannot be had; a zero size still gives a unique block.
void* allocate(std::size_t size) noexcept { return std::malloc(size != 0 ? size : 1); }

void* allocate(std::size_t size, std::align_val_t alignment) noexcept {
  void* block = nullptr;
  std::size_t at_least = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
  return posix_memalign(&block, at_least, size != 0 ? size : 1) == 0 ? block : nullptr;
}

void* allocate_or_fail(std::size_t size) {
  void* block = allocate(size);
  if (block == nullptr) report_out_of_memory(size);
  return block;
}

void* allocate_or_fail(std::size_t size, std::align_val_t alignment) {
  void* block = allocate(size, alignment);
  if (block == nullptr) report_out_of_memory(size);
  return block;
}

}  // namespace

void* operator new(std::size_t size) { return allocate_or_fail(size); }
void* operator new[](std::size_t size) { return allocate_or_fail(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return allocate_or_fail(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return allocate_or_fail(size, alignment);
}

// The non-throwing forms keep their promise of a null result.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocate(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocate(size, alignment);
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(block);
}
