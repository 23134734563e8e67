// The shared frame of the employee's request lists: which navigation step
// the list takes and what it leaves on the path for the next page.

#include "ke_request_list_frame.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <string>

#include "ke_gui_app.h"
#include "ke_k_nav.h"

namespace {

struct RequestListNavCase {
  const char *name;
  const char *path;        // steps, first to last, split at '>'
  bool alreadyTaken;
  bool taken;              // the page becomes the taker
  const char *stepsAfter;  // the path's steps afterwards
};

std::string requestListNavSteps(const tevqKesaKNav *nav) {
  std::string out;
  for (const tevqKesaKNavEl *el = nav->first; el; el = el->next) {
    if (!out.empty()) out += '>';
    out += el->tag ? el->tag : "";
  }
  return out;
}

TEST(KeRequestListFrame, TakesOnlyItsOwnListStep) {
  const RequestListNavCase cases[] = {
      {"own list, the rest stays", "A1_ANTRAG_LIST:A1_ANTRAG>VON", false, true, "VON"},
      {"own list as the last step", "A1_ANTRAG_LIST:A1_ANTRAG", false, true, ""},
      {"another list is put back", "EAU_ABFRAGE_LIST:EAU_ABFRAGE>AU_AB_AG_DAT", false, false,
       "EAU_ABFRAGE_LIST:EAU_ABFRAGE>AU_AB_AG_DAT"},
      {"a path taken before is left alone", "A1_ANTRAG_LIST:A1_ANTRAG", true, false,
       "A1_ANTRAG_LIST:A1_ANTRAG"},
      {"an empty path", "", false, false, ""},
  };
  ke_gui_app();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    QWidget other, page;
    auto *list = new QWidget(&page);
    tevqKesaKNav *nav = href2KNav(c.path, nullptr);
    if (!*c.path) {
      tevqKesaKNavFree(nav);
      nav = tevqKesaKNavNew();
    }
    ASSERT_NE(nav, nullptr);
    if (c.alreadyTaken) nav->taker = &other;
    keRequestListTakeNav(nav, "A1_ANTRAG_LIST:A1_ANTRAG", &page, list);
    EXPECT_EQ(nav->taker, c.taken ? &page : c.alreadyTaken ? &other : nullptr);
    EXPECT_EQ(requestListNavSteps(nav), c.stepsAfter);
    tevqKesaKNavFree(nav);
  }
  keRequestListTakeNav(nullptr, "A1_ANTRAG_LIST:A1_ANTRAG", nullptr, nullptr);
}

}  // namespace
