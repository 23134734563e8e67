/*
 * Counts downloaded documents in a tree of company, year and month and turns it into a notice.
 * add() walks down the tree, creating whichever level is missing, and both output methods walk it
 * in stored order. The find and insert methods of all levels share two templates that differ only
 * in how the key is read.
 */
#include "tevqPortalResult.h"

#include <algorithm>

namespace {

// The child with the key, or null.
template <typename T, typename Key>
T *portalResultFind(const std::vector<std::unique_ptr<T>> &list, int key, Key keyOf) {
  // Compares every child in turn instead of stopping at a greater key, so it would still find the
  // key if a setter had disturbed the order.
  for (const auto &c : list)
    if (c && keyOf(*c) == key) return c.get();
  return nullptr;
}

// Inserts after every child with a key not greater than the new one.
template <typename T, typename Key>
T *portalResultInsert(std::vector<std::unique_ptr<T>> &list, std::unique_ptr<T> item, Key keyOf) {
  const int key = keyOf(*item);
  // With months 1 and 3 present, month 2 goes in front of 3; the greatest key goes to the end. The
  // returned pointer stays valid when the vector grows, because the children live on the heap.
  auto at = std::find_if(list.begin(), list.end(),
                         [&](const std::unique_ptr<T> &c) { return keyOf(*c) > key; });
  return list.insert(at, std::move(item))->get();
}

}  // namespace

tevqPortalResultMonth *tevqPortalResultYear::findMonth(int month) const {
  return portalResultFind(months_, month, [](const tevqPortalResultMonth &m) { return m.month(); });
}

tevqPortalResultMonth *tevqPortalResultYear::insertMonth(int month, int count) {
  return portalResultInsert(months_, std::make_unique<tevqPortalResultMonth>(month, count),
                            [](const tevqPortalResultMonth &m) { return m.month(); });
}

tevqPortalResultYear *tevqPortalResultFkn::findYear(int year) const {
  return portalResultFind(years_, year, [](const tevqPortalResultYear &y) { return y.year(); });
}

tevqPortalResultYear *tevqPortalResultFkn::insertYear(int year) {
  return portalResultInsert(years_, std::make_unique<tevqPortalResultYear>(year),
                            [](const tevqPortalResultYear &y) { return y.year(); });
}

tevqPortalResultFkn *tevqPortalResult::findFkn(int fkn) const {
  return portalResultFind(companies_, fkn, [](const tevqPortalResultFkn &f) { return f.fkn(); });
}

// Repeated calls add up: 2 and then 3 documents for the same month give one entry of 5.
void tevqPortalResult::add(int fkn, int year, int month, int n) {
  tevqPortalResultFkn *f = findFkn(fkn);
  if (!f)
    f = portalResultInsert(companies_, std::make_unique<tevqPortalResultFkn>(fkn),
                           [](const tevqPortalResultFkn &c) { return c.fkn(); });
  tevqPortalResultYear *y = f->findYear(year);
  if (!y) y = f->insertYear(year);
  if (tevqPortalResultMonth *m = y->findMonth(month))
    m->addCount(n);
  else
    y->insertMonth(month, n);
}

QString tevqPortalResult::monthText(int month) {
  // 5 becomes "05" and 12 stays "12"; a negative number is printed unpadded.
  return month >= 0 && month <= 9 ? QStringLiteral("0%1").arg(month) : QString::number(month);
}

// Without companies the result is an empty string.
QString tevqPortalResult::html() const {
  QString s;
  for (const auto &f : companies_) {
    s += QStringLiteral("<b>Neue Portaldokumente heruntergeladen für FKN <i>%1</i></b><br><br>")
             .arg(f->fkn());
    for (const auto &y : f->years())
      for (const auto &m : y->months())
        s += QStringLiteral("%1.%2: %3 neue Dokumente<br>")
                 .arg(monthText(m->month()))
                 .arg(y->year())
                 .arg(m->count());
  }
  return s;
}

QString tevqPortalResult::text() const {
  QString s;
  for (const auto &f : companies_) {
    s += QStringLiteral("Neue Portaldokumente heruntergeladen für FKN %1\n\n").arg(f->fkn());
    for (const auto &y : f->years())
      for (const auto &m : y->months())
        s += QStringLiteral("%1.%2: %3 neue Dokumente\n")
                 .arg(monthText(m->month()))
                 .arg(y->year())
                 .arg(m->count());
    s += QStringLiteral("\n\n");
  }
  // Each company ends with the newline of its last month plus two more. Cutting three removes them
  // at the very end and keeps the gap between companies; an empty text is left alone.
  if (s.size() > 2) s.chop(3);
  return s;
}
