/*
 * Tests a COM layer in which CoInitialize keeps a count for each thread, and objects can be made
 * only while the calling thread holds a count. Only the stream class is registered. Class,
 * property and method names ignore letter case. A failed creation gives an object whose every put
 * and call fails.
 */
#include "platform/com/com.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(CoInitialize, CountsPerThreadAndObjectsNeedIt) {
  EXPECT_FALSE(Object::create("Adodb.Stream"));
  EXPECT_EQ(CoInitialize(nullptr), 0);
  // The first call on a thread gives 0 and any further call gives 1, and each call adds to the
  // count that CoUninitialize takes away.
  EXPECT_EQ(CoInitialize(nullptr), 1);
  CoUninitialize();
  EXPECT_TRUE(Object::create("Adodb.Stream"));

  bool created_on_other_thread = true;
  // This thread never called CoInitialize, so creation fails there even though the main thread
  // still holds a count.
  std::thread([&] { created_on_other_thread = bool(Object::create("Adodb.Stream")); }).join();
  EXPECT_FALSE(created_on_other_thread);

  CoUninitialize();
  EXPECT_FALSE(Object::create("Adodb.Stream"));
  CoUninitialize();  // one too many changes nothing
  EXPECT_EQ(CoInitialize(nullptr), 0);
  CoUninitialize();
}

class WithCom : public testing::Test {
 protected:
  void SetUp() override { CoInitialize(nullptr); }
  void TearDown() override { CoUninitialize(); }
};

TEST_F(WithCom, OnlyTheStreamClassIsRegistered) {
  EXPECT_TRUE(Object::create("ADODB.stream"));
  EXPECT_FALSE(Object::create("Scripting.Dictionary"));
  EXPECT_FALSE(Object::create(""));
}

TEST_F(WithCom, NoObjectDoesNothingAndGivesNothing) {
  Object none = Object::create("Adodb.Nothing");
  EXPECT_FALSE(none.put("Type", 1));
  EXPECT_FALSE(none.call("Open"));
  EXPECT_FALSE(none.call("Write", ByteArray{std::string("x")}));
  EXPECT_FALSE(none.call("Read"));
}

TEST_F(WithCom, NamesIgnoreCaseAndUnknownOnesFail) {
  Object stream = Object::create("Adodb.Stream");
  EXPECT_TRUE(stream.put("type", 1));
  EXPECT_TRUE(stream.call("OPEN"));
  EXPECT_TRUE(stream.call("write", ByteArray{std::string("abc")}));
  EXPECT_FALSE(stream.put("Size", 1));
  EXPECT_FALSE(stream.call("SaveToFile", WideString::from_ansi("x")));
  // Position takes a number, so a string is refused even though the name is known.
  EXPECT_FALSE(stream.put("Position", WideString::from_ansi("0")));  // wrong type
  EXPECT_TRUE(stream.put("position", 1));
  auto rest = stream.call("Read");
  ASSERT_TRUE(rest);
  // After writing "abc" the position is 3, and moving it back to 1 leaves "bc" to read.
  EXPECT_EQ(std::get<ByteArray>(*rest).bytes.view(), "bc");
}

}  // namespace
