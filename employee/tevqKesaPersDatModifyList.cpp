/*
 * Supplies the list lines shown for the date wizard's actions and the container for its dated
 * items. The list owns its items and hands out plain pointers, which also serve as the key for
 * remove(). sort() is a separate step that add() does not trigger, so the order is that of
 * addition until it is called.
 */
#include "tevqKesaPersDatModifyList.h"

#include <algorithm>

#include "tevq_err.h"

QString tevqKesaPersDatAction::text(int type, const QDate &date, int month, int year) {
  const QString d = date.toString(QStringLiteral("dd.MM.yyyy"));
  // The month is padded to two digits: month 3 of 2024 gives "03/2024".
  const QString m = QStringLiteral("%1/%2").arg(month, 2, 10, QLatin1Char('0')).arg(year);
  switch (type) {
    case INS_EDAT: return QStringLiteral("<li>Eintrittsdatum '%1' eintragen</li>").arg(d);
    case MOD_EDAT: return QStringLiteral("<li>Eintrittsdatum auf '%1' ändern</li>").arg(d);
    case MOD_ADAT: return QStringLiteral("<li>Austrittsdatum auf '%1' ändern</li>").arg(d);
    case DEL_ADAT: return QStringLiteral("<li>Austrittsdatum löschen</li>");
    case INS_ADAT: return QStringLiteral("<li>Austrittsdatum '%1' eintragen</li>").arg(d);
    case CR_NEU_MO: return QStringLiteral("<li>Neurechnung Monat/Jahr '%1' anlegen</li>").arg(m);
    case CR_NACH_MO:
      return QStringLiteral("<li>Nachberechnung Monat/Jahr '%1' anlegen</li>").arg(m);
    case DEL_NEU_NACH_MO:
      return QStringLiteral("<li>Neu/Nachberechnung Monat/Jahr '%1' löschen</li>").arg(m);
    case NOP: return QString();
    default: break;
  }
  // Reached only by codes without a case of their own, such as 9, since NOP has already returned.
  TEVQ_ASSERT(type >= INS_EDAT && type <= NOP);
  return QString();
}

QString tevqKesaPersDatModify::dateText() const {
  return date_.isValid() ? date_.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

tevqKesaPersDatModify *tevqKesaPersDatModifyList::add(int type, const QDate &date) {
  items_.push_back(std::make_unique<tevqKesaPersDatModify>(type, date));
  // The pointer stays good while the vector grows, because only the owning pointers move; it ends
  // with remove() or clear().
  return items_.back().get();
}

void tevqKesaPersDatModifyList::remove(const tevqKesaPersDatModify *item) {
  auto it = std::find_if(items_.begin(), items_.end(),
                         [item](const std::unique_ptr<tevqKesaPersDatModify> &p) {
                           return p.get() == item;
                         });
  if (it != items_.end()) items_.erase(it);
}

// Example with days 5, 20, none, 10, 1: 20 stays, the undated item is skipped, 10 is stopped by
// the undated item before it, and 1 goes to the front. The result is 1, 5, 20, none, 10.
void tevqKesaPersDatModifyList::sort() {
  // Each item in its order of addition is put among the ones sorted before it.
  for (size_t i = 1; i < items_.size(); ++i) {
    const QDate *d = items_[i]->getDate();
    if (!d) continue;
    size_t j = i;
    if (const QDate *first = items_[0]->getDate(); first && *d < *first) {
      j = 0;
    } else {
      while (j > 0) {
        const QDate *prev = items_[j - 1]->getDate();
        // The comparison is strict, so items of the same date keep their order of addition.
        if (!prev || !(*prev > *d)) break;
        --j;
      }
    }
    if (j == i) continue;
    // Ownership is taken out first, as erase() would otherwise delete the item. Since j is less
    // than i, position j is still right after the erase.
    std::unique_ptr<tevqKesaPersDatModify> moved = std::move(items_[i]);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(j), std::move(moved));
  }
}

bool tevqKesaPersDatModifyList::hasActions() const {
  return std::any_of(items_.begin(), items_.end(), [](const auto &p) {
    return p->type() != tevqKesaPersDatAction::NOP;
  });
}
