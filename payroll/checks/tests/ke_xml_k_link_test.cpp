// Message links and the e-mail address test.

#include <gtest/gtest.h>

#include <string>

#include "ke_xml_k_link.h"

namespace {

// The '>' separators of the target are escaped inside the href as well.
TEST(KeXmlKLink, AnchorForm) {
  char buf[1024];
  EXPECT_STREQ(ke_xml_k_link(buf, sizeof buf, "Eintrittsdatum", "PERSONAL>PERSONAL#1>EDAT"),
               "<a href=\"PERSONAL&gt;PERSONAL#1&gt;EDAT\">Eintrittsdatum</a>");
}

// An unescaped quote would end the href early. The '@' becomes &#64; because message texts use
// bare '@' pairs to mark a caption.
TEST(KeXmlKLink, RecordTextsAreEscaped) {
  char buf[1024];
  EXPECT_STREQ(ke_xml_k_link(buf, sizeof buf, "<b>x</b>", "A\"B@C"),
               "<a href=\"A&quot;B&#64;C\">&lt;b&gt;x&lt;/b&gt;</a>");
}

// 24 bytes hold "Caption" with its terminator but not the link, so the caption comes back plain.
// In 4 bytes even that doesn't fit, and the result is empty, not a cut-off caption.
TEST(KeXmlKLink, TooLongGivesPlainCaptionOrNothing) {
  char small[24];
  EXPECT_STREQ(ke_xml_k_link(small, sizeof small, "Caption", std::string(100, 'h').c_str()),
               "Caption");
  char tiny[4];
  EXPECT_STREQ(ke_xml_k_link(tiny, sizeof tiny, "Caption", "h"), "");
}

// valid is compared for equality, so the function must return exactly 0 or 1.
struct EmailCase {
  const char *text;
  int valid;
};

TEST(KeXmlKLink, EmailTable) {
  const EmailCase cases[] = {
      {"max.muster@example.de", 1},
      {"a@b.c", 1},
      {"max..muster@example.de", 1},       // two dots in the local part pass
      {"\"max muster\"@example.de", 0},    // plain blank inside quotes
      {"\"max\\ muster\"@example.de", 1},  // escaped blank
      {"\"max\".muster@example.de", 1},
      {"\"max\"x@example.de", 0},
      {"\"max@example.de", 0},             // unterminated quote
      {"max@exampl", 0},                   // domain without a dot
      {"max@.example.de", 0},
      {"max@example.de.", 0},
      {"max@example..de", 0},
      {"max.@example.de", 0},
      {"@example.de", 0},
      {"max.example.de", 0},
      {"max@", 0},
      {"m\xe4x@example.de", 0},            // umlaut
      {"max@ex\xe4mple.de", 0},
      {"max(x)@example.de", 0},
      {"max@exa,mple.de", 0},
      {"", 0},
      {nullptr, 0},
  };
  // The null row needs a substitute text, since a null char pointer must not be streamed.
  for (const EmailCase &c : cases)
    EXPECT_EQ(ke_xml_k_email_valid(c.text), c.valid) << (c.text ? c.text : "(null)");
}

}  // namespace
