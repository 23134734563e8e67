/*
 * Runs one import of a payroll export into the current company. It reads the index, the
 * renumbering files and the payroll lines, lets the clerk choose employees and wage types in a
 * dialog, then writes in a fixed order: first the company record with its insurers and wage types,
 * then one master file per chosen employee. Up to the confirmed dialog nothing is changed. The
 * company is edited in place in memory, so later failures reload it through syncCurrent().
 * Employees without usable data or with an existing file are skipped and named in the closing
 * message.
 */
#include "tevqKesaDLSImport.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QProgressDialog>
#include <QTreeWidgetItem>
#include <QVariant>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "globals.h"
#include "globals_company.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_bg.h"
#include "ke_xml_firma_kk.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "firma_files.h"
#include "mx_misc_bg.h"
#include "mx_misc_kk2.h"
#include "personal_files.h"
#include "tevQApplication.h"
#include "tev_estack.h"
#include "tev_file_nofollow.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_desc.h"
#include "tevqKesaDLSExport.h"
#include "tevqKesaDLSImportDialog.h"
#include "tevqKesaDLSPersonal.h"
#include "tevqKesaIf.h"
#include "tevqKesaListView.h"
#include "tevqKesaLog.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "tevq_text.h"

namespace {

// Wait cursor of the import, ended before every message of an early end.
class DlsImpBusy {
 public:
  // Without an application object on_ stays false, so end() never clears a busy state that was not
  // set here.
  void start() {
    if (on_) return;
    if (tevQApplication *a = tevQApplication::instance()) {
      a->setBusy(true);
      on_ = true;
    }
  }
  // Clearing the flag makes a second call do nothing: the destructor runs after the explicit calls
  // too and must not reset the state twice.
  void end() {
    if (!on_) return;
    on_ = false;
    if (tevQApplication *a = tevQApplication::instance()) a->setBusy(false);
  }
  ~DlsImpBusy() { end(); }

 private:
  bool on_ = false;
};

std::string dlsImpL1(const QString &s) { return tevqKesaDLSLatin1(s); }

// Reads leading digits, so "012" and "12" compare equal; null gives 0 like text without a number.
int dlsImpInt(const char *s) { return s ? atoi(s) : 0; }

// Replaces a record text with the export's, unless the export has none.
void dlsImpSet(char **field, const QString &v) {
  if (!v.isEmpty()) ke_xml_set_text(field, dlsImpL1(v).c_str());
}

void dlsImpReadError(const QString &path, const QString &err) {
  tevq_stdError("Datei %s nicht lessbar: %s", tevq_html_text(path).c_str(),
                tevq_html_text(err).c_str());
}

// Creates the address on first use and stores it in the record, so callers can fill the result
// without a null check and an existing address keeps its other fields.
tev_xml2_cel_adr *dlsImpAdr(tev_xml2_cel_adr **adr) {
  if (!*adr) *adr = static_cast<tev_xml2_cel_adr *>(tev_xml2_cel_adr_new(nullptr, nullptr));
  return *adr;
}

tev_xml2_cel_bank *dlsImpBank(tev_xml2_cel_bank **bank) {
  if (!*bank) *bank = static_cast<tev_xml2_cel_bank *>(tev_xml2_cel_bank_new(nullptr, nullptr));
  return *bank;
}

// The default wage types of the year (else those without a year).
const ke_xml_def_la *dlsImpDefLaYear(const Globals *g, int year) {
  // An entry of the exact year wins wherever it stands; the first one without a year is only
  // remembered. With the entries (none), 2023, 2024 the year 2024 gives the third and 2022 the
  // first. Null when neither kind exists.
  const ke_xml_def_la *none = nullptr;
  for (const xml2_list *l = g ? g->def_la : nullptr; l; l = l->next) {
    const auto *d = static_cast<const ke_xml_def_la *>(l->v);
    if (!d) continue;
    if (d->year && atoi(d->year) == year) return d;
    if ((!d->year || !*d->year) && !none) none = d;
  }
  return none;
}

}  // namespace

tevqKesaDLSImport::tevqKesaDLSImport(tevqKesaIf *kesa, QWidget *parent)
    : kesa_(kesa), parent_(parent) {
  // The default way to get the directory. It yields an empty text when the clerk cancels, which
  // on_dls_import() takes as a silent end.
  chooser_ = [] {
    return QFileDialog::getExistingDirectory(
        nullptr, QStringLiteral("t.e.v. KesaOnline - DLS Verzeichnis wählen"), QString(),
        QFileDialog::ShowDirsOnly);
  };
}

// The result tells whether the company was saved, not whether all employees were: every end before
// that save returns false, every end after it true.
bool tevqKesaDLSImport::on_dls_import() {
  // Without this a second import on the same object would list the skipped employees of the first
  // again.
  skipped_.clear();
  l_xml2_el_firma *firma = kesa_->currentFirma();
  if (!firma || !firma->btnr || !*firma->btnr) {
    tevq_stdError("%s", "Für den DLS Import muss die Betriebsnummer der Firma eingetragen sein.");
    return false;
  }
  const QString dir = chooser_ ? chooser_() : QString();
  if (dir.isEmpty()) return false;

  // --- index, required columns, renumbering files ---------------------------------
  tevqKesaDLSIndex index;
  QString err;
  // Result 3 (not well-formed or over the limits) falls to default, where the parser's message
  // goes to tevq_err and the clerk gets the internal error instead of a text about the file.
  switch (tevqKesaDLSReadIndex(dir, &index, &err)) {
    case 0: break;
    case 1: tevq_stdError("%s", "Datei index.xml nicht gefunden"); return false;
    case 2:
      tevq_stdError("Datei index.xml nicht lesbar: %s", tevq_html_text(err).c_str());
      return false;
    case 4:
      tevq_stdError("Datei index.xml: Tabellenpfad außerhalb des Exportverzeichnisses: %s",
                    tevq_html_text(err).c_str());
      return false;
    default:
      tevq_err("%s: d.setContent() fails: %s", TEV_LOC, dlsImpL1(err).c_str());
      tevq_internalError(TEV_LOC);
      return false;
  }
  // Has to come before the tables are read: a column the index lacks reads as empty, so the gap
  // would otherwise show only as employees without data.
  if (!index.hasRequiredColumns()) {
    tevq_stdError("%s", "Keine notwendige Arbeitnehmerstammdaten Indexe gefunden.");
    return false;
  }
  QStringList pnrMap, laMap;
  QString dup;
  // An absent file is no error here. It leaves the list empty, and every number then stands for
  // itself.
  if (tevqKesaDLSReadMap(dir + QStringLiteral("/pnr.map"), &pnrMap, &err) != 0) {
    tevq_stdError("Datei pnr.map nicht lessbar: %s", tevq_html_text(err).c_str());
    return false;
  }
  // Both fields are checked because the map is used in both directions; a number used twice on
  // either side would leave one direction ambiguous.
  if (tevqKesaDLSMapDuplicate(pnrMap, true, &dup)) {
    tevq_stdError("Datei pnr.map fehlerhaft! PNR %s mehrmals verwendet.",
                  tevq_html_text(dup).c_str());
    return false;
  }
  if (tevqKesaDLSReadMap(dir + QStringLiteral("/la.map"), &laMap, &err) != 0) {
    tevq_stdError("Datei la.map nicht lessbar: %s", tevq_html_text(err).c_str());
    return false;
  }
  // Only the first field must be unique: several lines may lead to the same second value.
  if (tevqKesaDLSMapDuplicate(laMap, false, &dup)) {
    tevq_stdError("Datei la.map fehlerhaft! LA %s mehrmals verwendet.",
                  tevq_html_text(dup).c_str());
    return false;
  }

  // --- payroll lines: the latest period and its wage types ------------------------
  QStringList lines;
  if (!tevqKesaDLSReadLines(index.path[DLS_T_LAAB], tevqKesaDLSCodec::Latin1, false, &lines,
                            &err)) {
    dlsImpReadError(index.path[DLS_T_LAAB], err);
    return false;
  }
  // This table is read before the dialog because the dialog needs the wage types found in it, and
  // it is kept for filling the employees later.
  tevqKesaDLSTable laab;
  laab.set(lines, index.cols[DLS_T_LAAB], DLS_LAAB_PERS_NR, DLS_LAAB_ABR_JAHR, DLS_LAAB_ABR_MON);
  const int latest = laab.latestPeriod();
  QStringList latestLa;
  for (int r = 0; r < laab.rows(); ++r) {
    // Keeps lines of the latest period whose count is at most 1; an empty count reads as 0 and is
    // kept. The test for 0 matters when no line has a valid period: those lines have period 0 too
    // and would all match.
    if (tevqKesaDLSInt(laab.field(r, DLS_LAAB_ABR_ZAHL)) > 1 || laab.period(r) != latest ||
        latest == 0)
      continue;
    const QString la = laab.field(r, DLS_LAAB_LA_NR);
    // Each number is kept once, in order of first appearance.
    if (!latestLa.contains(la)) latestLa.append(la);
  }

  // --- the dialog ---------------------------------------------------------------------
  auto dlg = std::make_unique<tevqKesaDLSImportDialog>(kesa_, &index, latestLa, pnrMap, laMap);
  if (!dlg->isValid()) {
    tevq_err("%s: new tevqKesaDLSImportDialog() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return false;
  }
  // Any other result counts as cancelled; the company record is still untouched at this point.
  if (tevq_execDialog(dlg.get()) != 1) return false;

  // Declared here so that its destructor covers every later return; the explicit end() calls only
  // bring that forward to before a message.
  DlsImpBusy busy;
  busy.start();
  // Applies to the company and employee tables only; the social insurance and payroll tables are
  // always read as Latin-1.
  const tevqKesaDLSCodec codec = dlg->codec;
  tevqKesaListView *tab = dlg->getPersonalTab();
  if (!tab) {
    tevq_err("%s: getPersonalTab() fails", TEV_LOC);
    busy.end();
    tevq_internalError(TEV_LOC);
    return false;
  }
  const std::vector<tevqKesaDLSLa> laList = dlg->getLaList();

  // --- company and social-insurance tables --------------------------------------------
  if (!tevqKesaDLSReadLines(index.path[DLS_T_AG], codec, true, &lines, &err)) {
    busy.end();
    dlsImpReadError(index.path[DLS_T_AG], err);
    return false;
  }
  tevqKesaDLSTable ag;
  // Only the last line counts, so it becomes row 0 for all reads below. The three -1 say that this
  // table is used without personnel number and period.
  if (!lines.isEmpty()) ag.set({lines.last()}, index.cols[DLS_T_AG], -1, -1, -1);
  if (ag.rows() <= 0) {
    // Nothing to import: the company stays as it is.
    busy.end();
    tevq_stdError("%s", "Keine Arbeitgeberstammdaten im Export gefunden.");
    return false;
  }
  if (!tevqKesaDLSReadLines(index.path[DLS_T_SV], tevqKesaDLSCodec::Latin1, false, &lines,
                            &err)) {
    busy.end();
    dlsImpReadError(index.path[DLS_T_SV], err);
    return false;
  }
  tevqKesaDLSTable sv;
  sv.set(lines, index.cols[DLS_T_SV], DLS_SV_PERS_NR, DLS_SV_ABR_JAHR, DLS_SV_ABR_MON);

  // --- insurers of the chosen employees -----------------------------------------------
  struct Chosen {
    // The same employee under two numbers: exportNr finds the rows in the export's tables, shown
    // names the master file and goes into the record. With a map from 17 to 5001, exportNr is 17
    // and shown is 5001.
    int shown, exportNr;
  };
  std::vector<Chosen> chosen;
  QStringList kkNrs, bgNrs;
  // Starts at 1 for the company; each checked employee adds one.
  int total = 1;
  const tevqKesaDLSPnrMap renumbering(pnrMap);
  for (int i = 0; i < tab->topLevelItemCount(); ++i) {
    const QTreeWidgetItem *it = tab->topLevelItem(i);
    if (it->checkState(0) != Qt::Checked) continue;
    ++total;
    const int shown = tevqKesaDLSInt(it->text(1));
    // The number stored with the item takes precedence; the way back through the map is used only
    // when the item carries none.
    const QVariant fromExport = it->data(1, Qt::UserRole);
    const int exportNr =
        fromExport.isValid() ? fromExport.toInt() : renumbering.exportNr(shown);
    chosen.push_back({shown, exportNr});
    // The row of the employee's greatest period decides the insurers. An employee without such a
    // row stays chosen and merely adds no insurer.
    const int row = sv.bestRow(exportNr);
    if (row < 0) continue;
    const QString kk = sv.field(row, DLS_SV_BETR_NR_KK);
    if (!kk.isEmpty() && !kkNrs.contains(kk)) kkNrs.append(kk);
    const QString uvt = sv.field(row, DLS_SV_BETR_NR_UVT);
    if (sv.hasColumn(DLS_SV_BETR_NR_UVT) && !uvt.isEmpty() && !bgNrs.contains(uvt))
      bgNrs.append(uvt);
  }
  // New health insurers get their numbers in this order, so sorting makes the numbering
  // independent of the order of the employees in the dialog. The comparison is by text.
  std::sort(kkNrs.begin(), kkNrs.end());

  // --- progress window ------------------------------------------------------------------
  QProgressDialog progress(QStringLiteral("Importiere..."), QString(), 0, total, parent_);
  // There is no way to stop halfway, for instance between saving the company and writing the
  // employees.
  progress.setCancelButton(nullptr);
  progress.setWindowModality(Qt::ApplicationModal);
  progress.setObjectName(QStringLiteral("progress"));
  // With Qt's defaults the window would reset and hide itself on reaching the maximum; here it
  // stays until close() is called.
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  progress.setMinimumDuration(0);
  progress.resize(500, 60);
  // The progress window owns the label, so the pointer held by step is valid as long as progress
  // lives.
  auto *label = new QLabel(&progress);
  label->setFixedSize(450, 30);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  progress.setLabel(label);
  progress.setValue(1);
  // A negative value changes only the text. The import runs without returning to the event loop,
  // so the events are processed here to get the window painted; its application modality keeps
  // input from the other windows meanwhile.
  auto step = [&progress, label](const QString &text, int value) {
    label->setText(text);
    if (value >= 0) progress.setValue(value);
    QCoreApplication::processEvents();
  };
  Globals *g = kesa_->globals();

  if (ag.rows() > 0) {
    // --- the company ----------------------------------------------------------------
    step(QStringLiteral("Importiere Firma ") + ag.field(0, DLS_AG_NAME), 1);
    dlsImpSet(&firma->firma, ag.field(0, DLS_AG_NAME));
    tev_xml2_cel_adr *adr = dlsImpAdr(&firma->adr);
    dlsImpSet(&adr->str, ag.field(0, DLS_AG_STRASSE_NR));
    dlsImpSet(&adr->plz, ag.field(0, DLS_AG_PLZ));
    dlsImpSet(&adr->ort, ag.field(0, DLS_AG_ORT));

    const QString bufa = ag.field(0, DLS_AG_BUFA_NR_BFA);
    Globals *gf = kesa_->ldFinanzamt();
    if (gf && !bufa.isEmpty()) {
      bool partly = false;
      const std::string bufaL1 = dlsImpL1(bufa);
      const ke_xml_famt_el *e = kesa_->lookupFamtNum(bufaL1.c_str(), partly);
      // The entry found is taken only when its whole number equals the export's. Both are compared
      // as integers, so leading zeros do not matter.
      if (e && dlsImpInt(e->nr) == tevqKesaDLSInt(bufa)) {
        if (!firma->famt)
          firma->famt =
              static_cast<l_xml2_el_firma_famt *>(l_xml2_el_firma_famt_new(nullptr, nullptr));
        l_xml2_el_firma_famt *fa = firma->famt;
        ke_xml_set_text(&fa->nr, bufaL1.c_str());
        const tev_xml2_cel_adr *ea = e->adr;
        ke_xml_set_text(&fa->name, ea ? ea->name : nullptr);
        ke_xml_set_text(&fa->zname, ea ? ea->name2 : nullptr);
        tev_xml2_cel_adr *fad = dlsImpAdr(&fa->adr);
        std::string plz = ea && ea->plz ? ea->plz : "";
        // Restores leading zeros: "1067" becomes "01067". An empty code is not padded, since that
        // would turn a missing value into "00000".
        if (!plz.empty() && plz.size() < 5) plz.insert(0, 5 - plz.size(), '0');
        ke_xml_set_text(&fad->str, ea ? ea->str : nullptr);
        ke_xml_set_text(&fad->plz, plz.empty() ? nullptr : plz.c_str());
        ke_xml_set_text(&fad->ort, ea ? ea->ort : nullptr);
        ke_xml_set_text(&fad->tel, ea ? ea->tel : nullptr);
        ke_xml_set_text(&fad->fax, ea ? ea->fax : nullptr);
        ke_xml_set_text(&fad->email, ea ? ea->email : nullptr);
        tev_xml2_cel_bank *fb = dlsImpBank(&fa->bank);
        ke_xml_set_text(&fb->iban, e->bank ? e->bank->iban : nullptr);
        ke_xml_set_text(&fb->bic, e->bank ? e->bank->bic : nullptr);
        ke_xml_set_text(&fb->bank, e->bank ? e->bank->bank : nullptr);
      }
    }

    // Health insurers.
    for (const QString &nrText : kkNrs) {
      // The number 6 is looked up in the list under its own constant, while the company record and
      // the table search below keep 6.
      const int n = tevqKesaDLSInt(nrText);
      if (!g || !g->kk2_main) break;
      const mx_misc_kk2 *entry =
          mx_misc_kk2_lookup(g->kk2_main->kk_list, n == 6 ? MX_MISC_KK2_BN_6 : n);
      if (!entry) continue;
      int code = 0;
      mx_misc_kk2 *valid = kesa_->kkLookupCurrentSa(n, &code, -1, -1);
      // Frees valid at the end of each pass, on every continue as well. entry comes from the list
      // in the globals and is not freed here.
      std::unique_ptr<mx_misc_kk2, void (*)(mx_misc_kk2 *)> validOwner(valid, mx_misc_kk2_free);
      if (!valid || code != 0) continue;
      bool have = false;
      // Two number ranges, below 800 and from 800 on; the start values make the first new numbers
      // "000" and "800". The new number is one above the highest of its range, gaps are not
      // filled: with 000, 004 and 800 taken, the next are 005 and 801.
      int low = -1, high = 799;
      for (const xml2_list *l = firma->kk_list; l; l = l->next) {
        const auto *kk = static_cast<const l_xml2_el_firma_kk *>(l->v);
        if (dlsImpInt(kk->bn) == n) have = true;
        const int nr = dlsImpInt(kk->nr);
        if (nr < 800)
          low = std::max(low, nr);
        else
          high = std::max(high, nr);
      }
      // An insurer the company already has is left as it is, name and bank included.
      if (have) continue;
      char buf[32];
      snprintf(buf, sizeof buf, "%03d", entry->bn >= MX_MISC_KK2_BN_6 ? high + 1 : low + 1);
      auto *kk = static_cast<l_xml2_el_firma_kk *>(l_xml2_el_firma_kk_new(nullptr, nullptr));
      ke_xml_set_text(&kk->nr, buf);
      ke_xml_set_text(&kk->bn, std::to_string(n).c_str());
      QString name;
      bool first = true;
      int best = -1, bestPeriod = 0;
      for (int r = 0; r < sv.rows(); ++r) {
        if (tevqKesaDLSInt(sv.field(r, DLS_SV_BETR_NR_KK)) != n) continue;
        // The name comes from the first matching row in file order, whatever its period. If it is
        // empty there, the name from the insurer data is used below.
        if (first) name = sv.field(r, DLS_SV_KASSENBEZ);
        first = false;
        // Strictly greater, so of rows with the same period the first stays. Rows with period 0
        // never qualify, which can leave best at -1 although rows matched.
        if (sv.period(r) > bestPeriod) {
          bestPeriod = sv.period(r);
          best = r;
        }
      }
      if (!name.isEmpty())
        ke_xml_set_text(&kk->name, dlsImpL1(name).c_str());
      else
        ke_xml_set_text(&kk->name, valid->adr ? valid->adr->name : nullptr);
      ke_xml_set_text(&kk->za, "ohne");
      ke_xml_set_text(&kk->fl_zmv_bm, "off");
      ke_xml_set_text(&kk->fl_inaktiv, "off");
      tev_xml2_cel_adr *ka = dlsImpAdr(&kk->adr);
      if (valid->adr) {
        ke_xml_set_text(&ka->str, valid->adr->str);
        ke_xml_set_text(&ka->plz, valid->adr->plz);
        ke_xml_set_text(&ka->ort, valid->adr->ort);
      }
      if (valid->bank) {
        tev_xml2_cel_bank *kb = dlsImpBank(&kk->bank);
        ke_xml_set_text(&kb->iban, valid->bank->iban);
        ke_xml_set_text(&kb->bic, valid->bank->bic);
        // The bank's name is not taken from the insurer data but looked up by the BIC, so it needs
        // both a BIC and a loaded bank list.
        if (kb->bic && *kb->bic && g->banken)
          if (const tev_xml2_cel_bank *b = tev_xml2_cel_banken_lookup(g->banken, kb->bic, 1))
            ke_xml_set_text(&kb->bank, b->bank);
      }
      if (best >= 0) {
        const QString ag2 = sv.field(best, DLS_SV_BETR_NR_AG);
        // Stored only when the number in the export differs from the company's own; compared as
        // integers, so leading zeros make no difference.
        if (!ag2.isEmpty() && tevqKesaDLSInt(ag2) != dlsImpInt(firma->btnr))
          ke_xml_set_text(&kk->agkonto, dlsImpL1(ag2).c_str());
      }
      // Appending inside the loop is what keeps the numbers unique: the next pass walks the list
      // again and counts this entry when it looks for the highest number.
      tev_xml2_el_list_append(&firma->kk_list, kk);
    }

    // Accident insurers.
    for (const QString &nrText : bgNrs) {
      const int n = tevqKesaDLSInt(nrText);
      if (!g || !g->bg_main) break;
      const mx_misc_bg *entry = mx_misc_bg_lookup(g->bg_main->bg_list, n);
      if (!entry) continue;
      bool have = false;
      // Numbers start at 700 and go one above the highest in use: with 700 and 703 taken, the new
      // one is 704.
      int top = 699;
      for (const xml2_list *l = firma->bg2_list; l; l = l->next) {
        const auto *bg = static_cast<const l_xml2_el_firma_bg2 *>(l->v);
        if (dlsImpInt(bg->bn) == n) have = true;
        top = std::max(top, dlsImpInt(bg->nr));
      }
      if (have) continue;
      auto *bg = static_cast<l_xml2_el_firma_bg2 *>(l_xml2_el_firma_bg2_new(nullptr, nullptr));
      ke_xml_set_text(&bg->nr, std::to_string(top + 1).c_str());
      ke_xml_set_text(&bg->bn, std::to_string(n).c_str());
      ke_xml_set_text(&bg->fl_inaktiv, "off");
      tev_xml2_cel_adr *ba = dlsImpAdr(&bg->adr);
      if (entry->adr) {
        ke_xml_set_text(&ba->name, entry->adr->name);
        ke_xml_set_text(&ba->str, entry->adr->str);
        ke_xml_set_text(&ba->plz, entry->adr->plz);
        ke_xml_set_text(&ba->ort, entry->adr->ort);
      }
      tev_xml2_el_list_append(&firma->bg2_list, bg);
    }

    // Wage types: renamed when the company has them, else made from the defaults.
    for (const tevqKesaDLSLa &e : laList) {
      if (!e.selected) continue;
      l_xml2_el_firma_la *have = nullptr;
      for (xml2_list *l = firma->la_list; l; l = l->next) {
        auto *la = static_cast<l_xml2_el_firma_la *>(l->v);
        if (dlsImpInt(la->la) == e.laNr) {
          have = la;
          break;
        }
      }
      if (have) {
        // For a wage type the company already has, only the name is replaced; its other settings
        // stay.
        ke_xml_set_text(&have->name, dlsImpL1(e.name).c_str());
        continue;
      }
      const l_xml2_el_firma_la_def *def = kesa_->lookupDefLa(e.laNr, -1);
      // A number without a default definition is passed over, because there is nothing to build
      // the wage type from.
      if (!def) continue;
      l_xml2_el_firma_la *la = firmaNewDefaultLa(dlsImpDefLaYear(g, kesa_->currentYear()), def);
      if (!la) continue;
      ke_xml_set_text(&la->name, dlsImpL1(e.name).c_str());
      tev_xml2_el_list_append(&firma->la_list, la);
    }

    if (kesa_->saveFirmaXML(1) != 0) {
      tevq_err("%s: saveFirmaXML() fails", TEV_LOC);
      busy.end();
      progress.close();
      // The internal error appears only when the save has not already told the clerk, so that one
      // failure does not give two messages.
      if (!tevqKesaIf::saveToldClerk()) tevq_internalError(TEV_LOC);
      // The record in memory goes back to what its file holds.
      kesa_->syncCurrent(true);
      return false;
    }
    step(label->text(), 2);

    // --- employees --------------------------------------------------------------------
    if (!tevqKesaDLSReadLines(index.path[DLS_T_AN], codec, true, &lines, &err)) {
      busy.end();
      progress.close();
      dlsImpReadError(index.path[DLS_T_AN], err);
      kesa_->syncCurrent(true);
      // True although no employee was imported: the company has already been saved and stays so.
      return true;
    }
    tevqKesaDLSTable an;
    an.set(lines, index.cols[DLS_T_AN], DLS_AN_PERS_NR, DLS_AN_ABR_JAHR, DLS_AN_ABR_MON);
    const int fkn = kesa_->currentFkn(), year = kesa_->currentYear(), mo = kesa_->currentMo();
    const bool sm = ke_xml_same_text(firma->fl_sm, "on");
    // Raised before each use, so the first employee shows 3, after 1 and 2 for the company.
    int value = 2;
    for (const Chosen &c : chosen) {
      // The row of the greatest period supplies the master data; -1 when the export has no row
      // with a valid period for this number.
      const int row = an.bestRow(c.exportNr);
      // Built before the checks because the skip messages need it. They name the employee by the
      // program's number, padded to six digits.
      QString who = QString::asprintf("%06d", c.shown);
      if (row >= 0)
        who += QLatin1Char(' ') + an.field(row, DLS_AN_NACHNAME) + QStringLiteral(", ") +
               an.field(row, DLS_AN_VORNAME);
      if (row < 0 || c.exportNr <= 0 || c.shown <= 0) {
        skipped_.append(who + QStringLiteral(": keine Stammdaten im Export"));
        continue;
      }
      // A master file name holds six digits: a longer number would be read
      // back as another employee.
      if (c.shown > 999999) {
        skipped_.append(who + QStringLiteral(": Personalnummer größer als 999999"));
        continue;
      }
      // The file the employee would be written to: a renumbered employee
      // never replaces another one's master file.
      const std::string path =
          tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, c.shown, mo, year, kesa_->currentZrDir());
      // Any entry there counts, a link too (never followed); below a shared
      // data directory one that is no plain file of the program is named.
      struct stat st;
      // Only "does not exist" lets the import go on. Any other error counts as an existing entry,
      // so a path that cannot be examined is never written. This also stops a second chosen
      // employee with the same program number, since the first one's file exists by then.
      if (tev_nofollow_lstat(path.c_str(), &st) == 0 || errno != ENOENT) {
        const std::string refusal = tev_nofollow_refused_text(path.c_str());
        skipped_.append(who + QStringLiteral(": ") +
                        (refusal.empty() ? QStringLiteral("Personalstamm schon vorhanden")
                                         : QString::fromLatin1(refusal.c_str())));
        continue;
      }
      step(QStringLiteral("Importiere PNR ") + QString::number(c.exportNr) + QLatin1Char(' ') +
               an.field(row, DLS_AN_NACHNAME) + QLatin1Char(' ') + an.field(row, DLS_AN_VORNAME),
           ++value);
      // The record belongs to this pass and has to be freed on both ways out, after a failed save
      // and after a good one.
      l_xml2_el_personal *p = personalNewDefault(false, year, sm);
      char buf[32];
      snprintf(buf, sizeof buf, "%06d", c.shown);
      ke_xml_set_text(&p->pnr, buf);
      // Holds bare pointers to the tables and lists of this function, so it must not be kept
      // beyond the call of tevqKesaDLSPersonalFill(). Rows are searched by the export number; the
      // record already carries the program number.
      tevqKesaDLSPersonalSource src;
      src.an = &an;
      src.anRow = row;
      src.sv = &sv;
      // May be -1, as the employee is chosen even without social insurance rows.
      src.svRow = sv.bestRow(c.exportNr);
      src.laab = &laab;
      src.exportPnr = c.exportNr;
      src.latestPeriod = latest;
      src.laList = &laList;
      src.firma = firma;
      src.constants = kesa_->currentConst();
      src.banken = g ? g->banken : nullptr;
      src.year = year;
      src.mo = mo;
      tevqKesaDLSPersonalFill(p, src);
      // A failed write ends the whole import instead of skipping the employee. Files written in
      // earlier passes remain, and the clerk does not get the list of skipped employees.
      if (savePersonalXML(p, path.c_str(), fkn, "KE_PERSONAL", wd_err_anchor()) != 0) {
        l_xml2_el_personal_free(p);
        tevq_err("%s: savePersonalXML() fails", TEV_LOC);
        busy.end();
        progress.close();
        tevq_internalError(TEV_LOC);
        kesa_->syncCurrent(true);
        return true;
      }
      // Logged only after a successful save; without a log object the import runs the same.
      if (kesa_->log()) kesa_->log()->fileSaved(path.c_str());
      l_xml2_el_personal_free(p);
    }
  }

  kesa_->syncCurrent(true);
  busy.end();
  progress.close();
  QString text = QStringLiteral("DLS-Daten erfolgreich importiert.");
  if (!skipped_.isEmpty())
    text += QStringLiteral("\n\nNicht importiert:\n") + skipped_.join(QLatin1Char('\n'));
  tevq_stdInfo("%s", tevq_html_text(text).c_str());
  return ag.rows() > 0;
}
