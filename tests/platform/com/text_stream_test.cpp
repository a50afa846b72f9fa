/*
 * Exercises the stream object's two modes. Bytes written in byte mode (Type 1) are read back in
 * text mode (Type 2) through a named charset and handed over as GBK, and GBK text written in a
 * charset comes back as bytes. The helpers take the calls in the order the stream requires: open,
 * set the type, write, then rewind, because Type changes only at position 0. Other tests pin down
 * unknown charsets, positions past the end, closing and reopening, and copying before writing over
 * shared bytes.
 */
#include <gtest/gtest.h>

#include "platform/com/com.h"

namespace {

class Stream : public testing::Test {
 protected:
  void SetUp() override { CoInitialize(nullptr); }
  void TearDown() override { CoUninitialize(); }

  // A stream opened in byte mode and filled with `bytes`, rewound.
  Object stream_holding(const std::string& bytes) {
    Object stream = Object::create("Adodb.Stream");
    stream.put("Type", 1);
    stream.call("Open");
    stream.call("Write", ByteArray{bytes});
    // Without this rewind the position would stay past the written bytes, and the later read would
    // start there and find nothing.
    stream.put("Position", 0);
    return stream;
  }

  // The GBK text that ReadText gives in `charset`; "<failed>" when it fails.
  std::string read_text(Object& stream, const std::string& charset) {
    // Switching to text mode needs position 0, which is where stream_holding leaves the stream.
    stream.put("Type", 2);
    stream.put("Charset", WideString::from_ansi(charset));
    auto text = stream.call("ReadText");
    return text ? std::string(std::get<WideString>(*text).to_ansi().view()) : "<failed>";
  }

  // The bytes of a new stream after WriteText of the GBK `texts` in `charset`.
  std::string written_bytes(const std::string& charset, std::initializer_list<std::string> texts) {
    // No Type is set here, so the expected bytes rely on a new stream accepting WriteText as it
    // is.
    Object stream = Object::create("Adodb.Stream");
    stream.call("Open");
    EXPECT_TRUE(stream.put("Charset", WideString::from_ansi(charset)));
    for (const std::string& text : texts) stream.call("WriteText", WideString::from_ansi(text));
    // Rewinds before switching to byte mode, because Type can change only at position 0.
    stream.put("Position", 0);
    stream.put("Type", 1);
    auto bytes = stream.call("Read");
    return bytes ? std::string(std::get<ByteArray>(*bytes).bytes.view()) : "<failed>";
  }
};

TEST_F(Stream, ReadsTextInItsCharsetLeniently) {
  struct {
    const char* label;
    std::string bytes;
    std::string charset;
    std::string gbk;
  } cases[] = {
      {"Chinese", "\xE4\xB8\xAD\xE6\x96\x87", "UTF-8", "\xD6\xD0\xCE\xC4"},
      {"mark skipped",
       "\xEF\xBB\xBF"
       "a",
       "utf-8", "a"},
      {"mark only at the start", "a\xEF\xBB\xBF", "UTF-8", "a?"},
      {"Unicode is UTF-16LE",
       std::string("\xFF\xFE\x2D\x4E"
                   "a\0",
                   6),
       "Unicode",
       "\xD6\xD0"
       "a"},
      {"malformed byte",
       "a\xFF"
       "b",
       "UTF-8", "a?b"},
      {"stray continuation bytes",
       "\x80\x80"
       "c",
       "UTF-8", "??c"},
      {"cut-off character", "a\xE4\xB8", "UTF-8", "a?"},
      {"odd UTF-16 byte", std::string("a\0b", 3), "Unicode", "a?"},
      {"beyond GBK",
       "\xF0\x9F\x98\x80"
       "x\xC5\xBF",
       "UTF-8", "?x?"},
      {"GB2312 reads code page 936", "\x88\xD2", "GB2312", "\x88\xD2"},
      {"zero character stays", std::string("a\0b", 3), "UTF-8", std::string("a\0b", 3)},
      {"empty", "", "UTF-8", ""},
  };
  // A fresh stream for each case keeps one case's type and position from reaching the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Object stream = stream_holding(c.bytes);
    EXPECT_EQ(read_text(stream, c.charset), c.gbk);
  }
}

// A byte order mark is written once, before the first text, even when that text is empty. This
// happens for UTF-8, for Unicode (little-endian) and for UnicodeFFFE (big-endian) only. GBK and
// ISO-8859-1 get no mark, and a character outside ISO-8859-1 becomes '?'.
TEST_F(Stream, WritesTextWithAByteOrderMarkAtTheStartForUnicodeCharsets) {
  const std::string chinese = "\xD6\xD0";  // 中
  EXPECT_EQ(written_bytes("UTF-8", {chinese, "a"}),
            "\xEF\xBB\xBF\xE4\xB8\xAD"
            "a");
  EXPECT_EQ(written_bytes("Unicode", {chinese}), "\xFF\xFE\x2D\x4E");
  EXPECT_EQ(written_bytes("UnicodeFFFE", {chinese}), "\xFE\xFF\x4E\x2D");
  EXPECT_EQ(written_bytes("GBK", {chinese, "a"}),
            "\xD6\xD0"
            "a");
  EXPECT_EQ(written_bytes("UTF-8", {""}), "\xEF\xBB\xBF");
  EXPECT_EQ(written_bytes("ISO-8859-1", {chinese, "a"}), "?a");
}

// After a refused charset the stream has none it can use, so ReadText and WriteText both fail
// until a known one is set. Letter case does not matter, but an empty name, a suffix or a leading
// space is refused.
TEST_F(Stream, AnUnknownCharsetFailsAndStopsTextUntilAKnownOneIsSet) {
  Object stream = stream_holding("abc");
  stream.put("Type", 2);
  EXPECT_FALSE(stream.put("Charset", WideString::from_ansi("no-such-charset")));
  EXPECT_FALSE(stream.call("ReadText"));
  EXPECT_FALSE(stream.call("WriteText", WideString::from_ansi("x")));
  for (const char* refused : {"", "UTF-8//IGNORE", " UTF-8"}) {
    SCOPED_TRACE(refused);
    EXPECT_FALSE(stream.put("Charset", WideString::from_ansi(refused)));
  }
  EXPECT_EQ(read_text(stream, "us-ascii"), "abc");
}

TEST_F(Stream, KeepsToTheRulesOfItsTypeAndPosition) {
  Object stream = stream_holding("abc");
  EXPECT_FALSE(stream.call("Open"));      // open already
  EXPECT_FALSE(stream.call("ReadText"));  // byte mode
  EXPECT_FALSE(stream.put("Position", -1));
  // Position 5 is past the end of "abc": setting it succeeds, and Read there gives no bytes.
  EXPECT_TRUE(stream.put("Position", 5));  // beyond the end: nothing to read
  EXPECT_EQ(std::get<ByteArray>(*stream.call("Read")).bytes.view(), "");
  EXPECT_TRUE(stream.put("Position", 4));
  EXPECT_FALSE(stream.put("Type", 2));  // only at the start
  // Writing at 4 in the three bytes "abc" fills position 3 with a zero, giving "abc\0d".
  EXPECT_TRUE(
      stream.call("Write", ByteArray{std::string("d")}));  // the gap is filled with a zero byte
  EXPECT_TRUE(stream.put("Position", 1));
  // Overwrites positions 1 and 2 in place, so "abc\0d" becomes "aXY\0d" and the length stays 5.
  EXPECT_TRUE(stream.call("Write", ByteArray{std::string("XY")}));  // over what is there
  EXPECT_TRUE(stream.put("Position", 0));
  EXPECT_TRUE(stream.put("Type", 2));
  EXPECT_FALSE(stream.call("Write", ByteArray{std::string("x")}));  // text mode
  EXPECT_FALSE(stream.call("Read"));
  // The zero byte survives decoding, so the text is the five characters a, X, Y, zero and d.
  EXPECT_EQ(read_text(stream, "UTF-8"), std::string("aXY\0d", 5));

  // Close succeeds once. A second Close fails, and so does any Position put on the closed stream.
  EXPECT_TRUE(stream.call("Close"));
  EXPECT_FALSE(stream.call("Close"));
  EXPECT_FALSE(stream.put("Position", 0));
  // Reopening discards the bytes but keeps the Type of 2 set before Close.
  EXPECT_TRUE(stream.call("Open"));  // empty again, still in text mode
  EXPECT_EQ(read_text(stream, "UTF-8"), "");
}

// The stream shares the bytes written to it and read from it: writing over
// them copies them first, so that no other holder sees the change.
TEST_F(Stream, WritingOverSharedOrLentBytesLeavesTheirOtherHoldersAlone) {
  const std::string lent = "abc";
  Object stream = Object::create("Adodb.Stream");
  stream.put("Type", 1);
  stream.call("Open");
  stream.call("Write", ByteArray{SharedBytes::borrowed(lent)});
  stream.put("Position", 1);
  auto read = stream.call("Read");
  stream.put("Position", 1);
  // This write lands on bytes borrowed from `lent` and also held by `read`, so the checks below
  // expect the stream to copy them first: "abc" becomes "aXc" in the stream only.
  stream.call("Write", ByteArray{std::string("X")});
  const SharedBytes shared(std::string("yz"));
  // At position 2 this overwrites 'c' and extends the stream: "aXc" becomes "aXyz".
  stream.call("Write", ByteArray{shared});
  stream.put("Position", 0);
  // "aXyz" becomes "WXyz", and `lent`, `read` and `shared` must all keep their own bytes.
  stream.call("Write", ByteArray{std::string("W")});
  EXPECT_EQ(lent, "abc");
  EXPECT_EQ(std::get<ByteArray>(*read).bytes.view(), "bc");
  EXPECT_EQ(shared.view(), "yz");
  stream.put("Position", 0);
  EXPECT_EQ(std::get<ByteArray>(*stream.call("Read")).bytes.view(), "WXyz");
}

TEST(WideString, ConvertsBetweenCharsetsAndCopiesWithinOne) {
  // A WideString made from UTF-8 bytes converts both to GBK and to UTF-16LE.
  WideString chinese(std::string("\xE4\xB8\xAD"), "UTF-8");
  EXPECT_EQ(chinese.to_ansi().view(), "\xD6\xD0");
  EXPECT_EQ(chinese.encoded("UTF-16LE").view(), "\x2D\x4E");
  // A GBK text stays the bytes it was made of.
  EXPECT_EQ(WideString::from_ansi("\xD6\xD0\x88\xD2").to_ansi().view(), "\xD6\xD0\x88\xD2");
  EXPECT_EQ(WideString::from_ansi("\xD6\xD0").encoded("UTF-8").view(), "\xE4\xB8\xAD");
}

}  // namespace
