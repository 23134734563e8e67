/*
 * Checks the one-shot and the streaming base64 coders against fixed vectors, against OpenSSL's
 * encoder and against each other. The two stream helpers push one character at a time, append each
 * block a push hands back, take the rest from the flush and then free the coder. The decoding
 * helpers turn a failure into the text "<error>", so that results and failures can be compared as
 * plain strings. The inputs cluster around the sizes at which a buffer fills.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <openssl/evp.h>

#include "tev_base64.h"

namespace {

// Repeatable test data. 131 is odd, so each run of 256 bytes holds every byte value once, and n >>
// 8 alters the pattern from one run to the next. With seed 1 the first two bytes are 7 and 138.
std::string bytes(int len, int seed = 1) {
  std::string s;
  for (int n = 0; n < len; ++n) s += static_cast<char>((n * 131 + seed * 7) ^ (n >> 8));
  return s;
}

// Independent encoding of any length (no line breaks).
std::string reference_encode(const std::string &data) {
  // Four characters for every three bytes begun, plus one for the NUL that EVP_EncodeBlock writes.
  // Four bytes of data need 4 * 2 + 1 = 9.
  std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char *>(out.data()),
                          reinterpret_cast<const unsigned char *>(data.data()),
                          static_cast<int>(data.size()));
  // The returned count leaves out the NUL, so this cuts it off again.
  out.resize(static_cast<size_t>(n));
  return out;
}

// If blocks is given, it receives the length of each block in order, the one from the flush
// included, which shows where the coder handed out its output.
std::string stream_encode(const std::string &data, std::vector<int> *blocks = nullptr) {
  tev_base64_stream *c = tev_base64_stream_new(TEV_BASE64_ENCODE);
  std::string out;
  int len = 0;
  for (char ch : data) {
    // A push returns null while the block is still filling, and len must then be 0.
    if (const char *b = tev_base64_stream_push(c, static_cast<unsigned char>(ch), &len)) {
      out.append(b, static_cast<size_t>(len));
      if (blocks) blocks->push_back(len);
    } else {
      EXPECT_EQ(len, 0);
    }
  }
  if (const char *b = tev_base64_stream_flush(c, &len)) {
    out.append(b, static_cast<size_t>(len));
    if (blocks) blocks->push_back(len);
  }
  tev_base64_stream_free(c);
  return out;
}

// Decodes text through a streaming coder; "<error>" when the flush reports
// a malformed tail.
std::string stream_decode(const std::string &text) {
  tev_base64_stream *c = tev_base64_stream_new(TEV_BASE64_DECODE);
  std::string out;
  int len = 0;
  for (char ch : text)
    if (const char *b = tev_base64_stream_push(c, ch, &len)) out.append(b, static_cast<size_t>(len));
  // Null from the flush has two meanings: with len 0 nothing was left over, with a negative len
  // the tail was malformed. In the second case the marker also replaces what was decoded before.
  const char *b = tev_base64_stream_flush(c, &len);
  if (b) {
    out.append(b, static_cast<size_t>(len));
  } else if (len < 0) {
    out = "<error>";
  }
  tev_base64_stream_free(c);
  return out;
}

// len starts at -2, which is neither a length nor the -1 expected on failure, so a decoder that
// leaves it unset is noticed.
std::string decode(const std::string &text, int *len_out = nullptr) {
  int len = -2;
  const unsigned char *b = tev_base64_decode(text.c_str(), static_cast<int>(text.size()), &len);
  if (len_out) *len_out = len;
  if (!b) return "<error>";
  EXPECT_EQ(b[len], 0);  // usable as a text
  return std::string(reinterpret_cast<const char *>(b), static_cast<size_t>(len));
}

TEST(Base64, Rfc4648VectorsBothWays) {
  const struct { const char *plain, *coded, *unpadded; } cases[] = {
      {"", "", ""},           {"f", "Zg==", "Zg"},         {"fo", "Zm8=", "Zm8"},
      {"foo", "Zm9v", "Zm9v"}, {"foob", "Zm9vYg==", "Zm9vYg"}, {"fooba", "Zm9vYmE=", "Zm9vYmE"},
      {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
  };
  for (const auto &c : cases) {
    int len = -1;
    EXPECT_STREQ(tev_base64_encode(c.plain, static_cast<int>(strlen(c.plain)), &len), c.coded);
    EXPECT_EQ(len, static_cast<int>(strlen(c.coded)));
    EXPECT_EQ(decode(c.coded), c.plain);
    // Missing padding is accepted by the one-shot decoder: "Zg" gives "f" just as "Zg==" does.
    EXPECT_EQ(decode(c.unpadded), c.plain);
    EXPECT_EQ(stream_encode(c.plain), c.coded);
    EXPECT_EQ(stream_decode(c.coded), c.plain);
  }
  // All byte values, the largest one-shot input.
  std::string all = bytes(TEV_BASE64_BUFSIZ);
  const char *text = tev_base64_encode(all.data(), TEV_BASE64_BUFSIZ, nullptr);
  EXPECT_EQ(text, reference_encode(all));
  std::string coded = text;
  // The encoded text is longer than the one-shot decoder accepts, so only its first
  // TEV_BASE64_BUFSIZ characters are decoded. 1536 bytes come from 1536 / 3 * 4 = 2048 characters,
  // which is a whole number of groups.
  EXPECT_EQ(decode(coded.substr(0, TEV_BASE64_BUFSIZ)), all.substr(0, 1536));
}

TEST(Base64, LengthIsTakenFromArgumentAndZero) {
  int len = 0;
  // Only the first 4 of the 8 characters count, so "bar" must not appear.
  const unsigned char *b = tev_base64_decode("Zm9vYmFy", 4, &len);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(b), 3), "foo");
  EXPECT_EQ(len, 3);
  // The length of 9 reaches past the embedded NUL, yet decoding ends there, with 3 bytes and no
  // error.
  b = tev_base64_decode("Zm9v\0YmFy", 9, &len);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(len, 3);
}

TEST(Base64, MalformedTextGivesErrorNotAbort) {
  const std::string longest(TEV_BASE64_BUFSIZ, 'A');
  // The one-shot decoder is strict: line breaks and blanks, which the streams skip, are errors
  // here, as are a fifth lone character and misplaced padding.
  const char *bad[] = {"Zm9v\nYmFy", "Zm9v YmFy", "Zm9v*mFy", "Zm9vY", "=Zm9", "Z=m9",
                       "Zm9v=", "\xc4\xd6", "Zm9vYmFy\r\n"};
  for (const char *t : bad) {
    int len = 0;
    EXPECT_EQ(decode(t, &len), "<error>") << t;
    EXPECT_EQ(len, -1) << t;
  }
  EXPECT_EQ(decode(longest).size(), 1536u);
  // One group more than the limit is refused as a whole, not cut short.
  EXPECT_EQ(decode(longest + "AAAA"), "<error>");
  EXPECT_EQ(tev_base64_decode(nullptr, 4, nullptr), nullptr);
  EXPECT_EQ(tev_base64_decode("Zm9v", -1, nullptr), nullptr);
  // A lone final character in a stream carries no whole byte.
  EXPECT_EQ(stream_decode("Zm9vY"), "<error>");
}

// The 4000-byte example: one full block at byte 2046, the rest at the flush.
TEST(Base64, EncodingStreamBlocks) {
  std::string data = bytes(4000, 3);
  std::vector<int> blocks;
  EXPECT_EQ(stream_encode(data, &blocks), reference_encode(data));
  // 2046 bytes are 682 groups of three, giving 2728 characters without padding. The other 1954
  // bytes begin 652 groups, giving 2608.
  EXPECT_EQ(blocks, (std::vector<int>{2728, 2608}));
}

// Inputs that end on, just before and just after every block boundary of
// both stream modes; decoding with and without line breaks.
TEST(Base64, StreamsMatchReferenceAcrossBoundaries) {
  for (int len : {0, 1, 2, 3, 1535, 1536, 1537, 2045, 2046, 2047, 2048, 3071, 3072, 3073, 4092,
                  4093, 6138, 6139, 10000}) {
    std::string data = bytes(len, len);
    std::string coded = reference_encode(data);
    ASSERT_EQ(stream_encode(data), coded) << len;
    EXPECT_EQ(stream_decode(coded), data) << len;
    std::string wrapped;
    // 76 is a multiple of four, so these line breaks fall between groups, never inside one.
    for (size_t n = 0; n < coded.size(); n += 76) wrapped += coded.substr(n, 76) + "\r\n";
    EXPECT_EQ(stream_decode(wrapped), data) << len;
    // Longer data would need more characters than one call of the one-shot decoder takes.
    if (len <= 1536) {
      EXPECT_EQ(decode(coded), data) << len;
    }
  }
}

// The one-call decoder gives what the stream gives, whatever stands between
// the characters and wherever the groups break.
TEST(Base64, DecodeTextAsTheStreamDoes) {
  std::string long_coded = reference_encode(bytes(5000, 9));
  std::string wrapped;
  for (size_t n = 0; n < long_coded.size(); n += 76) wrapped += long_coded.substr(n, 76) + "\n";
  // The last entry drops the first character, so its line breaks fall inside groups of four.
  for (const std::string &text :
       {std::string(), std::string("TWFu"), std::string("TWE="), std::string("TQ=="),
        std::string("T"), std::string("TWFuTQ"), std::string("TW\r\nFu\tT Q=="),
        std::string("T=W=F=u"), std::string("TWFu\n  T"), std::string("\x80TW\xffFu"),
        std::string("==TWFu=="), long_coded, wrapped, wrapped.substr(1)}) {
    // Three bytes for each four characters plus two for a partial group: "TWFuTQ" gets 5 and needs
    // 4. Empty text still gets 2, so out.data() is a real buffer.
    std::vector<unsigned char> out(text.size() / 4 * 3 + 2);
    const int n = tev_base64_decode_text(text.data(), text.size(), out.data());
    const std::string got =
        n < 0 ? "<error>" : std::string(reinterpret_cast<const char *>(out.data()), static_cast<size_t>(n));
    EXPECT_EQ(got, stream_decode(text)) << text.substr(0, 40);
  }
}

TEST(Base64, StreamFlushOfEmptyBufferIsNull) {
  tev_base64_stream *c = tev_base64_stream_new(TEV_BASE64_DECODE);
  int len = 7;
  EXPECT_EQ(tev_base64_stream_flush(c, &len), nullptr);
  EXPECT_EQ(len, 0);
  // A skipped character leaves nothing in the buffer, so the flush after it is null again.
  EXPECT_EQ(tev_base64_stream_push(c, '\n', &len), nullptr);
  EXPECT_EQ(tev_base64_stream_flush(c, &len), nullptr);
  tev_base64_stream_free(c);
}

}  // namespace
