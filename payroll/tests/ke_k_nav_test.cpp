// Navigation paths of the control check's links.

#include <string>
#include <utility>
#include <vector>

#include <QWidget>
#include <gtest/gtest.h>

#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_k_nav.h"
#include "ke_k_text.h"
#include "tevqKesaK.h"

namespace {

using Steps = std::vector<std::pair<std::string, std::string>>;

// Tag and key of every step; a missing key is "(null)".
Steps steps(const tevqKesaKNav *path) {
  Steps out;
  for (const tevqKesaKNavEl *el = path->first; el; el = el->next)
    out.emplace_back(el->tag ? el->tag : "(null)", el->key ? el->key : "(null)");
  return out;
}

// A link is read in two stages: '(' becomes ':' first, then '>' separates steps and '#' separates
// tag from key. KK_LIST(KK#1234 thus ends as tag KK_LIST:KK with key 1234. Blanks around a tag are
// dropped, and an empty key after '#' counts as no key.
TEST(KeKNav, Href2KNavFromTheViewsLinks) {
  struct Row {
    const char *href;  // as the list view writes it
    Steps want;
  } rows[] = {
      {"FIRMA>KK_LIST(KK#1234>U1_ERST",
       {{"FIRMA", "(null)"}, {"KK_LIST:KK", "1234"}, {"U1_ERST", "(null)"}}},
      {"PERSONAL>PERSONAL#17>NE#03>EDAT",
       {{"PERSONAL", "(null)"}, {"PERSONAL", "17"}, {"NE", "03"}, {"EDAT", "(null)"}}},
      {"FIRMA>ADR#", {{"FIRMA", "(null)"}, {"ADR", "(null)"}}},
      {" FIRMA >  ADR > STR ", {{"FIRMA", "(null)"}, {"ADR", "(null)"}, {"STR", "(null)"}}},
      {"FIRMA", {{"FIRMA", "(null)"}}},
      {"FIRMA>!sepawizard!", {{"FIRMA", "(null)"}, {"!sepawizard!", "(null)"}}},
  };
  for (const Row &r : rows) {
    const std::string mapped = locator_map_char(r.href, '(', ':');
    tevqKesaKNav *path = tevqKesaK::href2KNav(mapped.c_str());
    ASSERT_NE(path, nullptr) << r.href;
    EXPECT_EQ(steps(path), r.want) << r.href;
    EXPECT_EQ(path->taker, nullptr);
    tevqKesaKNavFree(path);
  }
}

TEST(KeKNav, LongLinksAndTooManySteps) {
  // A key of 3000 characters (outside data) comes through whole.
  const std::string key(3000, '7');
  const std::string href = "PERSONAL>PERSONAL#" + key + ">ADR(PLZ";
  const std::string mapped = locator_map_char(href.c_str(), '(', ':');
  tevqKesaKNav *path = tevqKesaK::href2KNav(mapped.c_str());
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(steps(path), (Steps{{"PERSONAL", "(null)"}, {"PERSONAL", key}, {"ADR:PLZ", "(null)"}}));
  tevqKesaKNavFree(path);

  // One "A" plus 31 appended steps makes 32, the longest path accepted.
  std::string many = "A";
  for (int i = 0; i < 31; ++i) many += ">A";
  path = tevqKesaK::href2KNav(many.c_str());  // 32 steps: the most there may be
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(steps(path).size(), 32u);
  tevqKesaKNavFree(path);
  KeFixtureStack st;
  // One step more gives no path at all rather than a shortened one, and the reason lands on the
  // error stack.
  EXPECT_EQ(href2KNav((many + ">A").c_str(), st), nullptr);
  EXPECT_NE(st.text().find("tev_split() fails"), std::string::npos) << st.text();
}

TEST(KeKNav, CopyShiftPushAndDump) {
  tevqKesaKNav *path = tevqKesaKNavNew();
  EXPECT_EQ(tevqKesaKNavShift(path), nullptr);
  // Adding puts a step in front, so the path is built from its last step to its first and reads
  // FIRMA, KK_LIST:KK, U1_ERST.
  tevqKesaKNavAdd(path, "U1_ERST", nullptr);
  tevqKesaKNavAdd(path, "KK_LIST:KK", "1234");
  tevqKesaKNavAdd(path, "FIRMA", nullptr);
  ke_gui_app();
  QWidget page;
  path->taker = &page;

  tevqKesaKNav *copy = tevqKesaKNavCopy(path);
  EXPECT_EQ(copy->taker, &page);
  EXPECT_EQ(steps(copy), steps(path));
  // Different addresses show that the copy shares neither steps nor texts with the original, which
  // is why both are freed below. The taker is the exception: both point to the same widget.
  EXPECT_NE(copy->first, path->first);
  EXPECT_NE(copy->first->next->key, path->first->next->key);  // texts copied too
  const std::string dump = tevqKesaKNavDump(copy);
  // The dump begins with an address in parentheses that differs between runs, so only the part
  // from the closing parenthesis on is compared.
  EXPECT_EQ(dump.substr(dump.find(')')), ")>FIRMA>KK_LIST:KK#1234>U1_ERST");
  EXPECT_EQ(dump.rfind("(0x", 0), 0u) << dump;

  tevqKesaKNavEl *first = tevqKesaKNavShift(copy);
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->tag, "FIRMA");
  // The shifted step is cut off from the rest and no longer belongs to the path; pushing it back
  // puts it in front again and restores the original order.
  EXPECT_EQ(first->next, nullptr);
  EXPECT_EQ(steps(copy), (Steps{{"KK_LIST:KK", "1234"}, {"U1_ERST", "(null)"}}));
  tevqKesaKNavPush(copy, first);
  // Pushing null leaves the path unchanged, so the result of shifting an empty path can be pushed
  // without a test.
  tevqKesaKNavPush(copy, nullptr);
  EXPECT_EQ(steps(copy), steps(path));

  tevqKesaKNavFree(copy);
  tevqKesaKNavFree(path);
  tevqKesaKNavFree(nullptr);
  tevqKesaKNavElFree(nullptr);
  EXPECT_EQ(tevqKesaKNavCopy(nullptr), nullptr);
}

}  // namespace
