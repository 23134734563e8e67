/*
 * Runs the employee window: the list chooses a record, the pages show it, and choosing another
 * row, closing, jumping away or checking stores it first. Saving fills a second record from the
 * pages, compares it with the row's record and lets it take that one's place only if nothing
 * failed. The row's file stamp reveals a change by another program, and resolveConflict then asks
 * the clerk how to go on. busy_ and reselect_ are shared by all objects of the class and separate
 * selections made by the code from the clerk's. Navigation that arrives before init() waits in
 * pendingNav_.
 */
#include "tevqKesaPers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "ke_xml_config.h"
#include "ke_xml_eau.h"
#include "ke_xml_info.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "personal_files.h"
#include "personal_fmt_name.h"
#include "tevQApplication.h"
#include "tev_coll.h"
#include "tev_estack.h"
#include "tev_file_stamp.h"
#include "tev_mem.h"
#include "tev_xml2_desc.h"
#include "tev_xml2_diff.h"
#include "tevqKesaAccel.h"
#include "tevqKesaKNav.h"
#include "tevqKesaLog.h"
#include "tevqKesaNav.h"
#include "tevqKesaPersParts.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"
#include "tevq_std.h"
#include "tevq_text.h"
#include "tevq_widgets.h"
#include "tevqMandatoryField.h"

// Set while on_pers_list_selected works; the selection signals it causes itself return at once.
bool tevqKesaPers::busy_ = false;
// Set while a row is being left. If leaving is refused it stays set until the event loop runs
// again, and further selections in that time lead back to current_.
bool tevqKesaPers::reselect_ = false;

namespace {

constexpr int kAccelPrf = 7;
// One hook for all windows of this class; while it is empty, prf() saves but starts no check.
tevqKesaPers::PrfHook g_prfHook;

bool isSet(const char *v) { return v && *v; }
// Null gives 0, and leading zeros do not matter: "0042" and "42" are the same number.
int num_Pers(const char *v) { return v ? atoi(v) : 0; }

l_xml2_el_personal *newPersonal() {
  return static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
}

void setText(char **field, const char *v) { ke_xml_set_text(field, v); }

// Steps of a check-result path (this layer keeps its own small copy of the
// path operations: the check layer lies above it).
void freeEl(tevqKesaKNavEl *el) {
  // Frees one step only and does not follow next, so a step has to be taken out of its path with
  // shift() before.
  if (!el) return;
  tev_free(el->tag);
  tev_free(el->key);
  tev_free(el);
}

// Takes the first step out of the path and hands it to the caller, who frees it; null when the
// path is empty.
tevqKesaKNavEl *shift(tevqKesaKNav *path) {
  tevqKesaKNavEl *el = path->first;
  if (el) {
    path->first = el->next;
    el->next = nullptr;
  }
  return el;
}

// A deep copy, since the caller of fireKNavigateTo keeps and frees its own path. Only taker is
// copied as a plain pointer.
tevqKesaKNav *copyPath(const tevqKesaKNav *path) {
  auto *copy = static_cast<tevqKesaKNav *>(tev_calloc(1, sizeof(tevqKesaKNav)));
  copy->taker = path->taker;
  // tail is the address where the next step is hooked in, so the first step needs no special case.
  // The zeroed allocation ends the chain.
  tevqKesaKNavEl **tail = &copy->first;
  for (const tevqKesaKNavEl *el = path->first; el; el = el->next) {
    auto *n = static_cast<tevqKesaKNavEl *>(tev_calloc(1, sizeof(tevqKesaKNavEl)));
    n->tag = el->tag ? tev_strdup(el->tag) : nullptr;
    n->key = el->key ? tev_strdup(el->key) : nullptr;
    *tail = n;
    tail = &n->next;
  }
  return copy;
}

void freePath(tevqKesaKNav *path) {
  if (!path) return;
  while (tevqKesaKNavEl *el = shift(path)) freeEl(el);
  tev_free(path);
}

}  // namespace

void tevqKesaPers::setPrfHook(PrfHook hook) { g_prfHook = std::move(hook); }

tevqKesaPers::tevqKesaPers(QWidget *parent, tevqKesaIf *kesa)
    : tevqKesaDialog(parent, kesa, "pers", false) {
  // The list at the left as wide as its columns and buttons ask, the pages
  // of the chosen employee beside it with the rest of the window's room
  // (they scroll up and down within their tabs where the screen is lower
  // than they are); the line and the buttons below span the window.
  auto *rows = new QVBoxLayout(this);
  rows->setContentsMargins(0, 6, 0, 0);
  rows->setSpacing(0);
  auto *columns = new QHBoxLayout();
  columns->setContentsMargins(6, 0, 6, 0);
  columns->setSpacing(6);
  rows->addLayout(columns, 1);
  list_ = tevqKesaPersParts::newList(this, kesa);
  columns->addWidget(list_);
  connect(list_, &tevqKesaPersListTab::selected, this, &tevqKesaPers::on_pers_list_selected);
  connect(list_, &tevqKesaPersListTab::austr, this, &tevqKesaPers::on_austr);

  // The pages, or in their place the text why none are shown.
  auto *right = new QVBoxLayout();
  right->setSpacing(0);
  columns->addLayout(right, 1);
  tab_ = tevqKesaPersParts::newTab(this, kesa);
  right->addWidget(tab_, 1);
  connect(tab_, &tevqKesaPersTab2::k, this, &tevqKesaPers::on_k);

  info_ = new QLabel(this);
  info_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  info_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  info_->setWordWrap(true);
  info_->hide();
  right->addWidget(info_, 1);

  auto *footer = new QWidget(this);
  rows->addWidget(footer);
  auto *footerRows = new QVBoxLayout(footer);
  footerRows->setContentsMargins(2, 5, 2, 10);
  footerRows->setSpacing(6);
  auto *line = new QFrame(footer);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  line->setFixedHeight(4);
  footerRows->addWidget(line);
  auto *buttons = new QHBoxLayout();
  buttons->setContentsMargins(0, 0, 8, 0);
  buttons->setSpacing(0);
  buttons->addStretch(1);
  footerRows->addLayout(buttons);

  // Outside this run mode checkButton_ stays null and F2 is not taken up.
  const bool checkMode = kesa && kesa->runMode() == TEVQ_KESA_RUN_P;
  if (checkMode) {
    checkButton_ = new tevqKesaPushButton("Prüfen", footer);
    checkButton_->setMinimumSize(70, 25);
    checkButton_->setToolTip(QStringLiteral("Prüfen der Eingabe"));
    connect(checkButton_, &QPushButton::clicked, this, &tevqKesaPers::prfSlot);
    buttons->addWidget(checkButton_);
    buttons->addSpacing(195);
  }
  closeButton_ = new tevqKesaPushButton("&Schließen", footer);
  closeButton_->setObjectName(QStringLiteral("pb_close"));
  closeButton_->setMinimumSize(75, 25);
  connect(closeButton_, &QPushButton::clicked, this, &tevqKesaPers::complete);
  buttons->addWidget(closeButton_);
  // F4 presses the button instead of calling complete() directly, so the key and the mouse take
  // the same way.
  auto *f4 = new tevqKesaAccel(this, [this](int) { closeButton_->animateClick(); });
  f4->insert(Qt::Key_F4, 0);

  // It opens at the size its list and pages would like (their designs), on
  // a smaller screen as large as the screen (tevqScreenFit), and takes any
  // size down to what they ask at least.
  QTimer::singleShot(0, this, &tevqKesaPers::init);
  if (kesa) {
    connect(kesa, &tevqKesaIf::navigateToPnr, this, &tevqKesaPers::hdlNav);
    connect(kesa, &tevqKesaIf::configChanged, this, &tevqKesaPers::hdlConfigChanged);
    connect(kesa, &tevqKesaIf::modInfo, this, &tevqKesaPers::hdlModInfo);
    connect(kesa, &tevqKesaIf::notesChanged, this, &tevqKesaPers::hdlNotesChanged);
    connect(kesa, &tevqKesaIf::persChanged, this, &tevqKesaPers::PersChanged);
    if (kesa->config() && ke_xml_same_text(kesa->config()->fl_in_nav, "1")) showNavHints();
  }
  // Leaving for the navigation window stores the record first; see hdlNavLeaveSave.
  connect(this, &tevqKesaDialog::navLeave, this, &tevqKesaPers::hdlNavLeaveSave);
  connect(this, &tevqKesaDialog::navJump, this, &tevqKesaPers::hdlNavJumpList);
  initAccel();
  if (checkMode) {
    checkAccel_ = new tevqKesaAccel(this, [this](int id) { hdlAccel(id); });
    checkAccel_->insert(Qt::Key_F2, kAccelPrf);
  }
  // No employee is chosen yet, so the caption starts without a name.
  syncControls(nullptr);
}

tevqKesaPers::~tevqKesaPers() {
  // A field that still has the focus is left now, while the window is whole:
  // its leaving tells the window's pages and the main window, whose answers
  // may come back to the window. Then nothing of the main window reaches it
  // while its bases are taken down.
  if (QWidget *f = QApplication::focusWidget(); f && isAncestorOf(f)) f->clearFocus();
  if (kesa) disconnect(kesa, nullptr, this, nullptr);
  // A path is left here only if the window goes before init() could follow it.
  freePath(pendingNav_);
}

void tevqKesaPers::init() {
  if (initialized_) return;
  current_ = nullptr;
  // The list may have been filled through initPersList already; it is then not read a second time.
  if (list_->count() == 0) {
    int rc;
    {
      // The inner block ends the busy state before a failure is reported.
      tevqBusy busy;
      rc = list_->init(0);
    }
    if (rc != 0) {
      tevq_err("%s: tevqKesaPersListTab::init() fails", TEV_LOC);
      TEVQ_ASSERT(rc == 0);
    }
    list_->setFocus();
  }
  // Must be set before the waiting path is followed, or fireKNavigateTo would only put it aside
  // again.
  initialized_ = true;
  if (pendingNav_) {
    tevqKesaKNav *nav = pendingNav_;
    pendingNav_ = nullptr;
    fireKNavigateTo(nav);
    // fireKNavigateTo takes steps off the path but does not free the path itself.
    freePath(nav);
  }
  if (kesa && kesa->isReadOnly()) kesa->showReadOnlyInfo();
}

int tevqKesaPers::initPersList(int flags) { return list_->init(flags); }

void tevqKesaPers::newPers(int flags) {
  if (!readOnly()) list_->newPnr(flags);
}

void tevqKesaPers::resyncPnrNeuNach(int pnr) { list_->resyncPnrNeuNach(pnr); }
int tevqKesaPers::currentPnr() const { return list_->persPnr(); }
int tevqKesaPers::currentType() const { return list_->persKind(); }
int tevqKesaPers::currentMo() const { return list_->persMo(); }
int tevqKesaPers::currentYear() const { return list_->persYear(); }
const char *tevqKesaPers::currentName() const { return list_->persName(); }
const char *tevqKesaPers::persName(const l_xml2_el_personal *p) { return personalFmtName(p); }

void tevqKesaPers::showNavHints() {
  syncNavHints();
  tab_->configChanged();
}

bool tevqKesaPers::hasInputError() {
  // Hidden pages show no record, so there is nothing to refuse.
  if (!tab_->isVisible()) return false;
  // What the stored record lacked already is let through and named once the
  // clerk's changes are stored.
  tevqMandatoryField::Missing missing;
  // The collector above has to be alive while the pages validate. What it gathered is kept in
  // missing_, which save() uses for its message.
  const bool refused = tab_->validate();
  missing_ = missing.fields();
  return refused;
}

// Saves an employee marked in is_del. Only a changed stidnr or a changed fl_meld_archiviert in the
// eAU list causes a write; other differences on the pages are ignored.
int tevqKesaPers::saveDeleted(pers_userdata *pu) {
  if (pu->type != SPOOL_FT_PERSONAL) return 0;
  l_xml2_el_personal *stored = pu->p;
  l_xml2_el_personal *fresh = newPersonal();
  // The pages write into pu->p, so a scratch record takes its place for one call. The stored one
  // is put back before the result is looked at, so no way out leaves the row with the scratch
  // record.
  pu->p = fresh;
  int rc = tab_->syncWidgets2XML(pu);
  pu->p = stored;
  if (rc != 0) {
    l_xml2_el_personal_free(fresh);
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    return 1;
  }
  bool changed = false, eauChanged = false;
  // An absent value and an empty one count as equal.
  if (tev_str_coll(fresh->stidnr ? fresh->stidnr : "", stored->stidnr ? stored->stidnr : "") != 0) {
    setText(&stored->stidnr, fresh->stidnr);
    changed = true;
  }
  for (xml2_list *l = fresh->eau_abfrage_list; l; l = l->next) {
    auto *ap = static_cast<l_xml2_el_eau_abfrage *>(l->v);
    TEVQ_ASSERT(ap);
    for (xml2_list *d = stored->eau_abfrage_list; d; d = d->next) {
      auto *ap_del = static_cast<l_xml2_el_eau_abfrage *>(d->v);
      TEVQ_ASSERT(ap_del);
      // Entries are paired by seqnr; one found on only one side is not a change here.
      if (!ke_xml_same_text(ap->seqnr, ap_del->seqnr)) continue;
      if (!ke_xml_same_text(ap->fl_meld_archiviert, ap_del->fl_meld_archiviert)) eauChanged = true;
    }
  }
  l_xml2_el_personal_free(fresh);
  // This second pass writes the pages straight into the stored record, unlike the first one, which
  // served only for comparing.
  if (eauChanged) {
    if (tab_->syncWidgets2XML(pu) != 0) {
      tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
      return 1;
    }
    changed = true;
  }
  if (!changed) return 0;
  const char *path = tevqKesaSpool::fileName(pu->type, pu->pnr, pu->month, pu->year,
                                             kesa->currentZrDir());
  std::string p = path;
  // Kept so that the row can return to the stamp that belongs to the record it was read with.
  tev_file_stamp before = pu->stamp;
  if (savePersonalXMLChecked(stored, p.c_str(), kesa->currentFkn(), KE_PERSONAL_TYPE, &pu->stamp,
                             wd_err_anchor()) != 0) {
    if (tev_err_has_code(wd_err_anchor(), TEV_ERR_FILE_CHANGED)) {
      // The record read is gone from memory: the clerk may reload it.
      pu->stamp = before;
      // Null stands for the missing list of changes: the pages may have written into the stored
      // record already, so resolveConflict offers only to reload or to go back.
      return resolveConflict(pu, nullptr, p) != 0 ? 1 : kSaveConflict;
    }
    tevq_err("%s: savePersonalXML() fails", TEV_LOC);
    return 1;
  }
  if (tevqKesaLog *log = kesa->log()) log->fileSaved(p.c_str());
  return 0;
}

// Returns 0 when the record is stored or there was nothing to store, kSaveConflict when the clerk
// has already been asked about a change by another program, and 1 for other failures. force writes
// even without a change; record, if given, receives a copy of what is stored.
int tevqKesaPers::save(bool force, void *record) {
  auto *copy = static_cast<l_xml2_el_personal *>(record);
  if (readOnly()) return 0;
  pers_userdata *pu = list_->currentUserdata();
  // Hidden pages mean that the row's record is not on display, because it is barred, could not be
  // shown or none is chosen. Saving then would write fields of something else.
  if (!pu || tab_->isHidden()) return 0;
  TEVQ_ASSERT(pu->p);
  if (isSet(pu->p->is_del)) return saveDeleted(pu);

  // The new record starts as a deep copy of the stored one and every page
  // replaces the elements it owns: what no enabled page writes (texts and
  // payment of recalculation files, pension contracts, carry-forward values,
  // A1 and eAU lists, generated turnovers, the hourly rate) is kept.
  l_xml2_el_personal *stored = pu->p;
  l_xml2_el_personal *fresh = newPersonal();
  tev_xml2_el_desc_el_copy(fresh, stored, l_xml2_el_personal_desc, 0);
  // This flag comes from the row's data, not from a page, and has to be set before the comparison
  // to count as a change.
  setText(&fresh->cr_by_dat_wizard, pu->cr_by_dat_wizard ? "1" : nullptr);
  // From here until the end of the loop the row holds the new record. Every way out has to keep
  // exactly one of the two and free the other.
  pu->p = fresh;

  tev_el_estack *estack = wd_err_anchor();
  l_xml2_el_personal *diff = newPersonal();
  // Starts as failure, so that each break below needs no assignment of its own.
  int rc = 1;
  int changed = 0;
  std::string conflictPath;  // set when another program changed the file
  do {
    if (tab_->syncWidgets2XML(pu) != 0) {
      tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
      break;
    }
    TEVQ_ASSERT(num_Pers(fresh->pnr) == num_Pers(stored->pnr));
    if (tev_xml2_diff2(diff, &changed, stored, fresh, l_xml2_el_personal_desc, "*",
                       TEV_XML2_DIFF_FL_EMPTY, estack) != 0) {
      tevq_err("%s: tev_xml2_diff() fails", TEV_LOC);
      break;
    }
    // unsaved matters after a conflict: the clerk's entries are then already part of the record in
    // memory, so the comparison finds nothing, yet the file still lacks them.
    if (changed || force || pu->unsaved) {
      const char *type = nullptr;
      switch (pu->type) {
        case SPOOL_FT_PERSONAL: type = KE_PERSONAL_TYPE; break;
        case SPOOL_FT_PERSONAL_NEU: type = KE_PERSONAL_NEU_TYPE; break;
        case SPOOL_FT_PERSONAL_NACH: type = KE_PERSONAL_NACH_TYPE; break;
        default: break;
      }
      // A row of another kind, such as SPOOL_FT_PERSONAL_LSUM, ends here as a failure before any
      // file is touched.
      if (!type) {
        tevq_err("%s: cannot map type (%d) to xml_type", TEV_LOC, pu->type);
        break;
      }
      std::string path =
          tevqKesaSpool::fileName(pu->type, pu->pnr, pu->month, pu->year, kesa->currentZrDir());
      if (savePersonalXMLChecked(fresh, path.c_str(), kesa->currentFkn(), type, &pu->stamp,
                                 estack) != 0) {
        // A conflict is only noted here; the question must wait until the row has its stored
        // record back.
        if (tev_err_has_code(estack, TEV_ERR_FILE_CHANGED)) conflictPath = path;
        else tevq_err("%s: savePersonalXML() fails", TEV_LOC);
        break;
      }
      pu->unsaved = false;
      if (tevqKesaLog *log = kesa->log()) log->fileSaved(path.c_str());
    }
    if (changed) {
      syncControls(pu);
      // The list row is drawn anew only when the comparison reports a new name or vname.
      if (isSet(diff->name) || isSet(diff->vname)) list_->syncDisplay(pu);
      // The pages show what is stored now.
      tevqMandatoryField::noteStored(tab_);
      char number[16];
      // The number is filled up to six digits: 42 becomes "000042".
      snprintf(number, sizeof number, "%06d", pu->pnr);
      tevqMandatoryField::tellStillMissing(
          std::string("Die Daten von ") + number + " " +
              tevq_std(QString::fromLatin1(persName(fresh)).toHtmlEscaped()) +
              " wurden gespeichert.",
          missing_);
    }
    if (copy) {
      // The caller's record must be a valid one, as its old contents are freed first. It is then
      // set up empty again before the copy goes in.
      tev_xml2_el_desc_el_free(copy, l_xml2_el_personal_desc);
      tev_xml2_el_desc_el_init(copy, l_xml2_el_personal_desc);
      tev_xml2_el_desc_el_copy(copy, fresh, l_xml2_el_personal_desc, 0);
    }
    rc = 0;
  } while (false);
  if (rc == 0) {
    l_xml2_el_personal_free(diff);
    // The row already points to the new record. Pointers into the old one are invalid from here
    // on.
    l_xml2_el_personal_free(stored);
    return 0;
  }
  // The new record is dropped and the row gets its stored one back; the entries themselves are
  // still in the pages.
  l_xml2_el_personal_free(fresh);
  pu->p = stored;
  // diff is handed over as the clerk's changes, so it may be freed only after this call. A settled
  // question gives kSaveConflict, not 0, because nothing has been written yet.
  if (!conflictPath.empty()) rc = resolveConflict(pu, diff, conflictPath) != 0 ? 1 : kSaveConflict;
  l_xml2_el_personal_free(diff);
  return rc;
}

void tevqKesaPers::tellChangedElsewhere(const std::string &path, int pnr,
                                        const l_xml2_el_personal *p) {
  // A separate error stack, freed below, keeps a failed look at the file out of the window's own
  // messages.
  tev_el_estack *st = tev_err_new();
  tev_file_stamp now;
  const std::string who =
      tev_file_stamp_take(path.c_str(), false, &now, st) == 0 && !now.exists
          ? std::string("die Datei des Mitarbeiters wurde inzwischen in einem anderen Programm "
                        "gelöscht")
          : "sie wurden inzwischen in einem anderen Programm geändert, " +
                tev_file_stamp_change_text(now);
  tev_err_free(st);
  tevq_stdError("<qt>Die Daten von %06d %s wurden nicht gespeichert: %s.<br>Die Daten des "
                "anderen Programms bleiben gespeichert. Ihre Eingaben bleiben erhalten: "
                "speichern Sie sie erneut, sie werden dann in die Daten des anderen Programms "
                "übernommen.</qt>",
                pnr, tevq_html_l1(p ? persName(p) : nullptr).c_str(), who.c_str());
}

// Asks the clerk what to do after another program changed or deleted the file. Returns 0 once the
// answer is carried out, including a return to the form, and 1 on failure. It writes no file
// itself; pu->p must be the stored record again when it is called.
int tevqKesaPers::resolveConflict(pers_userdata *pu, const l_xml2_el_personal *changes,
                                  const std::string &path) {
  tev_el_estack *estack = wd_err_anchor();
  // The box tells the clerk what the lines say.
  tev_err_clear(estack);
  tev_file_stamp now;
  if (tev_file_stamp_take(path.c_str(), false, &now, estack) != 0) {
    tevq_err("%s: tev_file_stamp_take() fails", TEV_LOC);
    return 1;
  }
  const std::string who = tev_file_stamp_change_text(now);
  const char *keep = "Neu laden, Eingaben behalten";
  const char *drop = "Verwerfen und neu laden";
  const char *back = "Zurück zum Formular";
  if (!now.exists) {
    // Removed by the other program: made anew from the form, or the form
    // dropped (nothing is written for the row then).
    const int choice =
        tevq_ask("Neu anlegen", "Verwerfen", back, 2,
                 "<qt>Die Daten von %06d %s wurden nicht gespeichert: die Datei des "
                 "Mitarbeiters wurde inzwischen in einem anderen Programm gelöscht.<br>Sie "
                 "können sie mit Ihren Eingaben neu anlegen (beim nächsten Speichern), Ihre "
                 "Eingaben verwerfen, oder zum Formular zurückkehren.</qt>",
                 pu->pnr, tevq_html_l1(persName(pu->p)).c_str());
    // The answers count by position: 10 is the first button, 11 the second. Taking over the stamp
    // of the absent file makes its absence the expected state, and unsaved makes the next save
    // write even if no field differs.
    if (choice == 10) {
      pu->stamp = now;
      pu->unsaved = true;
    } else if (choice == 11) {
      // The same new stamp, but nothing is left to write: the pages are filled again from the
      // record still in memory.
      pu->stamp = now;
      pu->unsaved = false;
      if (syncTd(pu) != 0) {
        tevq_err("%s: syncTd() fails", TEV_LOC);
        tevq_internalError(TEV_LOC);
        return 1;
      }
    }
    return 0;
  }
  // Without a list of changes the first button is left out, while the other two keep their answer
  // numbers.
  const int choice =
      tevq_ask(changes ? keep : nullptr, drop, back, 2,
               "<qt>Die Daten von %06d %s wurden nicht gespeichert: sie wurden inzwischen in "
               "einem anderen Programm geändert, %s.<br>Die Daten des anderen Programms "
               "bleiben gespeichert. Sie können sie neu laden und Ihre Eingaben darin "
               "übernehmen (gespeichert werden sie beim nächsten Speichern), sie verwerfen, "
               "oder zum Formular zurückkehren.</qt>",
               pu->pnr, tevq_html_l1(persName(pu->p)).c_str(), who.c_str());
  // Back to the form: the row keeps its old stamp, so the next attempt to save meets the same
  // conflict and asks again.
  if (choice != 10 && choice != 11) return 0;
  tev_file_stamp stamp;
  // The stamp is taken together with the record read. The one from the start of the method could
  // be outdated, as the file may have changed again while the question was open.
  ke_xml_personal *doc = personalParseStamped(path.c_str(), kesa->currentFkn(), &stamp, estack);
  if (!doc || !doc->personal) {
    ke_xml_personal_free(doc);
    tevq_err("%s: personalParse() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return 1;
  }
  if (tevqKesaLog *log = kesa->log()) log->fileLoaded(path.c_str());
  l_xml2_el_personal *other = doc->personal;
  // Taken out of the document so that freeing the document leaves the record alive; from here on
  // it belongs to this method.
  doc->personal = nullptr;
  ke_xml_personal_free(doc);
  bool unsaved = false;
  // Example: the other program changed field A and the clerk field B; the result then holds both
  // changes. Where both changed the same field, the clerk's value is laid over the other.
  if (choice == 10 && changes) {
    // The clerk's changes to the record read, laid over the other version.
    if (tev_xml2_patch(other, changes, l_xml2_el_personal_desc, "*", 0, estack) != 0) {
      // The row has not been touched up to here, so it keeps its old record and stamp.
      l_xml2_el_personal_free(other);
      tevq_err("%s: tev_xml2_patch() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
      return 1;
    }
    unsaved = true;
  }
  // The exchange comes only after reading and patching have succeeded. Record, stamp and unsaved
  // belong together and have to change together.
  l_xml2_el_personal_free(pu->p);
  pu->p = other;
  pu->stamp = stamp;
  pu->unsaved = unsaved;
  syncControls(pu);
  list_->syncDisplay(pu);
  if (syncTd(pu) != 0) {
    tevq_err("%s: syncTd() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return 1;
  }
  return 0;
}

bool tevqKesaPers::closeOk() {
  // Takes the focus off the page, so that the field being edited finishes its input before it is
  // validated and saved.
  list_->setFocus();
  if (list_->count() == 0) return true;
  if (hasInputError()) return false;
  if (const int saved = save(false, nullptr); saved != 0) {
    // After a conflict the clerk has just answered a question about it; a further error box would
    // say nothing new. The window stays open in both cases.
    if (saved != kSaveConflict) {
      tevq_err("%s: save() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
    }
    return false;
  }
  return true;
}

void tevqKesaPers::closeEvent(QCloseEvent *event) {
  if (!closeOk()) {
    // An ignored event keeps the window open with the clerk's entries.
    event->ignore();
    return;
  }
  event->accept();
  saveWinPos();
  // Every accepted close tells the main window (a close from the window
  // frame or QWidget::close as well as close(); the receiver takes it once).
  emit closed();
}

// Goes through close(), so that closeEvent does the validation and saving for the button as well.
void tevqKesaPers::complete() { close(); }

void tevqKesaPers::selectFailed() {
  tevq_err("%s: setSelected FALSE", TEV_LOC);
  tevq_internalError(TEV_LOC);
}

// Changes the employee in the order back, validate, save, forward. The list has already moved to
// the new row when this is called, and the old row may still refuse to be left.
void tevqKesaPers::on_pers_list_selected(pers_userdata *row) {
  if (busy_) return;
  // A further selection event of the click that was refused: the list is put back to the old row
  // without validating again.
  if (reselect_ && current_) {
    busy_ = true;
    bool ok = list_->setSelected(current_);
    busy_ = false;
    if (!ok) selectFailed();
    reselect_ = false;
    return;
  }
  busy_ = true;
  if (current_ && current_->p) {
    // save() works on the list's current row. Without this step back it would write the old
    // employee's pages into the new row's record.
    if (!list_->setSelected(current_)) {
      selectFailed();
      busy_ = false;
      return;
    }
    reselect_ = true;
    // The refusal covers the selection events of the click or key that
    // asked for it; once the window waits for the clerk again, the next
    // change of employee tries the save again.
    QTimer::singleShot(0, this, [] { reselect_ = false; });
    if (hasInputError()) {
      busy_ = false;
      return;
    }
    if (const int saved = save(false, nullptr); saved != 0) {
      // After a refused save the clerk stays on the employee, told why.
      if (saved == kSaveConflict) {
        // The clerk has already answered the conflict question, so the next selection is handled
        // as a fresh one.
        reselect_ = false;
      } else {
        tevq_err("%s: save() fails", TEV_LOC);
        tevq_internalError(TEV_LOC);
      }
      busy_ = false;
      return;
    }
    // Only now does the list move to the row the clerk asked for; busy_ keeps the signal of this
    // step from starting the whole sequence again.
    if (!list_->setSelected(row)) {
      selectFailed();
      busy_ = false;
      return;
    }
    reselect_ = false;
  }
  syncControls(row);
  if (syncTd(row) != 0) {
    // The stored record cannot be shown: the user sees why, the pages stay
    // hidden, and so the row is not written back when it is left.
    tevq_err("%s: syncTd() fails", TEV_LOC);
    tab_->hide();
    info_->setText(QString::fromLatin1(
        "Die Daten dieses Mitarbeiters können nicht angezeigt werden.\nSie werden nicht "
        "gespeichert."));
    info_->show();
    tevq_internalError(TEV_LOC);
  }
  // Set even if the record could not be shown. The pages are hidden then, so save() returns before
  // it touches the record.
  current_ = row;
  busy_ = false;
}

// Fills the pages from a row or shows a text in their place. No row and a barred row are regular
// cases and return 0; in both the pages are hidden, which also keeps save() from writing.
int tevqKesaPers::syncTd(pers_userdata *row) {
  if (!row) {
    tab_->hide();
    // In short lines: the part of the page in view shows each of them whole.
    info_->setText(QString::fromLatin1(
        "Es ist kein Mitarbeiter ausgewählt.\nBitte wählen Sie einen Mitarbeiter aus,\nbzw. "
        "legen Sie einen neuen Mitarbeiter an."));
    info_->show();
    return 0;
  }
  if (!row->permitted) {
    tab_->hide();
    info_->setText(
        QString::fromLatin1("Der Mitarbeiter gehört einer für Sie gesperrten Personengruppe an."));
    info_->show();
    return 0;
  }
  info_->hide();
  tab_->show();
  if (tab_->syncXML2Widgets(row) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    return 1;
  }
  // What the stored record lacks is not asked of a clerk who only looks.
  tevqMandatoryField::noteStored(tab_);
  // The gaps noted for the employee shown before must not appear in this one's messages.
  missing_.clear();
  return 0;
}

// Row 42 of the type SPOOL_FT_PERSONAL_NEU for month 3 adds " 000042", the name and " /
// Neuberechnung 03" to the title; without a row only the plain title is set.
void tevqKesaPers::syncControls(const pers_userdata *row) {
  std::string caption = "t.e.v. KesaOnline - Personal";
  if (row) {
    TEVQ_ASSERT(row->p);
    char buf[400];
    snprintf(buf, sizeof buf, " %06d %s", row->pnr, persName(row->p));
    caption += buf;
    if (isSet(row->p->is_del)) caption += " (ausgeschieden)";
    if (row->type == SPOOL_FT_PERSONAL_NEU || row->type == SPOOL_FT_PERSONAL_NACH) {
      snprintf(buf, sizeof buf, " / %sberechnung %02d",
               row->type == SPOOL_FT_PERSONAL_NEU ? "Neu" : "Nach", row->month);
      caption += buf;
    }
  }
  setWindowTitle(QString::fromLatin1(caption.c_str()));
}

// Follows a path such as PERSONAL "42", NA "3": that selects employee 42 with type
// SPOOL_FT_PERSONAL_NACH and month 3, and the steps left over go to the pages. The steps used are
// taken off the caller's path, but the path itself stays the caller's.
void tevqKesaPers::fireKNavigateTo(tevqKesaKNav *path) {
  if (!path) return;
  if (!initialized_) {
    // Only the latest path is kept; one that was already waiting is replaced.
    freePath(pendingNav_);
    pendingNav_ = copyPath(path);
    return;
  }
  tevqKesaKNavEl *el = shift(path);
  if (el && el->tag && !strcmp(el->tag, "PERSONAL") && el->key) {
    // A local object that serves as search key for the list; only number, type and month are
    // filled in.
    pers_userdata row;
    row.pnr = atoi(el->key);
    row.type = SPOOL_FT_PERSONAL;
    tevqKesaKNavEl *next = path->first;
    if (next && next->tag && (!strcmp(next->tag, "NE") || !strcmp(next->tag, "NA"))) {
      TEVQ_ASSERT(next->key);
      row.type = !strcmp(next->tag, "NE") ? SPOOL_FT_PERSONAL_NEU : SPOOL_FT_PERSONAL_NACH;
      row.month = atoi(next->key);
      freeEl(shift(path));
    }
    // If the row cannot be selected, for instance because the old employee may not be left, the
    // rest of the path is not followed.
    if (list_->setSelected(&row)) {
      if (tab_->fireKNavigateTo(path) && !path->taker) path->taker = tab_;
    }
  }
  freeEl(el);
}

void tevqKesaPers::on_austr() { tab_->datWizard(); }

void tevqKesaPers::on_k() {
  if (!readOnly() && kesa) kesa->on_k_check(2);
}

void tevqKesaPers::hdlNav(tevqKesaEventNav *) {
  fprintf(stderr, "%s: not yet implemented\n", "tevqKesaPers::hdlNav()");
}

void tevqKesaPers::hdlNavLeaveSave() {
  // An input error or a conflict keeps the clerk in this window. Any other failed save is
  // reported, and the change to the navigation window goes on.
  if (hasInputError()) return;
  if (const int saved = save(false, nullptr); saved != 0) {
    if (saved == kSaveConflict) return;
    tevq_err("%s: save() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  if (auto *nav = qobject_cast<tevqKesaNav *>(kesa ? kesa->navWindow() : nullptr)) {
    nav->activateWindow();
    nav->raise();
    nav->focusAw();
  }
}

void tevqKesaPers::hdlNavJumpList() { list_->setFocus(); }

void tevqKesaPers::hdlModInfo(tevq_kesa_mod_info info, const QWidget *w, void *data) {
  // A null w addresses any window; otherwise the request has to name this window's pages.
  if (info != TEVQ_KESA_MOD_INFO_PRF || !data || (w && w != tab_)) return;
  auto *reply = static_cast<unsigned char *>(data);
  // The fourth byte of the reply marks the request as taken, so that a second receiver does not
  // run the check again. data must therefore have at least four bytes.
  if (reply[3]) return;
  reply[3] = 1;
  prf(data);
}

void tevqKesaPers::hdlNotesChanged(int) {
  if (pers_userdata *row = list_->currentUserdata()) list_->syncDisplay(row);
}

void tevqKesaPers::hdlAccel(int id) {
  if (id != kAccelPrf) return;
  // Goes by way of the button where there is one, so the key shows the same press as the mouse.
  if (checkButton_)
    checkButton_->animateClick();
  else
    prf(nullptr);
}

void tevqKesaPers::prf(void *reply) {
  if (!kesa || kesa->runMode() != TEVQ_KESA_RUN_P) return;
  // The hook is given the employee's number, month and year but not the record, so the entries
  // have to be stored before it is called.
  if (const int saved = save(false, nullptr); saved != 0) {
    if (saved != kSaveConflict) {
      tevq_err("%s: save() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
    }
    return;
  }
  pers_userdata *pu = list_->currentUserdata();
  TEVQ_ASSERT(pu && pu->p);
  int mode = 0;
  switch (pu->type) {
    case SPOOL_FT_PERSONAL: mode = 2; break;
    case SPOOL_FT_PERSONAL_NEU: mode = 3; break;
    case SPOOL_FT_PERSONAL_NACH: mode = 4; break;
    case SPOOL_FT_PERSONAL_LSUM: mode = 5; break;
    default: TEVQ_ASSERT(!"kind");
  }
  if (g_prfHook) g_prfHook(this, mode, reply, pu->pnr, pu->month, pu->year);
}

void tevqKesaPers::PersChanged() {
  // Read before the list is filled again, because that replaces the rows the number comes from.
  int pnr = currentPnr();
  // The old row must not be used any more. With null here the selection below also skips the
  // saving of a previous employee.
  current_ = nullptr;
  if (list_->init(0) != 0) {
    tevq_errCode(-1, "%s: init() fails", TEV_LOC);
    TEVQ_ASSERT(!"init");
  }
  list_->selectPnr(pnr);
}

// Decides from the previous period whether an employee is new. Without a previous period, or
// without a file there, the answer is yes, unless ke_export is set.
bool tevqKesaPers::isNewPnr(int pnr) {
  ke_xml_info *info = kesa->currentInfo();
  TEVQ_ASSERT(info);
  if (isSet(info->ke_export)) return false;
  tevqKesaSpool *spool = kesa->spool();
  int py = 0, pm = 0;
  if (!spool->getPrevZr(kesa->currentFkn(), kesa->currentYear(), kesa->currentMo(), &py, &pm))
    return true;
  std::string dir = spool->dirName(kesa->currentFkn(), py, pm);
  std::string path = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 0, 0, dir.c_str());
  std::error_code ec;
  // The form with an error code does not throw; a query that fails counts as a missing file.
  if (!std::filesystem::exists(path, ec)) return true;
  // Only in month 1 does an existing file leave the question open, since is_del then decides; in
  // months 2 to 12 the file alone means not new.
  if (kesa->currentMo() != 1) return false;
  ke_xml_personal *doc = personalParse(path.c_str(), kesa->currentFkn(), wd_err_anchor());
  if (!doc) {
    tevq_err("%s: personalParse() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    // An unreadable file is reported and counts as not new.
    return false;
  }
  if (tevqKesaLog *log = kesa->log()) log->fileLoaded(path.c_str());
  const char *del = doc->personal ? doc->personal->is_del : nullptr;
  // With a mark such as "1" the employee counts as new, with "*" or no mark as not new. del points
  // into the document, so this has to be worked out before the document is freed.
  bool isNew = isSet(del) && strcmp(del, "*") != 0;
  ke_xml_personal_free(doc);
  return isNew;
}
