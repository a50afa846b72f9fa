#include "platform/framework/outside.h"

#include <gtest/gtest.h>

#include "platform/framework/fatal.h"
#include "tests/platform/framework/death_box.h"

namespace {

using Answer = int (*)(int);

TEST(OutsideFunction, FindsAFunctionOfTheLibraryBesideTheProgram) {
  auto answer = outside<Answer>("zolvanttest.dll", "zolvant_test_answer");
  EXPECT_EQ(answer(1), 43);
  // The library name is a Windows one: letter case and the ".dll" do not matter.
  EXPECT_EQ(outside<Answer>("ZolvantTest.DLL", "zolvant_test_answer"), answer);
  EXPECT_EQ(outside<Answer>("zolvanttest", "zolvant_test_answer"), answer);
}

TEST(OutsideFunction, LoadsAgainAfterTheLibrariesAreReleased) {
  outside<Answer>("zolvanttest.dll", "zolvant_test_answer");
  release_outside_libraries();
  EXPECT_EQ(outside<Answer>("zolvanttest.dll", "zolvant_test_answer")(0), 42);
  release_outside_libraries();
}

// The box text for a function that cannot be loaded, as the user sees it.
std::string missing_function_box(const std::string& library, const std::string& function) {
  // 运行时出错! CR LF CR LF 错误信息：无法找到指定DLL库文件“library”中的输出命令“function” CR LF
  return "\xD4\xCB\xD0\xD0\xCA\xB1\xB3\xF6\xB4\xED!\r\n\r\n"
         "\xB4\xED\xCE\xF3\xD0\xC5\xCF\xA2\xA3\xBA"
         "\xCE\xDE\xB7\xA8\xD5\xD2\xB5\xBD\xD6\xB8\xB6\xA8\x44\x4C\x4C\xBF\xE2\xCE\xC4\xBC\xFE\xA1"
         "\xB0" +
         library + "\xA1\xB1\xD6\xD0\xB5\xC4\xCA\xE4\xB3\xF6\xC3\xFC\xC1\xEE\xA1\xB0" + function +
         "\xA1\xB1\r\n";
}

TEST(OutsideFunctionDeathTest, MissingLibraryEndsInTheErrorBox) {
  EXPECT_EXIT(
      {
        set_error_box(write_box_unconverted);
        outside_function("Nowhere.dll", "InternetOpenA");
      },
      testing::ExitedWithCode(255),
      testing::Eq(missing_function_box("Nowhere.dll", "InternetOpenA")));
}

TEST(OutsideFunctionDeathTest, MissingFunctionEndsInTheErrorBox) {
  EXPECT_EXIT(
      {
        set_error_box(write_box_unconverted);
        outside_function("zolvanttest.dll", "CoInitialize");
      },
      testing::ExitedWithCode(255),
      testing::Eq(missing_function_box("zolvanttest.dll", "CoInitialize")));
}

}  // namespace
