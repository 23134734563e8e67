/*
 * Runs the wizard that creates a new employee, from a default record or from a copy of an existing
 * one. The wizard owns one working record, pu_; its pages are filled from it by the signal
 * syncXML2Widgets and write to it on syncWidgets2XML. Copying from another company also brings
 * missing insurers and wage types into the current company. Finishing validates the pages,
 * collects their input in a fresh copy and saves that as a new file. If the number has been taken
 * meanwhile, the wizard stays open and offers the next free one. Cancelling asks first when
 * something has been typed.
 */
#include "tevqKesaPersNew.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QCloseEvent>
#include <QPointer>
#include <QPushButton>

#include "firma_files.h"
#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_kk.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "ke_xml_vw.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tev_file_stamp.h"
#include "tev_str.h"
#include "tev_xml2_desc.h"
#include "tevqKesaListView.h"
#include "tevqKesaLog.h"
#include "tevqKesaPersCommon.h"
#include "tevqKesaPersFix.h"
#include "tevqKesaPersSelect.h"
#include "tevqKesaPersStammExtra.h"
#include "tevqKesaPersStammExtra2.h"
#include "tevqKesaPersStammExtra3.h"
#include "tevqKesaPersSteuer.h"
#include "tevqKesaPersSv.h"
#include "tevqKesaPersSv2.h"
#include "tevqKesaPersText.h"
#include "tevqPageScroll.h"
#include "tevqKesaPnrVorschlag.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "tevq_text.h"

namespace {

constexpr const char *kPersNewCaption = "t.e.v. KesaOnline - Personal (Neu)";

// The caller owns the result. src must not be null and is left unchanged.
l_xml2_el_personal *persNewCopy(const l_xml2_el_personal *src) {
  auto *p = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
  tev_xml2_el_desc_el_copy(p, src, l_xml2_el_personal_desc, 0);
  return p;
}

// The year of a date "dd.mm.yyyy" (0 when it has none).
int persNewYearOf(const char *date) {
  if (!date) return 0;
  // The text after the last dot counts: "31.12.2023" gives 2023, and a text without a dot gives 0.
  const char *dot = strrchr(date, '.');
  return dot ? atoi(dot + 1) : 0;
}

}  // namespace

tevqKesaPersNew::tevqKesaPersNew(tevqKesaIf *kesa, int psgrp, QWidget *parent)
    : tevqKesaWizard(parent, kesa, "pers_new", true), psgrp_(psgrp) {
  setWindowTitle(QString::fromLatin1(kPersNewCaption));
  // Without a kesa object each module counts as switched off.
  auto module = [kesa](const char *m) { return kesa && kesa->isModuleActivate(m); };

  // Each page scrolls up and down by itself where the screen is lower than
  // it: the title and the buttons stay in view, and a page of a list has
  // its buttons below the list in view.
  auto add = [this](QWidget *page, const QString &title) {
    tevqPageScroll::wrap(page);
    addPage(page, title);
  };
  common_ = new tevqKesaPersCommon(this, kesa);
  add(common_, QStringLiteral("Allgemeines"));
  steuer_ = new tevqKesaPersSteuer(this, kesa);
  add(steuer_, QStringLiteral("Steuer"));
  sv_ = new tevqKesaPersSv(this, kesa);
  add(sv_, QStringLiteral("Sozialversicherung"));
  sv2_ = new tevqKesaPersSv2(this, kesa);
  add(sv2_, QStringLiteral("Sozialversicherung 2"));
  fix_ = tevqKesaPersFix::newWizardPage(this, kesa);
  add(fix_, QStringLiteral("Lohnarten"));
  // Pages whose condition fails still fill and write the record.
  text_ = new tevqKesaPersText(this, kesa);
  if (module("texte"))
    add(text_, QStringLiteral("Text"));
  else
    text_->hide();
  extra_ = new tevqKesaPersStammExtra(this, kesa);
  // The typed local pointers are kept beside the members because the table below needs them as
  // tevqKesaDialog.
  auto *extra2 = new tevqKesaPersStammExtra2(this, kesa);
  auto *extra3 = new tevqKesaPersStammExtra3(this, kesa);
  extra2_ = extra2;
  extra3_ = extra3;
  const struct {
    tevqKesaDialog *page;
    const char *title;
  } extras[] = {{extra_, "Extras"}, {extra2, "Extras 2"}, {extra3, "Extras 3"}};
  for (const auto &e : extras) {
    if (e.page->anyModuleFieldGroupActive())
      add(e.page, QString::fromLatin1(e.title));
    else
      e.page->hide();
  }
  connect(common_, &tevqKesaPersCommon::copy, this, &tevqKesaPersNew::on_copy);
  connect(common_, &tevqKesaPersCommon::pnr_vorschlag, this, &tevqKesaPersNew::on_pnr_vorschlag);
  common_->focusPnr();

  // The default record of a new employee.
  const int year = kesa ? kesa->currentYear() : 0;
  const l_xml2_el_firma *firma = kesa ? kesa->currentFirma() : nullptr;
  pu_ = pers_userdata_new();
  pu_->month = kesa ? kesa->currentMo() : 0;
  pu_->type = SPOOL_FT_PERSONAL;
  pu_->permitted = true;
  pu_->p = personalNewDefault(module("itsg"), year, firma && ke_xml_same_text(firma->fl_sm, "on"));
  if (const ke_xml_config *cfg = kesa ? kesa->config() : nullptr) {
    // The flag is switched on by default; just the configuration value "1" suppresses it.
    if (!ke_xml_same_text(cfg->fl_in_dis_auto_uerst, "1"))
      ke_xml_set_text(&pu_->p->fl_uml_erst, "on");
  }
  // The group is stored with three digits, so 1 becomes "001". With 0 or less the default record
  // keeps its own group.
  if (psgrp > 0) {
    char g[16];
    snprintf(g, sizeof g, "%03d", psgrp);
    ke_xml_set_text(&pu_->p->psgrp, g);
  }
  bool fail = false;
  // fail is passed by reference and read right after the emit, so the pages have to be connected
  // directly, not queued.
  emit syncXML2Widgets(pu_, fail);
  if (fail) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    return;
  }
  if (kesa) connect(kesa, &tevqKesaIf::modInfo, this, &tevqKesaPersNew::hdlModInfo);
  // Reached just when the first fill has succeeded. From here on closing the wizard goes through
  // the question in confirmClose().
  valid_ = true;
  mayClose_ = false;
}

tevqKesaPersNew::~tevqKesaPersNew() {
  // The pages go with the wizard; the record they were shown goes last.
  mayClose_ = true;
  // Left to the base class, the child pages would be deleted after this body, when pu_ is already
  // freed.
  for (QWidget *page : std::initializer_list<QWidget *>{common_, steuer_, sv_, sv2_, fix_, text_,
                                                        extra_, extra2_, extra3_})
    delete page;
  pers_userdata_free(pu_);
}

void tevqKesaPersNew::setPnr(int pnr) { common_->setPnr(pnr); }

// Reads the number from the record, not from the input field, so it is current only after the
// pages have written to pu_->p.
int tevqKesaPersNew::newPnr() const {
  TEVQ_ASSERT(pu_ && pu_->p && pu_->p->pnr);
  return atoi(pu_->p->pnr);
}

void tevqKesaPersNew::hdlModInfo(tevq_kesa_mod_info kind, const QWidget *w, void *data) {
  // The signal reaches every connected listener, so messages for other windows are dropped here.
  if (w != this) return;
  if (kind == TEVQ_KESA_MOD_INFO_CAPTION && data)
    setWindowTitle(QString::fromLatin1(kPersNewCaption) + QLatin1Char(' ') +
                   QString::fromLatin1(static_cast<const char *>(data)));
}

void tevqKesaPersNew::activateAgain() {
  raise();
  activateWindow();
}

// Replaces the working record with a copy of the chosen employee. What was typed so far is
// overwritten by the new fill, apart from the number passed in as typedPnr.
void tevqKesaPersNew::on_copy(int typedPnr) {
  auto sel = std::make_unique<tevqKesaPersSelect>(kesa, 1, 0);
  if (tevq_execDialog(sel.get()) != QDialog::Accepted) {
    // The dialog is destroyed before the wizard is raised again; the same order is kept on the
    // other ways out.
    sel.reset();
    activateAgain();
    return;
  }
  const l_xml2_el_personal *rec = sel->getSelected();
  TEVQ_ASSERT(rec);
  // Both values are read while the dialog still exists; src is needed long after it has gone.
  const int src = sel->selectedFkn();
  const int cur = kesa->currentFkn();
  if (src != cur)
    kesa->showConditionalInfo(
        TEVQ_KESA_CINFO_COPY_PERSONAL, false,
        "<p>Beim Kopieren von Personalstammdaten aus einer anderen Firma werden ggf. auch "
        "Stammdaten im Firmenstamm kopiert (Krankenkassen, Lohnarten) und Anpassungen in den "
        "Personalstammdaten vorgenommen (Krankenkassennummer).</p><p>Bitte kontrollieren Sie die "
        "übernommenen Stammdaten.</p>");
  const int year = kesa->currentYear();
  if (rec->is_del && year > 0 && src == cur) {
    // The question is limited to recent leavers of the same company. In 2024 the limit is 2022, so
    // leaving on 15.03.2022 asks and 31.12.2021 does not; up to 2008 the limit is 2007. A deleted
    // record without a leaving date asks as well.
    const int limit = year > 2008 ? year - 2 : 2007;
    if (!rec->adat || persNewYearOf(rec->adat) >= limit) {
      const int answer = tevq_ask(
          "Abbrechen", "Ja, kopieren", nullptr, 1,
          "Ab 2008 sollte ein ausgeschiedener Mitarbeiter unter der gleichen Personalnummer "
          "wieder aktiviert werden.\nDen Assistenten hierfür können Sie mit der Taste "
          "'Wiedereintritt' in der Registerkarte 'Ausgeschieden' der Mitarbeiterauswahl "
          "aufrufen. Der Wiedereintritt ist für alle Mitarbeiter mit Austritt ab dem 01.01.%04d "
          "möglich.\n\nWollen Sie trotzdem die Mitarbeiterdaten auf eine neue Personalnummer "
          "kopieren?",
          limit);
      // 11 stands for the second button, here "Ja, kopieren". Any other answer leaves the current
      // record as it is.
      if (answer != 11) {
        sel.reset();
        activateAgain();
        return;
      }
    }
  }
  pers_userdata *pu = pers_userdata_new();
  // pu->pnr keeps the number of the source employee, while the number of the new one goes into
  // p->pnr below.
  pu->pnr = rec->pnr ? atoi(rec->pnr) : 0;
  pu->month = kesa->currentMo();
  pu->type = SPOOL_FT_PERSONAL;
  pu->permitted = true;
  // The record is copied before the dialog is reset, because rec was obtained from it and is not
  // used afterwards.
  pu->p = persNewCopy(rec);
  sel.reset();
  l_xml2_el_personal *p = pu->p;
  // A typed 42 is stored as "0042". Without a typed number the field is cleared, so that the copy
  // never carries the number of its source.
  if (typedPnr >= 1) {
    char nr[16];
    snprintf(nr, sizeof nr, "%04d", typedPnr);
    ke_xml_set_text(&p->pnr, nr);
  } else {
    ke_xml_set_text(&p->pnr, nullptr);
  }
  // Deletion mark and dates describe the old employment and must not pass to the new one.
  for (char **f : {&p->is_del, &p->edat, &p->adat, &p->vadat}) ke_xml_set_text(f, nullptr);
  tev_xml2_el_list_free(p->ums_list, l_xml2_el_personal_ums_free);
  // Each freed list is set to null at once, since the record is freed as a whole later and would
  // otherwise release it twice.
  p->ums_list = nullptr;
  tev_xml2_el_list_free(p->hign_list, l_xml2_el_hign_free);
  p->hign_list = nullptr;
  // Carry-forward sums belong to the source employee.
  l_xml2_el_personal_vw_free(p->vw);
  p->vw = nullptr;
  // The old record stays alive until the pages have been filled from the new one, as they may
  // still refer to it.
  pers_userdata *old = pu_;
  pu_ = pu;
  // Has to be set before syncFirma(), which reads the source company from srcFkn_.
  srcFkn_ = src;
  // Runs before the fill so that the pages show the adjusted insurer number. A failure is
  // reported, but the copy is still shown.
  if (src >= 0 && src != cur && syncFirma(p) != 0) {
    tevq_err("%s: syncFirma() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  bool fail = false;
  emit syncXML2Widgets(pu_, fail);
  if (fail) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  // The pages hold nothing of the old record after the new fill.
  pers_userdata_free(old);
  activateAgain();
}

// Makes the copied record fit the current company by adjusting its insurer number and adding what
// the company lacks. Entries not found in the source company lead to a warning, not to a failure.
// Returns 1 when the source file cannot be read or the company file cannot be saved.
int tevqKesaPersNew::syncFirma(l_xml2_el_personal *copy) {
  const int src = srcFkn_;
  if (src == kesa->currentFkn()) return 0;
  int year = 0;
  int mo = 0;
  tev_el_estack *estack = wd_err_anchor();
  if (!kesa->spool()->getLastZr(src, &year, &mo)) {
    tev_err_push(estack, -1, "%s: getLastZr() FALSE; %06d", TEV_LOC, src);
    return 0;
  }
  const std::string dir = kesa->spool()->dirName(src, year, mo);
  const std::string path = tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, dir.c_str());
  ke_xml_firma *doc = parseFirma(path.c_str(), src, estack);
  if (!doc || !doc->firma) {
    // A document without a company element also ends here, so it has to be freed as well.
    ke_xml_firma_free(doc);
    tev_err_push(estack, -1, "%s: parseFirma() fails", TEV_LOC);
    return 1;
  }
  if (tevqKesaLog *log = kesa->log()) log->fileLoaded(path.c_str());
  const l_xml2_el_firma *from = doc->firma;
  l_xml2_el_firma *to = kesa->currentFirma();
  TEVQ_ASSERT(to);
  bool changed = false;

  // Health insurer.
  if (copy->kk) {
    // Numbers are compared as integers, so "7" and "007" mean the same insurer.
    const int n = atoi(copy->kk);
    const l_xml2_el_firma_kk *s = nullptr;
    for (const xml2_list *l = from->kk_list; l && !s; l = l->next) {
      auto *kk = static_cast<const l_xml2_el_firma_kk *>(l->v);
      if (kk && kk->nr && atoi(kk->nr) == n) s = kk;
    }
    if (!s) {
      tevq_stdWarning("Krankenkasse %03d in Ursprungs-FKN %06d nicht gefunden. Bitte "
                      "Krankenkassenzuordnung überprüfen.",
                      n, src);
      // A number without a match could point to a different insurer in the current company, so it
      // is cleared.
      ke_xml_set_text(&copy->kk, nullptr);
    } else {
      const l_xml2_el_firma_kk *same = nullptr;
      const l_xml2_el_firma_kk *byBn = nullptr;
      int maxNr = 0;
      // The loop does not stop at a match, because the highest number in use is needed for a new
      // entry. It looks for the same bn under the same number and, as second choice, for the first
      // entry with the same bn.
      for (const xml2_list *l = to->kk_list; l; l = l->next) {
        auto *kk = static_cast<const l_xml2_el_firma_kk *>(l->v);
        if (!kk) continue;
        const int nr = kk->nr ? atoi(kk->nr) : 0;
        if (nr > maxNr) maxNr = nr;
        const bool sameBn = ke_xml_same_text(kk->bn, s->bn);
        if (sameBn && nr == n && !same) same = kk;
        if (sameBn && !byBn) byBn = kk;
      }
      if (same) {
        // The current company has the same insurer under the same number.
      } else if (byBn) {
        // Printed before the assignment, as the old number is gone afterwards.
        fprintf(stderr, "%s: PNR KK %s -> %s\n", TEV_LOC, copy->kk, byBn->nr ? byBn->nr : "");
        ke_xml_set_text(&copy->kk, byBn->nr);
      } else if (maxNr + 1 > 999) {
        // No number left for one more insurer: nothing is imported.
        tevq_stdWarning("Krankenkasse %s '%s' aus Ursprungs-FKN %06d konnte nicht im Firmenstamm "
                        "angelegt werden: keine freie Kassennummer. Bitte "
                        "Krankenkassenzuordnung überprüfen.",
                        copy->kk, tevq_html_l1(s->name).c_str(), src);
        ke_xml_set_text(&copy->kk, nullptr);
      } else {
        char nr[16];
        // The new insurer gets the number after the highest one, not the first gap: with 1, 2 and
        // 7 in use it becomes "008".
        snprintf(nr, sizeof nr, "%03d", maxNr + 1);
        fprintf(stderr, "%s: PNR KK %s -> %s (NEW)\n", TEV_LOC, copy->kk, nr);
        tevq_stdInfo("Krankenkasse %s '%s' aus Ursprungs-FKN neu im Firmenstamm unter %s "
                     "angelegt.%s",
                     copy->kk, tevq_html_l1(s->name).c_str(), nr,
                     s->agkonto ? " Abweichende Betriebsnummer gelöscht." : "");
        auto *kk = static_cast<l_xml2_el_firma_kk *>(l_xml2_el_firma_kk_new(nullptr, nullptr));
        tev_xml2_el_desc_el_copy(kk, s, l_xml2_el_firma_kk_desc, 0);
        // The number comes from the source company and has to be replaced before the entry joins
        // the list; agkonto is dropped, as the message above tells the user.
        ke_xml_set_text(&kk->nr, nr);
        ke_xml_set_text(&kk->agkonto, nullptr);
        // The list takes the new entry over, so it is not freed here.
        tev_xml2_el_list_append(&to->kk_list, kk);
        ke_xml_set_text(&copy->kk, nr);
        changed = true;
      }
    }
  }

  // Fixed wage types.
  for (const xml2_list *l = copy->la2_list; l; l = l->next) {
    auto *la2 = static_cast<const l_xml2_el_personal_la2 *>(l->v);
    if (!la2 || !la2->la) continue;
    const int n = atoi(la2->la);
    // Returns the first wage type with this number, or null. Comparing integers lets "50" match
    // "050".
    auto findLa = [n](const xml2_list *list) -> const l_xml2_el_firma_la * {
      for (; list; list = list->next) {
        auto *la = static_cast<const l_xml2_el_firma_la *>(list->v);
        if (la && la->la && atoi(la->la) == n) return la;
      }
      return nullptr;
    };
    // The company's own wage type wins, even if the source defines that number differently. As new
    // entries are appended to the same list, a number that occurs twice in the record is added
    // once.
    if (findLa(to->la_list)) continue;
    if (const l_xml2_el_firma_la *s = findLa(from->la_list)) {
      tevq_stdInfo("Lohnart %03d '%s' aus Ursprungs-FKN neu im Firmenstamm angelegt.", n,
                   tevq_html_l1(s->name).c_str());
      fprintf(stderr, "%s: copy LA %03d\n", TEV_LOC, n);
      auto *la = static_cast<l_xml2_el_firma_la *>(l_xml2_el_firma_la_new(nullptr, nullptr));
      tev_xml2_el_desc_el_copy(la, s, l_xml2_el_firma_la_desc, 0);
      tev_xml2_el_list_append(&to->la_list, la);
      changed = true;
    } else {
      tevq_stdWarning("Lohnart %03d in Ursprungs-FKN %06d nicht gefunden. Bitte Lohnarten "
                      "überprüfen.",
                      n, src);
    }
  }
  // s pointed into this document in both sections above, so it can be freed no earlier than here.
  ke_xml_firma_free(doc);
  // New insurers and wage types go to the company file at once.
  if (changed && kesa->saveFirmaXML(0) != 0) {
    tevq_err("%s: saveFirmaXML() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

// Searches upwards from the number after taken and wraps round at the end: after 5 comes 6, after
// kMaxPnr comes 1. Returns 0 when no number is free.
int tevqKesaPersNew::nextFreePnr(int taken) const {
  // One entry more than kMaxPnr, so that a number is its own index; index 0 stays unused.
  std::vector<unsigned char> used(tevqKesaPnrVorschlag::kMaxPnr + 1, 0);
  tevqKesaPnrVorschlag::markUsed(kesa->spool(), kesa->currentFkn(), kesa->currentYear(),
                                 used.data());
  // Marked by hand, so that the number just refused is not offered again even if markUsed() does
  // not report it.
  if (taken > 0 && taken <= tevqKesaPnrVorschlag::kMaxPnr) used[taken] = 1;
  for (int i = 1; i <= tevqKesaPnrVorschlag::kMaxPnr; ++i) {
    const int n = (taken + i - 1) % tevqKesaPnrVorschlag::kMaxPnr + 1;
    if (!used[n]) return n;
  }
  return 0;
}

// Tells the user who took the number and offers another. It does not save again: the user finishes
// the wizard once more with the new number.
void tevqKesaPersNew::numberTaken(int taken, const std::string &path) {
  // A separate error stack, thrown away at once: trouble with reading the stamp only affects the
  // wording and must not show up as an error of its own.
  tev_el_estack *st = tev_err_new();
  tev_file_stamp now;
  tev_file_stamp_take(path.c_str(), false, &now, st);
  tev_err_free(st);
  const std::string who = tev_file_stamp_change_text(now);
  const int next = nextFreePnr(taken);
  if (next <= 0) {
    tevq_stdError("<qt>Die Personalnummer %06d ist inzwischen vergeben: ein Mitarbeiter mit "
                  "dieser Nummer wurde in einem anderen Programm angelegt, %s.<br>Ihre Eingaben "
                  "bleiben erhalten; es ist keine Personalnummer mehr frei.</qt>",
                  taken, who.c_str());
    return;
  }
  char button[64];
  snprintf(button, sizeof button, "Nummer %06d &übernehmen", next);
  // 10 stands for the first button, which takes the proposed number. Any other answer leads back
  // to the page where the number can be typed.
  if (tevq_ask(button, "&Zurück", nullptr, 1,
               "<qt>Die Personalnummer %06d ist inzwischen vergeben: ein Mitarbeiter mit dieser "
               "Nummer wurde in einem anderen Programm angelegt, %s. Sein Mitarbeiter bleibt "
               "gespeichert.<br>Ihre Eingaben bleiben erhalten. Die nächste freie "
               "Personalnummer ist %06d.</qt>",
               taken, who.c_str(), next) == 10)
    common_->setPnr(next);
  else
    showPage(common_);
}

void tevqKesaPersNew::on_pnr_vorschlag() {
  auto dlg = std::make_unique<tevqKesaPnrVorschlag>(kesa);
  // An accepted dialog may still have nothing selected; the typed number is then kept.
  if (tevq_execDialog(dlg.get()) == QDialog::Accepted && dlg->getSelected() > 0)
    common_->setPnr(dlg->getSelected());
  dlg.reset();
  activateAgain();
}

void tevqKesaPersNew::showPage(QWidget *page) {
  // The base class changes the page first; the button and the focus are set for the page that is
  // then current.
  tevqKesaWizard::showPage(page);
  if (page && page == finishPage()) setFinishEnabled(page, true);
  if (page == fix_) fix_->listView()->setFocus();
}

// Leaving the last field of a page moves on to the next tab, and on the last page it finishes the
// wizard if the button allows it.
void tevqKesaPersNew::hdlNavLeave() {
  if (currentPage() && currentPage() == finishPage()) {
    if (finishButton()->isEnabled()) accept();
  } else {
    hdlNavNextTab(true);
  }
}

void tevqKesaPersNew::accept() {
  bool fail = false;
  emit validatePage(nullptr, fail);
  if (fail) return;
  // The pages write over a copy of the default or copied record: what no
  // page shows (defaults, copied lists) is kept.
  l_xml2_el_personal *rec = persNewCopy(pu_->p);
  l_xml2_el_personal *shown = pu_->p;
  // The pages write to pu_->p, and newPnr() reads from there too, so the copy takes its place
  // until the outcome is known. Each failure below puts shown back and frees rec.
  pu_->p = rec;
  emit syncWidgets2XML(pu_, fail);
  // A missing number is caught here because newPnr() asserts that there is one.
  if (fail || !rec->pnr) {
    pu_->p = shown;
    l_xml2_el_personal_free(rec);
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  const std::string path = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, newPnr(), kesa->currentMo(),
                                                   kesa->currentYear(), kesa->currentZrDir());
  // A new employee: the file is made, never replacing one that another
  // program made with that number in the meantime.
  tev_file_stamp none;
  none.taken = true;
  if (savePersonalXMLChecked(rec, path.c_str(), kesa->currentFkn(), KE_PERSONAL_TYPE, &none,
                             wd_err_anchor()) != 0) {
    // Nothing is lost: the wizard stays open with what was typed.
    const int taken = newPnr();
    pu_->p = shown;
    l_xml2_el_personal_free(rec);
    if (tev_err_has_code(wd_err_anchor(), TEV_ERR_FILE_CHANGED)) {
      // The conflict is dealt with in a dialog, so its entries must not stay behind for the next
      // error message.
      tev_err_clear(wd_err_anchor());
      numberTaken(taken, path);
      return;
    }
    tevq_err("%s: savePersonalXML() fails", TEV_LOC);
    tevq_errMessage("Der neue Mitarbeiter konnte nicht gespeichert werden.", wd_err_anchor());
    return;
  }
  // After a successful save rec remains as pu_->p and the destructor frees it; the record it
  // replaces goes now.
  l_xml2_el_personal_free(shown);
  if (tevqKesaLog *log = kesa->log()) log->fileSaved(path.c_str());
  // Set before the base class closes the wizard, so that closing does not ask about losing data
  // that has just been saved.
  mayClose_ = true;
  tevqKesaWizard::accept();
}

// Decides for reject() and closeEvent() alike. Once closing is agreed, mayClose_ keeps the
// question from coming a second time. A wizard without input closes unasked.
bool tevqKesaPersNew::confirmClose() {
  if (mayClose_) return true;
  if (common_->hasInput() &&
      tevq_ask("&Ja, Abbrechen", "&Nein, Weiter", nullptr, 2,
               "Beim Abbrechen gehen alle Daten verloren.\n\nWollen Sie die Neuanlage wirklich "
               "abbrechen?") != 10)
    return false;
  mayClose_ = true;
  return true;
}

void tevqKesaPersNew::reject() {
  if (!confirmClose()) return;
  tevqKesaWizard::reject();
}

void tevqKesaPersNew::closeEvent(QCloseEvent *event) {
  if (!confirmClose()) {
    // Ignoring the event is what keeps the window open in Qt; returning alone would not.
    event->ignore();
    return;
  }
  tevqKesaWizard::closeEvent(event);
}
