/*
 * Builds the common frame of a request list page, a sorted list above three buttons, and supplies
 * its rows, the write-back of the list to the XML records and the navigation to it. The functions
 * keep no state of their own; the page passes in its widgets each time.
 */
#include "ke_request_list_frame.h"

#include <QHeaderView>

#include "tevqKesaPersBinderPage.h"
#include "ke_k_nav.h"
#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "tevqKesaIf.h"
#include "tevqKesaKNav.h"
#include "tevqKesaXml.h"
#include "tevq_text.h"

tevqKesaListView *keRequestListBuildView(QWidget *page, const char *name,
                                         std::initializer_list<keRequestListColumn> columns,
                                         int autoResizeColumn, bool stretchLast) {
  page->resize(625, 425);
  auto *lv = new tevqKesaListView(page, name);
  lv->setGeometry(10, 10, 605, 370);
  lv->setColumnCount(static_cast<int>(columns.size()));
  QStringList captions;
  for (const keRequestListColumn &c : columns) captions << tevq_l1(c.caption);
  lv->setHeaderLabels(captions);
  lv->setRootIsDecorated(false);
  lv->setSelectionMode(QAbstractItemView::SingleSelection);
  lv->setAllColumnsShowFocus(true);
  int i = 0;
  for (const keRequestListColumn &c : columns) {
    // A width of 0 or less keeps the default width of the column.
    if (c.width > 0) lv->setColumnWidth(i, c.width);
    ++i;
  }
  lv->setAutoResizeColumn(autoResizeColumn);
  lv->header()->setSectionsMovable(false);
  // Fixed stops the user from dragging a column wider, while setColumnWidth still works.
  lv->header()->setSectionResizeMode(QHeaderView::Fixed);
  lv->header()->setStretchLastSection(stretchLast);
  lv->headerItem()->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
  // With sorting on, a row's index need not follow the order of insertion and can change when its
  // text does.
  lv->setSortingEnabled(true);
  lv->sortByColumn(0, Qt::AscendingOrder);
  return lv;
}

namespace {

void keRequestListPlaceButton(tevqKesaPushButton *pb, const char *help, int x) {
  pb->setObjectName(tevq_l1(help));
  pb->setGeometry(x, 390, 90, 25);
  pb->setHelp(help);
}

}  // namespace

// The new button comes from the caller, the other two are made here; both out pointers are written
// unchecked and must not be null.
void keRequestListBuildButtons(QWidget *page, tevqKesaPushButton *newButton,
                               tevqKesaPushButton **editButton, tevqKesaPushButton **deleteButton) {
  keRequestListPlaceButton(newButton, ":pb_new", 10);
  *editButton = new tevqKesaPushButton("Bearbeiten", page);
  keRequestListPlaceButton(*editButton, ":pb_edit", 110);
  *deleteButton = new tevqKesaPushButton("Löschen", page);
  keRequestListPlaceButton(*deleteButton, ":pb_del", 210);
}

tevQListViewItem *keRequestListNewRow(void *record, tevQListViewItem::FreeFn freeFn) {
  // The typed null makes a row outside any list; the caller has to insert it.
  auto *item = new tevQListViewItem(static_cast<QTreeWidget *>(nullptr));
  item->setUserData(record, freeFn);
  item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

// fail is set on an error but never cleared, so one flag can gather the outcome of several calls.
bool keRequestListWriteBack(QTreeWidget *lv, xml2_list **head, tev_xml2_fp_new fpNew,
                            tev_xml2_fp_free fpFree, const tev_xml2_el_desc *table, bool &fail,
                            const char *where) {
  if (tevqKesaXml::syncLvWidget2XML(lv, head, fpNew, fpFree, table) == 0) return true;
  tevq_err("%s: syncLvWidget2XML() fails", where);
  fail = true;
  return false;
}

void keRequestListTakeNav(tevqKesaKNav *nav, const char *tag, QWidget *page, QWidget *list) {
  // The lambda holds the pointer tag, not a copy of its text, so the string must live as long as
  // the lambda is used.
  tevqKesaPersNavigateTo(nav, page, [tag, list](const char *stepTag) -> QWidget * {
    return stepTag && ke_xml_same_text(stepTag, tag) ? list : nullptr;
  });
}
