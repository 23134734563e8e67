/*
 * Works out free and used personnel numbers from the names of employee files, without opening the
 * files. On each fill, init clears a table with one byte per number, has markUsed set the bytes,
 * turns them into ranges with buildRanges and lists these. A free row carries its first number as
 * user data, and a used row carries none; the take-over button, on_ueb and getSelected all depend
 * on that difference.
 */
#include "tevqKesaPnrVorschlag.h"

#include <dirent.h>
#include <strings.h>

#include <QHeaderView>
#include <cstdint>
#include <cstring>
#include <memory>

#include "tevQListViewItem.h"
#include "tevqKesaIf.h"
#include "tevqKesaListView.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"

namespace {

// The table of used numbers (one byte per number), shared by all dialogs and
// cleared at the start of every fill.
std::unique_ptr<unsigned char[]> &pnrVorschlagTable() {
  // Allocated once and kept. The extra byte lets a number serve directly as index, up to 999999.
  // The memory is not zeroed here, so a user must clear it before marking.
  static std::unique_ptr<unsigned char[]> table;
  if (!table) table.reset(new unsigned char[tevqKesaPnrVorschlag::kMaxPnr + 1]);
  return table;
}

// An employee file of a period folder: "??????????p*.xml" (main and
// recalculation files); *pnr: the number of its first six characters.
bool pnrVorschlagIsPersonalFile(const char *name, int *pnr) {
  const size_t len = strlen(name);
  // Ten characters, the p and ".xml" make 15, so the reads at index 10 and at the last four
  // characters stay inside the name. "0000420000p.xml" gives number 42.
  if (len < 15) return false;
  if (name[10] != 'p' && name[10] != 'P') return false;
  if (strcasecmp(name + len - 4, ".xml") != 0) return false;
  int n = 0;
  // Six digits cannot exceed 999999, so the result always fits the table. Characters seven to ten
  // are not checked.
  for (int i = 0; i < 6; ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
    n = n * 10 + (name[i] - '0');
  }
  *pnr = n;
  return true;
}

}  // namespace

tevqKesaPnrVorschlag::tevqKesaPnrVorschlag(tevqKesaIf *kesa)
    : tevqKesaLbxSelect(kesa, "pnr_vorschlag") {
  setWindowTitle(QStringLiteral("KesaOnline - Pers.Nr. Vorschlag"));
  initOnlineHelp("pnr:vorschlag");
  tevqKesaListView *lv = list();
  lv->setColumnCount(3);
  lv->setHeaderLabels({QStringLiteral("von"), QStringLiteral("bis"), QStringLiteral("Verwendung")});
  lv->setRootIsDecorated(false);
  lv->setSortingEnabled(false);
  lv->setColumnWidth(0, 50);
  lv->setColumnWidth(1, 50);
  lv->header()->setStretchLastSection(true);
  connect(lv, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem *it) { lvCurrentChanged(it); });
}

void tevqKesaPnrVorschlag::markUsed(const tevqKesaSpool *spool, int fkn, int year,
                                    unsigned char *used) {
  if (!spool) return;
  // Goes through 36 month folders; one that cannot be opened is skipped. Several files of one
  // employee just set the same byte again.
  for (int y = year - 2; y <= year; ++y) {
    for (int mo = 1; mo <= 12; ++mo) {
      DIR *dir = opendir(spool->dirName(fkn, y, mo));
      if (!dir) continue;
      while (const dirent *e = readdir(dir)) {
        int pnr = 0;
        if (pnrVorschlagIsPersonalFile(e->d_name, &pnr)) used[pnr] = 1;
      }
      closedir(dir);
    }
  }
}

// Neighbouring rows always alternate between free and used. With only number 3 in use, the rows
// are 1 to 2 free, 3 to 3 used and 4 to 999999 free. Index 0 is not read.
std::vector<tevqKesaPnrVorschlag::Range> tevqKesaPnrVorschlag::buildRanges(
    const unsigned char *used) {
  std::vector<Range> rows;
  int start = 1;
  bool free = used[1] == 0;
  for (int n = 2; n <= kMaxPnr; ++n) {
    const bool nFree = used[n] == 0;
    if (nFree == free) continue;
    rows.push_back({start, n - 1, free});
    start = n;
    free = nFree;
  }
  // The last range runs to the highest number, which is a number like any
  // other (in use when an employee has it).
  rows.push_back({start, kMaxPnr, free});
  return rows;
}

void tevqKesaPnrVorschlag::init() {
  unsigned char *used = pnrVorschlagTable().get();
  memset(used, 0, kMaxPnr + 1);
  markUsed(kesa->spool(), kesa->currentFkn(), kesa->currentYear(), used);
  tevqKesaListView *lv = list();
  lv->clear();
  QTreeWidgetItem *firstFree = nullptr;
  char from[16];
  char to[16];
  for (const Range &r : buildRanges(used)) {
    snprintf(from, sizeof from, "%06d", r.from);
    snprintf(to, sizeof to, "%06d", r.to);
    // Passing the last row as predecessor appends the new one, which keeps the ranges in number
    // order, as sorting is off.
    auto *item = new tevQListViewItem(
        lv, lv->topLevelItemCount() ? lv->topLevelItem(lv->topLevelItemCount() - 1) : nullptr,
        {QString::fromLatin1(from), QString::fromLatin1(to),
         r.free ? QStringLiteral("frei") : QStringLiteral("belegt")});
    if (r.free) {
      // The pointer holds the number itself and must not be dereferenced. Free ranges start at 1
      // or higher, so it is never null for them.
      item->setUserData(reinterpret_cast<void *>(static_cast<intptr_t>(r.from)), nullptr);
      if (!firstFree) firstFree = item;
    } else {
      item->setColor(Qt::gray);
    }
  }
  if (firstFree) {
    lv->setCurrentItem(firstFree);
    lv->scrollToItem(firstFree);
  }
  // Called directly so that the button is also set when no free range was found and no row was
  // made current.
  lvCurrentChanged(lv->currentItem());
}

int tevqKesaPnrVorschlag::getSelected() const {
  auto *item = dynamic_cast<tevQListViewItem *>(list()->currentItem());
  if (!item) return 0;
  return static_cast<int>(reinterpret_cast<intptr_t>(item->userData()));
}

// item may be null when the list has no current row; the cast then gives null and the button is
// disabled.
void tevqKesaPnrVorschlag::lvCurrentChanged(QTreeWidgetItem *item) {
  auto *row = dynamic_cast<tevQListViewItem *>(item);
  uebButton()->setEnabled(row && row->userData());
}

// With no row or a used row current, the dialog stays open.
void tevqKesaPnrVorschlag::on_ueb() {
  if (getSelected() > 0) tevqKesaDialog::accept();
}
