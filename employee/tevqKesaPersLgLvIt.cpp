/*
 * Builds, shows, sorts and sums one row of the wage list, with its kind deciding what applies.
 * Numbers live twice: the stored form under Qt::UserRole, which sums and write-back read, and the
 * German text, which is only displayed. A turnover row also keeps a copy of the record it was
 * built from; setUms() changes the shown values, and toUms() lays them over that copy in a new
 * record. Names, attributes and the sort mode are asked from the main window, and without one the
 * row has no name and adds nothing to the sums.
 */
#include "tevqKesaPersLgLvIt.h"

#include <cstdio>
#include <cstdlib>

#include <QApplication>

#include "ke_la_attr.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "tev_num.h"
#include "tev_xml2_desc.h"
#include "tevqKesaIf.h"
#include "tevqKesaPersLgCalc.h"
#include "tevqKesaPersLgLv.h"
#include "tevq_err.h"
#include "tevq_text.h"

namespace {

QString lgItText(const char *s) { return s ? QString::fromLatin1(s) : QString(); }

bool lgItGiven(const char *s) { return s && *s; }

void lgItAlign(QTreeWidgetItem *it) {
  for (int c = 1; c <= 4; ++c) it->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
}

// A stored number ("3500.00") as a German clerk reads it ("3.500,00").
QString lgItGerman(const QString &stored) {
  // An absent number stays blank instead of going through the number formatting.
  if (stored.isEmpty()) return stored;
  return QString::fromLatin1(tev_str_thousands(stored.toLatin1().constData()));
}

}  // namespace

tevqKesaPersLgLvIt::tevqKesaPersLgLvIt(tevqKesaPersLgLv *list, tevqKesaIf *main,
                                       const l_xml2_el_personal_la2 *pla, int svDays,
                                       int calendarDays, int absenceDays, int employedDays,
                                       int mode)
    : tevQListViewItem(list), main_(main), kind_(kFix) {
  TEVQ_ASSERT(pla && pla->la);
  la_ = std::atoi(pla->la);
  fixSeqnr_ = pla->seqnr ? std::atoi(pla->seqnr) : 0;
  lgItAlign(this);
  setText(0, name());
  // Without an amount the row has only its name, and total() gives 0.
  if (!pla->betrag) return;
  bool knk = false;
  const l_xml2_el_firma *f = main ? main->currentFirma() : nullptr;
  if (mode == 0)
    knk = f && ke_xml_same_text(f->fl_knk, "on");
  else
    knk = mode == 1;
  const l_xml2_el_firma_la *fla = main ? main->getFirmaLa(la_) : nullptr;
  const bool autoFix = fla && ke_xml_same_text(fla->fl_auto_fix, "on");
  const bool byCalendar = knk && main && main->isModuleActivate("kuerzung_nach_kalendertagen");
  // Days takes employed before absence, the reverse of this constructor's parameters. All are int,
  // so a swapped pair would compile without notice.
  tevqKesaPersLgCalc::Days days{svDays, calendarDays, employedDays, absenceDays};
  double reduced = 0;
  if (tevqKesaPersLgCalc::reduce(std::atof(pla->betrag), autoFix, byCalendar, days, &reduced)) {
    const QString amount = QString::asprintf("%.2f", reduced);
    setNumber(2, amount);
    setNumber(4, amount);
    // The note becomes a child of this row, so it is not a top-level item and the list's loops
    // over rows pass it by.
    new tevqKesaPersLgLvIt(this,
                           QStringLiteral("anteilig aus %1").arg(lgItGerman(lgItText(pla->betrag))));
    // The list starts without branch marks; a row with a note needs them to be folded.
    if (treeWidget()) treeWidget()->setRootIsDecorated(true);
    setExpanded(true);
  } else {
    setNumber(2, lgItText(pla->betrag));
    setNumber(4, lgItText(pla->betrag));
  }
}

tevqKesaPersLgLvIt::tevqKesaPersLgLvIt(tevqKesaPersLgLv *list, tevqKesaIf *main,
                                       const l_xml2_el_personal_ums *pu)
    : tevQListViewItem(list), main_(main), kind_(kUms) {
  TEVQ_ASSERT(!pu || (pu && pu->la));
  la_ = pu ? std::atoi(pu->la) : -1;
  // The base constructor may already have put this row into the list, but umsSeqnr_ is still 0
  // here and cannot raise the result: with 3 and 7 present the new row gets 8.
  umsSeqnr_ = pu && pu->seqnr ? std::atoi(pu->seqnr) : list->nextSeqnr();
  // The row needs its own copy because tevqKesaPersLgLv::syncUms2XML() frees the old turnover list
  // before it calls toUms().
  if (pu) {
    carried_ = static_cast<l_xml2_el_personal_ums *>(l_xml2_el_personal_ums_new(nullptr, nullptr));
    tev_xml2_el_desc_el_copy(carried_, pu, l_xml2_el_personal_ums_desc, 0);
  }
  lgItAlign(this);
  setUms(pu);
}

tevqKesaPersLgLvIt::tevqKesaPersLgLvIt(tevqKesaPersLgLvIt *parent, const QString &text)
    : tevQListViewItem(static_cast<QTreeWidgetItem *>(parent)), kind_(kNote) {
  setText(0, text);
}

tevqKesaPersLgLvIt::tevqKesaPersLgLvIt(tevqKesaPersLgLv *list, int group)
    : tevQListViewItem(list), kind_(kGroup), group_(group) {
  setFlags(flags() & ~Qt::ItemIsSelectable);
  setText(0, group == 0 ? QStringLiteral("Monatsbezüge") : QStringLiteral("Stammbezüge"));
  QFont f = QApplication::font();
  f.setWeight(QFont::Bold);
  for (int c = 0; c < 7; ++c) setBackground(c, QColor(220, 220, 220));
  setFont(0, f);
}

tevqKesaPersLgLvIt::~tevqKesaPersLgLvIt() { l_xml2_el_personal_ums_free(carried_); }

// carried_ and umsSeqnr_ stay as they are, so the row keeps its number and the elements it does
// not show when its values change.
void tevqKesaPersLgLvIt::setUms(const l_xml2_el_personal_ums *pu) {
  if (!pu || !pu->la) {
    imported_ = false;
    // -1 marks the empty row; isNewRow(), toUms() and sortKey() go by it.
    la_ = -1;
    for (int c = 0; c < 7; ++c) setText(c, QString());
    // The stored numbers must go as well as the texts, since total() reads them.
    for (int c = 1; c <= 4; ++c) setData(c, Qt::UserRole, QString());
    return;
  }
  la_ = std::atoi(pu->la);
  setText(0, name());
  setNumber(1, lgItText(pu->std));
  setNumber(2, lgItText(pu->betrag));
  setNumber(3, lgItText(pu->zuschlag));
  const double t = tevqKesaPersLgCalc::total(pu->betrag, pu->std, pu->zuschlag);
  setNumber(4, tev_dbl_equal(t, 0.0) ? QString() : QString::asprintf("%.2f", t));
  setText(5, lgItText(pu->kost));
  setText(6, lgItText(pu->kotr));
  imported_ = pu->imp != nullptr;
  setColor(imported_ ? QColor(Qt::blue) : QColor());
}

l_xml2_el_personal_ums *tevqKesaPersLgLvIt::toUms() const {
  // The null for these rows makes syncUms2XML() leave them out of the record.
  if (kind_ != kUms || la_ == -1) return nullptr;
  TEVQ_ASSERT(la_ >= 0 && la_ <= 999);
  auto *u = static_cast<l_xml2_el_personal_ums *>(l_xml2_el_personal_ums_new(nullptr, nullptr));
  if (carried_) tev_xml2_el_desc_el_copy(u, carried_, l_xml2_el_personal_ums_desc, 0);
  // What the row shows is written; what it keeps of the stored turnover in
  // its own spelling (the number's form, no sequence number of an imported
  // row, the import mark) stays as it was, so that a row only looked at is
  // written back unchanged.
  char buf[32];
  // A stored "5" stays "5" while la_ is 5; a new row or a changed wage type is written with three
  // digits, as "005".
  if (!carried_ || !lgItGiven(carried_->la) || std::atoi(carried_->la) != la_) {
    std::snprintf(buf, sizeof buf, "%03d", la_);
    ke_xml_set_text(&u->la, buf);
  }
  // Only a row without a stored turnover gets a number here for the first time; a stored one that
  // had none stays without.
  if (!carried_ || lgItGiven(carried_->seqnr)) {
    std::snprintf(buf, sizeof buf, "%d", umsSeqnr_);
    ke_xml_set_text(&u->seqnr, buf);
  }
  auto col = [this](int c, char **field) {
    // Columns 1 to 4 return "3500.00" where the text reads "3.500,00"; the other columns have only
    // their text.
    const QByteArray t = (c <= 4 ? number(c) : text(c)).toLatin1();
    ke_xml_set_text(field, t.isEmpty() ? nullptr : t.constData());
  };
  // Column 4 is left out: the total is derived from these three and worked out again by setUms().
  col(1, &u->std);
  col(2, &u->betrag);
  col(3, &u->zuschlag);
  col(5, &u->kost);
  col(6, &u->kotr);
  if (!imported_ || !carried_ || !lgItGiven(carried_->imp))
    ke_xml_set_text(&u->imp, imported_ ? "1" : nullptr);
  return u;
}

QString tevqKesaPersLgLvIt::name() const {
  if (!main_ || la_ < 0) return QString();
  QString s = QString::asprintf("%03d", la_);
  const char *t = main_->getLaText(la_);
  if (lgItGiven(t)) s += QLatin1Char(' ') + QString::fromLatin1(t);
  return s;
}

void tevqKesaPersLgLvIt::syncName() { setText(0, name()); }

void tevqKesaPersLgLvIt::setNumber(int column, const QString &stored) {
  setData(column, Qt::UserRole, stored);
  setText(column, lgItGerman(stored));
}

QString tevqKesaPersLgLvIt::number(int column) const {
  return data(column, Qt::UserRole).toString();
}

double tevqKesaPersLgLvIt::total() const {
  if (kind_ != kFix && kind_ != kUms) return 0;
  return number(4).isEmpty() ? 0.0 : number(4).toDouble();
}

void tevqKesaPersLgLvIt::addSums(double *hours, double *gross, double *deductions) const {
  if ((kind_ != kFix && kind_ != kUms) || la_ < 0 || !main_) return;
  int64_t attr = 0;
  int base = 0;
  double value = 0;
  const bool known = main_->getLaVal(la_, &attr, &base, &value);
  // This bit turns the sign for hours and gross: 8 hours count as -8. Deductions below are added
  // without it.
  const bool minus = (attr & 0x2000) != 0;
  if (hours && !number(1).isEmpty() && known)
    *hours += minus ? -number(1).toDouble() : number(1).toDouble();
  const double amount = total();
  // Hours were added above, so a row with hours but no amount still counts for them.
  if (tev_dbl_equal(amount, 0.0) || !known) return;
  // The two tests are independent; one row may count in both sums.
  if (deductions && (attr & 0x8000068)) *deductions += amount;
  if (gross && laAttrIsBrutto(static_cast<uint64_t>(attr))) *gross += minus ? -amount : amount;
}

QString tevqKesaPersLgLvIt::sortKey() const {
  QString k;
  switch (kind_) {
    // Wage type 634 sorts behind group 0 ("c"), in step with syncGroups(), which makes that group
    // for it even without turnovers.
    case kFix: k = la_ == 634 ? QStringLiteral("d") : QStringLiteral("b"); break;
    case kNote: k = QStringLiteral(" "); break;
    case kUms: k = la_ == -1 ? QStringLiteral("x") : QStringLiteral("e"); break;
    case kGroup:
      TEVQ_ASSERT(group_ == 0 || group_ == 1);
      k = group_ == 1 ? QStringLiteral("a") : QStringLiteral("c");
      break;
    default: TEVQ_ASSERT(false);
  }
  // Group rows, notes and the empty row have la_ -1 and keep the bare letter.
  if (main_ && la_ >= 0) {
    if (main_->laSortSelect(0, 1) == 1) {
      const char *t = main_->getLaText(la_);
      if (lgItGiven(t)) k += QString::fromLatin1(t);
    } else {
      // Leading zeros make text order follow numeric order: "e005" comes before "e120".
      k += QString::asprintf("%03d", la_);
    }
  }
  return k;
}

bool tevqKesaPersLgLvIt::operator<(const QTreeWidgetItem &other) const {
  auto *o = dynamic_cast<const tevqKesaPersLgLvIt *>(&other);
  if (!o) return tevQListViewItem::operator<(other);
  // The column being sorted plays no part, so the rows keep one order.
  return sortKey() < o->sortKey();
}
