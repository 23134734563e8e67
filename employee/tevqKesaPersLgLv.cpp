#include "tevqKesaPersLgLv.h"

#include <algorithm>
#include <vector>

#include <QEvent>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "tev_xml2_desc.h"
#include "tevqKesaDialog.h"
#include "tevqKesaPersLgLvIt.h"
#include "tevq_err.h"

namespace {

// The columns' widths at the design font; they grow with their titles and
// values.
constexpr int kLgLvWidths[] = {129, 49, 59, 29, 64, 94};
// The characters of a wage type's name the entry row's selection shows, and
// the gap the row leaves after a column's fields.
constexpr int kLgNameRoom = 14;
constexpr int kLgEntryGap = 3;

}  // namespace

tevqKesaPersLgLv::tevqKesaPersLgLv(tevqKesaDialog *parent, tevqKesaIf *main)
    : tevqKesaListView(parent, "lv_lg"), main_(main) {
  setColumnCount(7);
  // The titles of the entry fields above the columns.
  setHeaderLabels({QStringLiteral("Lohnart"), QStringLiteral("Stunden"), QStringLiteral("Betrag"),
                   QStringLiteral("%"), QStringLiteral("Gesamt"), QStringLiteral("Kostenstelle"),
                   QStringLiteral("Kostenträger")});
  for (int c = 1; c <= 4; ++c)
    headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  setColumnLines(true, 0);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setAllColumnsShowFocus(true);
  setIndentation(12);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setRootIsDecorated(false);
  setAutoResizeColumn(6);
  setSortingEnabled(true);
  sortByColumn(0, Qt::AscendingOrder);
  // The rows keep one order whatever column is clicked: no sort mark.
  header()->setSortIndicatorShown(false);
  header()->setSectionsClickable(false);
  fitColumns();
}

void tevqKesaPersLgLv::fitColumns() {
  // Above the wage types' column the entry row has the wage type's number
  // field (four digits) and the selection of its name: room for a name of
  // some fourteen characters beside the number (a longer one is cut at the
  // selection's end, whole in its tool tip).
  const QFontMetrics fm = fontMetrics();
  QStyleOptionComboBox box;
  box.initFrom(this);
  const int selection =
      style()->sizeFromContents(QStyle::CT_ComboBox, &box,
                                QSize(fm.horizontalAdvance(QLatin1Char('x')) * kLgNameRoom, fm.height()), this)
          .width();
  const int wageType = fm.horizontalAdvance(QStringLiteral("9999")) + 12 + 2 + selection + kLgEntryGap;
  // Each column's title stands above its field as a caption ("Stunden:").
  auto caption = [this, &fm](int c) {
    return fm.horizontalAdvance(headerItem()->text(c) + QLatin1Char(':')) + kLgEntryGap + 1;
  };
  int room = 0;
  for (int c = 0; c < 6; ++c) {
    setColumnWidth(c, std::max({kLgLvWidths[c], sizeHintForColumn(c), header()->sectionSizeHint(c),
                                caption(c), c == 0 ? wageType : 0}));
    room += columnWidth(c);
  }
  // The list is never narrower than its columns, the last one as wide as
  // its title and values ask (where the page is narrower than its design,
  // the list gives way down to that).
  room += std::max({sizeHintForColumn(6), header()->sectionSizeHint(6), caption(6)}) + 2 * frameWidth() +
          style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  setMinimumWidth(room);
}

void tevqKesaPersLgLv::changeEvent(QEvent *event) {
  tevqKesaListView::changeEvent(event);
  if (event->type() == QEvent::FontChange) fitColumns();
}

tevqKesaPersLgLvIt *tevqKesaPersLgLv::row(int i) const {
  return static_cast<tevqKesaPersLgLvIt *>(topLevelItem(i));
}

void tevqKesaPersLgLv::removeRows(int kind) {
  if (kind == 0) {
    clear();
    return;
  }
  for (int i = topLevelItemCount() - 1; i >= 0; --i)
    if (row(i)->kind() == kind) delete takeTopLevelItem(i);
}

int tevqKesaPersLgLv::nextSeqnr() const {
  int high = 0;
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (row(i)->kind() == tevqKesaPersLgLvIt::kUms && row(i)->umsSeqnr() > high)
      high = row(i)->umsSeqnr();
  return high + 1;
}

void tevqKesaPersLgLv::syncGroups() {
  removeRows(tevqKesaPersLgLvIt::kGroup);
  bool fix = false, monthly = false;
  for (int i = 0; i < topLevelItemCount(); ++i) {
    const tevqKesaPersLgLvIt *it = row(i);
    if (it->kind() == tevqKesaPersLgLvIt::kFix) fix = true;
    if (it->kind() == tevqKesaPersLgLvIt::kUms ||
        (it->kind() == tevqKesaPersLgLvIt::kFix && it->la() == 634))
      monthly = true;
  }
  if (fix && monthly) new tevqKesaPersLgLvIt(this, 0);
  if (fix) new tevqKesaPersLgLvIt(this, 1);
  resort();
  fitColumns();
}

void tevqKesaPersLgLv::resort() {
  // Rows sort themselves only from the event loop after a change; the
  // list's order is needed at once.
  sortItems(0, Qt::AscendingOrder);
}

tevqKesaPersLgLvIt *tevqKesaPersLgLv::selectNewRow() {
  tevqKesaPersLgLvIt *it = nullptr;
  for (int i = 0; i < topLevelItemCount() && !it; ++i)
    if (row(i)->isNewRow()) it = row(i);
  if (!it) it = new tevqKesaPersLgLvIt(this, main_, nullptr);
  syncGroups();
  const bool only = topLevelItemCount() == 1;
  setCurrentItem(it);
  it->setSelected(true);
  scrollToItem(it);
  if (only) emit currentChanged(it);
  return it;
}

void tevqKesaPersLgLv::syncNames() {
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (row(i)->kind() == tevqKesaPersLgLvIt::kUms) row(i)->syncName();
}

void tevqKesaPersLgLv::sums(double *hours, double *gross, double *deductions) const {
  if (hours) *hours = 0;
  if (gross) *gross = 0;
  if (deductions) *deductions = 0;
  for (int i = 0; i < topLevelItemCount(); ++i) row(i)->addSums(hours, gross, deductions);
}

int tevqKesaPersLgLv::syncUms2XML(l_xml2_el_personal *pp) {
  TEVQ_ASSERT(pp);
  resort();
  tev_xml2_el_list_free(pp->ums_list, l_xml2_el_personal_ums_free);
  pp->ums_list = nullptr;
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (l_xml2_el_personal_ums *u = row(i)->toUms()) tev_xml2_el_list_append(&pp->ums_list, u);
  return 0;
}
