// Code page 1252 and UTF-8: the strict conversion refuses what the code page cannot hold, the lossy
// one replaces it, and both read only well-formed UTF-8.
#include "newsroom/lib/code_page.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace folio::newsroom {
namespace {

struct Utf8Case {
  const char* what;
  std::string input;
  bool strictOk;
  std::string strict;  // the strict conversion's text when it succeeds, else what *bad names
  std::string lossy;
};

void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.what; }

class Utf8Conversion : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Conversion, StrictRefusesAndLossyReplaces) {
  const Utf8Case& c = GetParam();
  std::string out, bad;
  ASSERT_EQ(Utf8ToCp1252Strict(c.input, &out, &bad), c.strictOk);
  EXPECT_EQ(c.strictOk ? out : bad, c.strict);
  EXPECT_EQ(Utf8ToCp1252Lossy(c.input), c.lossy);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Conversion,
    ::testing::Values(Utf8Case{"empty", "", true, "", ""},
                      Utf8Case{"ascii", "Page No.", true, "Page No.", "Page No."},
                      Utf8Case{"euro at 0x80",
                               "\xE2\x82\xAC"
                               "5",
                               true,
                               "\x80"
                               "5",
                               "\x80"
                               "5"},
                      Utf8Case{"trademark at 0x99", "\xE2\x84\xA2", true, "\x99", "\x99"},
                      Utf8Case{"y diaeresis at 0x9F", "\xC5\xB8", true, "\x9F", "\x9F"},
                      Utf8Case{"quotes and dashes",
                               "\xE2\x80\x9C"
                               "a\xE2\x80\x94"
                               "b\xE2\x80\x9D",
                               true,
                               "\x93"
                               "a\x97"
                               "b\x94",
                               "\x93"
                               "a\x97"
                               "b\x94"},
                      Utf8Case{"no break space", "\xC2\xA0", true, "\xA0", "\xA0"},
                      Utf8Case{"latin small y diaeresis at 0xFF", "\xC3\xBF", true, "\xFF", "\xFF"},
                      // The C1 control at the number of an undefined byte: not a character to keep, but the
                      // way such a byte was shown, so the lossy reading gives the byte back.
                      Utf8Case{"undefined byte as its c1 control", "\xC2\x81", false, "\xC2\x81", "\x81"},
                      Utf8Case{"c1 control of a defined byte", "\xC2\x80", false, "\xC2\x80", "?"},
                      Utf8Case{"greek", "x\xCE\xB1y", false, "\xCE\xB1", "x?y"},
                      Utf8Case{"emoji", "\xF0\x9F\x98\x80!", false, "\xF0\x9F\x98\x80", "?!"},
                      Utf8Case{"cut short at the end", "ab\xC3", false, "(not UTF-8)", "ab?"},
                      Utf8Case{"cut short three byte", "\xE2\x82", false, "(not UTF-8)", "?"},
                      Utf8Case{"lone continuation",
                               "\x80"
                               "a",
                               false, "(not UTF-8)", "?a"},
                      Utf8Case{"bad continuation keeps the next character", "\xC3(", false, "(not UTF-8)",
                               "?("},
                      Utf8Case{"over-long slash", "\xC0\xAF", false, "(not UTF-8)", "??"},
                      Utf8Case{"over-long nul",
                               "a\xC0\x80"
                               "b",
                               false, "(not UTF-8)", "a??b"},
                      Utf8Case{"over-long three byte", "\xE0\x80\xAF", false, "(not UTF-8)", "?"},
                      Utf8Case{"surrogate", "\xED\xA0\x80", false, "(not UTF-8)", "?"},
                      Utf8Case{"beyond unicode", "\xF4\x90\x80\x80", false, "(not UTF-8)", "?"}),
    [](const ::testing::TestParamInfo<Utf8Case>& info) {
      std::string n = info.param.what;
      for (char& ch : n) {
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return n;
    });

// Every byte the code page defines comes back through UTF-8 as it was; the five it leaves undefined
// are shown as U+FFFD, which the strict conversion refuses.
TEST(Cp1252ToUtf8, EveryDefinedByteRoundTripsAndTheUndefinedOnesShowAsReplacement) {
  std::string defined;
  for (int c = 0x01; c < 0x100; ++c) {
    if (c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D) defined += static_cast<char>(c);
  }
  std::string back;
  ASSERT_TRUE(Utf8ToCp1252Strict(Cp1252ToUtf8(defined), &back));
  EXPECT_EQ(back, defined);
  EXPECT_EQ(Utf8ToCp1252Lossy(Cp1252ToUtf8(defined)), defined);

  for (unsigned char undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
    EXPECT_EQ(Cp1252Character(undefined), 0u);
    EXPECT_EQ(Cp1252ToUtf8(std::string(1, static_cast<char>(undefined))), "\xEF\xBF\xBD");
  }
  std::string bad;
  EXPECT_FALSE(Utf8ToCp1252Strict("\xEF\xBF\xBD", &back, &bad));
  EXPECT_EQ(bad, "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace folio::newsroom
