#include "tevqKesaPersDatPlan.h"

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <utility>

#include "mx_common_misc.h"
#include "mx_ufz.h"
#include "tev_coll.h"
#include "tev_estack.h"
#include "tev_time.h"
#include "tevqKesaPersDatView.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"

namespace {

using Act = tevqKesaPersDatAction;

// Day, month and year of a date text; all 0 when absent.
struct DatPlanDmy {
  int d = 0, m = 0, y = 0;
};

// An absent date yields year 0, so it compares as earlier than a real year; the comparisons with
// eo.y and ao.y in generateToDo rely on this.
DatPlanDmy datPlanSplit(const std::optional<std::string> &t) {
  DatPlanDmy r;
  if (t) mx_common_date_split(t->c_str(), &r.d, &r.m, &r.y);
  return r;
}

// Null and empty text both become "no date", so the planners need only one test for absence.
std::optional<std::string> datPlanText(const char *t) {
  if (!t || !*t) return std::nullopt;
  return std::string(t);
}

std::optional<std::string> datPlanText(const std::string &t) {
  if (t.empty()) return std::nullopt;
  return t;
}

// Texts compared by collation; two absent texts are equal.
bool datPlanDiffer(const std::optional<std::string> &a, const std::optional<std::string> &b) {
  // With one side absent the dates differ; the collation below is reached only when both texts
  // exist.
  if (!a || !b) return a.has_value() != b.has_value();
  return tev_str_coll(a->c_str(), b->c_str()) != 0;
}

// Absent text, unreadable text and an impossible day all end as an invalid QDate, which the
// calendar planner treats as no date.
QDate datPlanDate(const std::optional<std::string> &t) {
  if (!t) return QDate();
  tev_date d{};
  if (tev_str2date(t->c_str(), &d) != 0) return QDate();
  return QDate(d.year, d.month, d.day);
}

// Month order of (year, month) pairs.
int datPlanMonthCmp(int y1, int m1, int y2, int m2) {
  if (y1 != y2) return y1 < y2 ? -1 : 1;
  if (m1 != m2) return m1 < m2 ? -1 : 1;
  return 0;
}

int datPlanMonthCmp(const QDate &a, const QDate &b) {
  return datPlanMonthCmp(a.year(), a.month(), b.year(), b.month());
}

}  // namespace

tevqKesaPersDatPlan::tevqKesaPersDatPlan(tevqKesaPersDatView *view, int pnr, bool edatRo)
    : view_(view), pnr_(pnr), fl_edat_ro(edatRo) {}

// The page's dates go into ep_ and ap_, the former ones into eo_ and ao_. Both pairs start equal,
// and the employee counts as new in the period until a main file is found in the previous period's
// folder. A missing period or file is a normal result and returns 0; only a file that cannot be
// read returns 1.
int tevqKesaPersDatPlan::setDatOrig(const char *edat, const char *adat, tev_el_estack *st) {
  ep_ = datPlanText(edat);
  ap_ = datPlanText(adat);
  epDate_ = datPlanDate(ep_);
  apDate_ = datPlanDate(ap_);
  fl_new_in_period = true;
  eo_ = ep_;
  ao_ = ap_;
  int py = 0, pm = 0;
  if (!view_->prevPeriod(view_->year(), view_->mo(), &py, &pm)) return 0;
  const std::string prev = view_->mainFile(pnr_, py, pm);
  if (!view_->fileExists(prev)) return 0;
  tevqKesaPersDatView::Dates d;
  if (view_->readDates(prev, &d, st) != 0) {
    tev_err_push(st, -1, "%s: personalParse() fails", TEV_LOC);
    return 1;
  }
  fl_new_in_period = false;
  // A previous file without exit and not marked deleted supplies the former dates. If it has entry
  // 01.02. and the page shows exit 30.06., then eo_ is 01.02., ao_ is absent and ap_ stays 30.06.
  // Otherwise the page's dates remain the former ones.
  if (!d.isDel && !d.adat) {
    eo_ = d.edat;
    ao_.reset();
  }
  return 0;
}

// Empties the lists of both planners, whichever one runs next, but leaves messages_, which the
// planners clear themselves.
void tevqKesaPersDatPlan::clearToDo() {
  todo_.clear();
  modify_.clear();
}

bool tevqKesaPersDatPlan::addToDo(int type, int month, int year, const std::string &date,
                                  tev_el_estack *st) {
  // The rules give at most two date entries, one creation per month and one
  // removal per month and kind; more means files of several years lie in
  // the folder, and the planning refuses instead of ending the program.
  if (n_todo() + 1 >= TEVQ_KESA_PERS_DAT_WIZARD_MAX_TODO) {
    tev_err_push(st, -1, "%s: Assertion failed: %s", TEV_LOC,
                 "n_todo < TEVQ_KESA_PERS_DAT_WIZARD_MAX_TODO");
    return false;
  }
  todo_.push_back({type, month, year, date});
  return true;
}

// pred is a plain function pointer returning int, so only a lambda without captures and with
// exactly that return type can be passed; hence the casts at the callers.
bool tevqKesaPersDatPlan::planned(int pred(int)) const {
  return std::any_of(todo_.begin(), todo_.end(),
                     [pred](const tevqKesaPersDatToDo &t) { return pred(t.type) != 0; });
}

// Appends the error and hands back kStopped, so a check can end the planning with one return. An
// information box added earlier in the same run stays in front of the error.
int tevqKesaPersDatPlan::stop(int field, std::string text) {
  messages_.push_back({field, std::move(text)});
  return kStopped;
}

int tevqKesaPersDatPlan::planMonth(int i) const {
  const int y = view_->year();
  for (const tevqKesaPersDatToDo &t : todo_)
    if (Act::isCreate(t.type) && t.month == i && t.year == y) return Act::NOP;
  if (!view_->periodExists(y, i)) return Act::NOP;
  return view_->fileExists(view_->mainFile(pnr_, y, i)) ? Act::CR_NEU_MO : Act::CR_NACH_MO;
}

// Works in numbered steps that build on each other: the entry change sets the month range
// first..last, the exit change widens it, and the month loop turns it into creations. The removals
// come after that loop because they spare the months it plans to create. An empty edat violates
// the precondition asserted below.
int tevqKesaPersDatPlan::generateToDo(const std::string &edat, const std::string &adat,
                                      tev_el_estack *st) {
  clearToDo();
  messages_.clear();
  const std::optional<std::string> E = datPlanText(edat), A = datPlanText(adat);
  TEVQ_ASSERT(E.has_value() && "edat");
  const int Y = view_->year(), M = view_->mo();
  const DatPlanDmy e = datPlanSplit(E), a = datPlanSplit(A), eo = datPlanSplit(eo_),
                   ao = datPlanSplit(ao_);
  const bool isNew = fl_new_in_period;

  // 2. The exit cannot lie before the entry.
  if (A && std::tie(a.y, a.m, a.d) < std::tie(e.y, e.m, e.d))
    return stop(kAdatField, "Das Austrittsdatum muss später oder gleich dem Eintrittsdatum sein.");

  int first = 0, last = 0;
  // 4. Entry change. A read-only entry date is never changed: the former date
  // stays and no month is planned for it.
  if (!fl_edat_ro && (datPlanDiffer(E, eo_) || isNew)) {
    // A former entry in another year cannot be moved into the current year or later; that stops
    // the planning. Moved to a date before the current year, it only adds the information box, and
    // the planning goes on.
    if (eo_ && E && eo.y != Y && !isNew) {
      if (e.y >= Y) {
        char buf[512];
        std::snprintf(buf, sizeof buf,
                      "Das Eintrittsdatum darf nicht aus einem abgelaufenem Jahr (%d) in das "
                      "laufende Jahr geändert werden. Die Abrechnung muss in diesem Fall unter "
                      "einer neuen Personalnummer erfolgen.",
                      eo.y);
        return stop(kEdatField, buf);
      }
      messages_.push_back(
          {kNoField,
           "<qt>Bei einer Änderung des Eintrittsdatums in einem abgelaufenen Jahr werden keine "
           "Neurechnungen automatisch erstellt.<br>Bitte erstellen Sie notwendige Neurechnungen "
           "über die Korrekturfunktion oder erstellen Sie die Meldungen zur Sozialversicherung "
           "manuell mit einem Ausfüllprogramm der Sozialversicherungsträger (z.B. sv.net).</qt>"});
    }
    if (datPlanDiffer(eo_, E) &&
        !addToDo(eo_ && !isNew ? Act::MOD_EDAT : Act::INS_EDAT, 0, 0, *E, st))
      return kFailed;
    // The range runs from the earlier entry month. With M = 8, moving the entry from month 3 to 5
    // gives 3..7, since the later months are affected too; moving it from 5 to 2 gives 2..5. The
    // current month M is not part of the range.
    if (e.y == Y) {
      if (eo_ && eo.m <= e.m) {
        first = eo.m;
        last = M - 1;
      } else {
        first = e.m;
        last = eo_ && eo.m < M ? eo.m : M - 1;
      }
    } else if (e.y < Y && (eo.y == Y || (!eo_ && !isNew))) {
      first = 1;
      last = M - 1;
    }
  }

  // 5. Exit change.
  if (datPlanDiffer(A, ao_)) {
    if (A) {
      if (!addToDo(ao_ ? Act::MOD_ADAT : Act::INS_ADAT, 0, 0, *A, st)) return kFailed;
      if (a.y < Y) {
        if (!(a.d == 31 && a.m == 12))
          return stop(kAdatField,
                      "Ein Austrittsdatum im alten Jahr ist nur zum 31.12. möglich. In anderen "
                      "Fällen müssen Sie Storno/Neurechnung über einen 13. Lauf durchführen um "
                      "eine korrekte Abrechnung zu erhalten.");
        first = 1;
        last = M - 1;
      } else if (a.y == Y && a.m < M) {
        // An exit on the last day of the month before M needs no recalculation, as that month was
        // worked in full. With M = 6, exit 31.05. adds no month, while 30.05. gives 5..5.
        if (a.m < M - 1 || (a.m == M - 1 && a.d < mx_ufz_days_in_month(Y, a.m))) {
          if (first == 0 || a.m < first) first = a.m;
          last = M - 1;
        }
      }
    } else if (!addToDo(Act::DEL_ADAT, 0, 0, std::string(), st)) {
      return kFailed;
    }
    // With a former exit, the months from that exit on are affected as well, so first moves down
    // to its month if it is not already lower.
    if (ao_ && !isNew) {
      if (first == 0 || ao.m < first) first = ao.m;
      last = M - 1;
    }
  }

  // 6. The entry cannot move behind a former exit.
  if (ao_ && E && datPlanMonthCmp(ao.y, ao.m, e.y, e.m) < 0) {
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "Das Eintrittsdatum darf nicht nach einem ursprünglich angegebenen "
                  "Austrittsdatum (%s) liegen. Bitte verwenden Sie ggf. eine neue Personalnummer",
                  ao_->c_str());
    return stop(kAdatField, buf);
  }

  // 7. The months.
  if (last > 12) last = 12;
  // xm is the month number of the new exit within the current year: 12 when the exit lies in a
  // later year, 0 when there is none or it lies in an earlier year.
  const int xm = !A ? 0 : a.y == Y ? a.m : a.y < Y ? 0 : 12;
  for (int i = std::max(first, 1); i <= last; ++i) {
    const int action = planMonth(i);
    // A month without a main file that lies before the entry month needs no later calculation, and
    // the current month or beyond is not recalculated.
    if (action == Act::NOP || i >= M || (action == Act::CR_NACH_MO && i < e.m) ||
        !view_->periodExists(Y, i))
      continue;
    // A month is left alone when its newest file has the typed entry and an exit that makes no
    // difference to that month. If exit 30.09. is typed and the file has no exit, month 5 is
    // skipped because 5 < 9, but month 9 is planned.
    const std::string newest = view_->newestFile(pnr_, i, M - 1, Y);
    if (!newest.empty()) {
      tevqKesaPersDatView::Dates f;
      if (view_->readDates(newest, &f, st) != 0) {
        tev_err_push(st, -1, "%s: personalParse() fails", TEV_LOC);
        return kFailed;
      }
      const DatPlanDmy s = datPlanSplit(f.adat);
      const bool sameEdat = !datPlanDiffer(f.edat, E);
      if (sameEdat && ((!f.adat && i < xm) || !datPlanDiffer(f.adat, A) ||
                       (f.adat && s.y > Y && (i < a.m || a.y > Y)) ||
                       (f.adat && s.y == Y && i < s.m && i < xm && a.y <= Y)))
        continue;
    }
    if (!addToDo(action, i, Y, std::string(), st)) return kFailed;
  }

  // 8. Recalculations the wizard made earlier for months no longer covered.
  {
    // Without a typed exit, 9999 makes the condition below false, so nothing is removed. Former
    // exit in month 9, new exit in month 5 of the same year and M = 10 fulfil it, since 5 < 9 and
    // 5 < 10.
    const int ya = A ? a.y : 9999, ma = A ? a.m : 9999;
    if (ya < ao.y || ya < Y || (ma < ao.m && ma < std::min(M, 12))) {
      std::vector<std::string> names;
      if (view_->listCurrent(&names, st) != 0) return kFailed;
      const std::string dir = view_->currentDir();
      for (const std::string &name : names) {
        int fpnr = 0, fmo = 0, fyear = 0, kind = 0;
        tevqKesaSpool::parseFileName(name.c_str(), &fpnr, &fmo, &fyear, &kind);
        if (fpnr != pnr_ || (kind != SPOOL_FT_PERSONAL_NEU && kind != SPOOL_FT_PERSONAL_NACH))
          continue;
        // The year of the file's own name: a file of another year is removed
        // under that year, not under the current one.
        const bool creation = std::any_of(todo_.begin(), todo_.end(), [&](const auto &t) {
          return Act::isCreate(t.type) && t.month == fmo && t.year == fyear;
        });
        if (creation) continue;
        tevqKesaPersDatView::Dates f;
        if (view_->readDates(dir + "/" + name, &f, st) != 0) {
          tev_err_push(st, -1, "%s: personalParse() fails", TEV_LOC);
          return kFailed;
        }
        // Only files carrying the wizard's mark are put down for removal; recalculations made by
        // other means stay.
        if (f.byWizard && !addToDo(Act::DEL_NEU_NACH_MO, fmo, fyear, std::string(), st))
          return kFailed;
      }
    }
  }

  // 9. Date actions the page still needs.
  if (!fl_edat_ro && datPlanDiffer(E, ep_) &&
      !planned([](int t) { return static_cast<int>(Act::isEdat(t)); }) &&
      !addToDo(ep_ ? Act::MOD_EDAT : Act::INS_EDAT, 0, 0, *E, st))
    return kFailed;
  // Catches a typed date that equals the former one but not the page's. If the former exit is
  // absent, the page shows 30.06. and the field is now empty, step 5 saw no change, yet the page
  // needs DEL_ADAT.
  if (datPlanDiffer(A, ap_) && !planned([](int t) { return static_cast<int>(Act::isAdat(t)); })) {
    const int type = ap_ && A ? Act::MOD_ADAT : ap_ ? Act::DEL_ADAT : Act::INS_ADAT;
    if (!addToDo(type, 0, 0, A ? *A : std::string(), st)) return kFailed;
  }
  return kReady;
}

// Uses real calendar dates and the page's dates as the former ones. Date actions are collected
// first, then one tentative item per month of the range, which gets a type or is dropped again.
int tevqKesaPersDatPlan::generateToDoMx2(const std::string &edat, const std::string &adat,
                                         tev_el_estack *st) {
  (void)st;
  clearToDo();
  messages_.clear();
  const QDate E = datPlanDate(datPlanText(edat)), A = datPlanDate(datPlanText(adat));
  TEVQ_ASSERT(E.isValid() && "eintrittsDate");
  const QDate EO = epDate_, AO = apDate_;
  const int Y = view_->year(), M = view_->mo();
  const bool isNew = fl_new_in_period;

  // 2.
  if (A.isValid() && A < E)
    return stop(kAdatField, "Das Austrittsdatum muss später oder gleich dem Eintrittsdatum sein.");
  // Compared by day, unlike the month comparison in generateToDo: former exit 15.03. with entry
  // 20.03. stops here but passes there.
  if (AO.isValid() && E > AO) {
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "Das Eintrittsdatum darf nicht nach einem ursprünglich angegebenen "
                  "Austrittsdatum (%s) liegen. Bitte verwenden Sie ggf. eine neue Personalnummer",
                  ap_ ? ap_->c_str() : "");
    return stop(kAdatField, buf);
  }
  // 3., 4. Date actions; a read-only entry date is never changed.
  if (!fl_edat_ro && ((EO.isValid() && E != EO) || isNew))
    modify_.add(EO.isValid() && !isNew ? Act::MOD_EDAT : Act::INS_EDAT, E);
  if (!A.isValid() && AO.isValid())
    modify_.add(Act::DEL_ADAT, QDate());
  else if (A.isValid() && (!AO.isValid() || A != AO))
    modify_.add(AO.isValid() && !isNew ? Act::MOD_ADAT : Act::INS_ADAT, A);

  // 5. Range.
  QDate start, end;
  // The range begins at the earlier of the two entry dates and, if both exits are known, ends at
  // the later one, so it covers the months that either version touches.
  if (EO.isValid()) start = E <= EO ? E : EO;
  if (A.isValid() && AO.isValid()) end = A <= AO ? AO : A;
  // Without both exit dates the range ends with the current period month,
  // which is left out: it ends on the last day of the month before.
  if (!end.isValid() || datPlanMonthCmp(end.year(), end.month(), Y, M) >= 0) {
    // M = 1 leads to December of the year before; a month number above 12, such as 14, is cut to
    // 12 so that the QDate is valid.
    const QDate m = M - 1 >= 1 ? QDate(Y, std::min(M - 1, 12), 1) : QDate(Y - 1, 12, 1);
    end = QDate(m.year(), m.month(), m.daysInMonth());
  }

  // 6.
  if (!start.isValid()) {
    // Without an entry date on the page there is no start for the range. The result is still
    // ready, with the date actions alone and a message.
    messages_.push_back(
        {kAdatField,
         "Das Eintrittsdatum und/oder das Austrittsdatum konnte nicht ermittelt werden"});
    modify_.sort();
    return kReady;
  }

  // 7. The months between the edges.
  int entryAction = Act::NOP, exitAction = Act::NOP;
  QDate entryEdge, exitEdge;
  // An edge is the month where employment gains or loses months. Entry moved from May to March:
  // March and April lie before the edge May and get CR_NACH_MO. Entry moved from March to May: the
  // same two months get DEL_NEU_NACH_MO.
  if (!fl_edat_ro) {
    if (datPlanMonthCmp(E, EO) < 0) {
      entryEdge = EO;
      entryAction = Act::CR_NACH_MO;
    } else if (datPlanMonthCmp(E, EO) > 0) {
      entryEdge = E;
      entryAction = Act::DEL_NEU_NACH_MO;
    }
  }
  if (AO.isValid() && A.isValid() && datPlanMonthCmp(AO, A) < 0) {
    exitEdge = AO;
    exitAction = Act::CR_NACH_MO;
  } else if (A.isValid() && (!AO.isValid() || datPlanMonthCmp(AO, A) > 0)) {
    exitEdge = A;
    exitAction = Act::DEL_NEU_NACH_MO;
  }
  // Months are counted from start and not from the previous result, because addMonths shortens the
  // day: 31.01. gives the end of February and then 31.03. again.
  for (int k = 0;; ++k) {
    const QDate s = start.addMonths(k);
    if (!s.isValid() || s > end) break;
    tevqKesaPersDatModify *item = modify_.add(Act::NOP, s);
    if (datPlanMonthCmp(s.year(), s.month(), Y, M) > 0) {
      modify_.remove(item);
      continue;
    }
    if (!view_->periodExists(s.year(), s.month())) continue;
    bool edge = false;
    if (entryAction != Act::NOP && datPlanMonthCmp(s, entryEdge) < 0) {
      item->setType(entryAction);
      edge = true;
    }
    // Tested after the entry edge, so the exit decides when a month lies outside both.
    if (exitAction != Act::NOP && datPlanMonthCmp(s, exitEdge) > 0) {
      item->setType(exitAction);
      edge = true;
    }
    // Months between the edges are recalculated only when the entry month moved; with a mere exit
    // change they stay NOP and are dropped at the end of the loop.
    if (!edge && entryAction != Act::NOP)
      item->setType(view_->newestFile(pnr_, s.month(), M - 1, s.year()).empty()
                        ? Act::CR_NACH_MO
                        : Act::CR_NEU_MO);
    if (!edge) {
      // A recalculation file already in the current folder covers this month, so no second one is
      // planned.
      if (view_->fileExists(view_->recalcFile(SPOOL_FT_PERSONAL_NEU, pnr_, s.month(), s.year())) ||
          view_->fileExists(view_->recalcFile(SPOOL_FT_PERSONAL_NACH, pnr_, s.month(), s.year()))) {
        modify_.remove(item);
        continue;
      }
    } else if (item->type() == Act::DEL_NEU_NACH_MO &&
               view_->newestFile(pnr_, s.month(), M - 1, s.year()).empty()) {
      modify_.remove(item);
      continue;
    }
    if (item->type() == Act::NOP) modify_.remove(item);
  }
  modify_.sort();
  return kReady;
}

QString tevqKesaPersDatPlan::generateToDoText(int type, const QDate &date, int month, int year) {
  return Act::text(type, date, month, year);
}

QString tevqKesaPersDatPlan::toDoText(bool mx2) const {
  QString lines;
  bool any = false;
  if (mx2) {
    any = modify_.hasActions();
    for (int i = 0; i < modify_.count(); ++i) {
      const tevqKesaPersDatModify *m = modify_.at(i);
      // An item without a date passes an invalid QDate, whose month and year are 0.
      const QDate d = m->getDate() ? *m->getDate() : QDate();
      lines += generateToDoText(m->type(), d, d.month(), d.year());
    }
  } else {
    any = !todo_.empty();
    for (const tevqKesaPersDatToDo &t : todo_) {
      QDate d = datPlanDate(datPlanText(t.date));
      // Month entries carry no date text, so the first of their month stands in. Date actions have
      // month 0 and keep what their text gave.
      if (!d.isValid() && t.month >= 1 && t.month <= 12) d = QDate(t.year, t.month, 1);
      lines += generateToDoText(t.type, d, t.month, t.year);
    }
  }
  if (!any) return QStringLiteral("<qt>keine Änderungen notwendig</qt>");
  return QStringLiteral("<qt>Folgende Änderungen werden durchgeführt:<ul>") + lines +
         QStringLiteral("</ul></qt>");
}
