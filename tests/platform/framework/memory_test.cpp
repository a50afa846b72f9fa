#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <new>

#include "platform/framework/fatal.h"
#include "tests/platform/framework/death_box.h"

// GCC says it runs under AddressSanitizer through a macro, clang through a feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(UNDER_ADDRESS_SANITIZER)
// AddressSanitizer's allocator reports an impossible size instead of failing
// it; let it fail as the system allocator does.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#endif

namespace {

volatile std::size_t impossible_size = std::size_t{1} << 62;

TEST(OutOfMemoryDeathTest, EndsInTheErrorBoxWithTheByteCount) {
  // 分配 4611686018427387904 字节内存失败! (AddressSanitizer warns ahead of the box.)
  const std::string message =
      "\xB7\xD6\xC5\xE4 4611686018427387904 \xD7\xD6\xBD\xDA\xC4\xDA\xB4\xE6\xCA\xA7\xB0\xDC!";
  EXPECT_EXIT(
      {
        set_error_box(write_box_unconverted);
        void* block = ::operator new(impossible_size);
        ::operator delete(block);
      },
      testing::ExitedWithCode(255), testing::EndsWith(error_box_text(0, message)));
  EXPECT_EXIT(
      {
        set_error_box(write_box_unconverted);
        void* block = ::operator new[](impossible_size, std::align_val_t{64});
        ::operator delete[](block, std::align_val_t{64});
      },
      testing::ExitedWithCode(255), testing::EndsWith(error_box_text(0, message)));
}

TEST(OutOfMemory, TheNonThrowingFormsGiveNull) {
  EXPECT_EQ(::operator new(impossible_size, std::nothrow), nullptr);
  EXPECT_EQ(::operator new[](impossible_size, std::align_val_t{64}, std::nothrow), nullptr);
}

TEST(Allocation, AlignedBlocksAreAlignedAndEmptyOnesDistinct) {
  void* aligned = ::operator new (3, std::align_val_t{256});
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned) % 256, 0u);
  ::operator delete (aligned, std::align_val_t{256});
  void* a = ::operator new(0);
  void* b = ::operator new(0);
  EXPECT_NE(a, b);
  ::operator delete(a);
  ::operator delete(b);
}

}  // namespace
