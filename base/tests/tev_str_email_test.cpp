#include <gtest/gtest.h>

#include "tev_str_email.h"

namespace {

TEST(EmailSyntax, Table) {
  struct {
    const char *address;
    int valid;
  } cases[] = {
      {"a@b.de", 1},
      {"max.mustermann@firma.example.de", 1},
      {"a@b", 0},                 // no dot in the domain
      {"ab.de", 0},               // no at sign
      {"a@.b.de", 0},             // domain begins with a dot
      {"a@b..de", 0},             // two dots in a row
      {"\"a.b\"@b.de", 1},        // quoted local part
      {"\"a\\ b\"@b.de", 1},      // blank after a backslash
      {"\"a b\"@b.de", 0},        // plain blank inside quotes
      {"a b@b.de", 0},            // unquoted blank
      {"@b.de", 0},               // empty local part
      {"a.@b.de", 0},             // local part ends with a dot
      {"\"ab@b.de", 0},           // unterminated quote
      {"\"a\"b@b.de", 0},         // only @ or . after the closing quote
      {"a.\"b c\\\"d\"@b.de", 0},  // blank in quotes without backslash
      {"a.\"b\\\"d\"@b.de", 1},   // escaped quote inside quotes
      {"a(b)@b.de", 0},           // specials
      {"a@b,c.de", 0},
      {"a@b@c.de", 0},
      {"m\xFCller@b.de", 0},      // 8-bit characters
      {"", 0},
      {nullptr, 0},
  };
  for (const auto &c : cases)
    EXPECT_EQ(wd_email_valid(c.address), c.valid) << (c.address ? c.address : "(null)");
}

}  // namespace
