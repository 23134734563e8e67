/*
 * Turns an employee's fixed wage types and the company's listed ones into an HTML table and shows
 * it in a modal dialog. run() creates the dialog, whose constructor builds the widgets and then
 * calls fill(), so the text is complete before the window opens. fill() collects borrowed pointers
 * from the page's rows together with the hourly rate; the static html() does the rest without
 * touching a widget. There the code that ke_xml_lv_pos_kz() returns for the following month
 * decides the column of an entry. Stored or typed text is escaped once on its way into the table.
 */
#include "tevqKesaPreviewLv.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "ke_xml_firma.h"
#include "ke_xml_lv_pos_kz.h"
#include "ke_xml_personal_lists.h"
#include "tev_coll.h"
#include "tev_mem.h"
#include "tevQFrame.h"
#include "tevQTextBrowser.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_text.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPersFix.h"
#include "tevqKesaPushButton.h"

namespace {

// Text typed by users goes into the table as text, never as markup.
std::string previewLvEscape(const char *text) {
  // One pass over the source, so the ampersand of an entity just written is not escaped again. A
  // null text gives an empty string, which lets callers pass unset fields such as betrag.
  std::string out;
  for (const char *p = text ? text : ""; *p; ++p) {
    switch (*p) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += *p;
    }
  }
  return out;
}

// Deleter for the entries that html() creates itself. The page's entries must not go into such a
// pointer, since their rows still use them.
struct PreviewLvFree {
  void operator()(l_xml2_el_personal_la2 *p) const { l_xml2_el_personal_la2_free(p); }
};
using PreviewLvOwned = std::unique_ptr<l_xml2_el_personal_la2, PreviewLvFree>;

bool previewLvGiven(const char *v) { return v && *v; }

// "%03d" of the wage type and its text for lists; empty without a number.
std::string previewLvLabel(tevqKesaIf *kesa, const l_xml2_el_personal_la2 *la) {
  if (!previewLvGiven(la->la)) return std::string();
  // The number is read as an integer and printed again, so 7 and 007 both show as 007. Without a
  // kesa, or without a text for the number, the number stands alone. Escaping comes last and
  // covers the whole label.
  const int nr = atoi(la->la);
  char num[32];
  snprintf(num, sizeof num, "%03d", nr);
  std::string label = num;
  const char *text = kesa ? kesa->getLaText(nr) : nullptr;
  if (text && *text) label += std::string(" ") + text;
  return previewLvEscape(label.c_str());
}

}  // namespace

tevqKesaPreviewLv::tevqKesaPreviewLv(tevqKesaIf *kesa, tevqKesaPersFix *page)
    : tevqKesaDialog(page, kesa, "preview_lv", true) {
  setWindowTitle(QStringLiteral("t.e.v. KesaOnline - Vorschau Abrechnungsliste"));
  setFixedSize(1000, 400);
  browser_ = new tevQTextBrowser(this);
  browser_->setGeometry(10, 10, 980, 330);
  auto *line = new tevQFrame(this);
  line->setGeometry(2, 350, 996, 4);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  close_ = new tevqKesaPushButton("&Schließen", this);
  close_->setGeometry(910, 365, 80, 25);
  close_->setAccel(Qt::Key_F12);
  close_->setAccel(Qt::Key_F4);
  connect(close_, &QPushButton::clicked, this, &tevqKesaPreviewLv::accept);
  fill(browser_, page);
}

void tevqKesaPreviewLv::run(tevqKesaIf *kesa, tevqKesaPersFix *page) {
  auto *dlg = new tevqKesaPreviewLv(kesa, page);
  tevq_execDialog(dlg);
  dlg->close();
  delete dlg;
}

void tevqKesaPreviewLv::fill(tevQTextBrowser *browser, tevqKesaPersFix *page) {
  // Without a page, list and rate stay empty and html() is left with the company's wage types. The
  // pointers still belong to the page's rows and serve just for this call.
  std::vector<const l_xml2_el_personal_la2 *> fixed;
  std::string stdSatz;
  if (page) {
    tevqKesaListView *lv = page->listView();
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
      const l_xml2_el_personal_la2 *pla = tevqKesaPersFix::entryOf(lv->topLevelItem(i));
      TEVQ_ASSERT(pla);
      fixed.push_back(pla);
    }
    stdSatz = page->stdSatzField()->valLatin1();
  }
  browser->setText(tevq_l1(html(kesa, fixed, stdSatz)));
}

std::string tevqKesaPreviewLv::html(tevqKesaIf *kesa,
                                    const std::vector<const l_xml2_el_personal_la2 *> &fixed,
                                    const std::string &stdSatz) {
  // If currentMo() is 12 in 2025, the sum of 13 becomes month 1 of 2026. Without a kesa, year 0
  // and month 1 are used.
  int year = kesa ? kesa->currentYear() : 0;
  int month = kesa ? kesa->currentMo() + 1 : 1;
  if (month > 12) {
    month = 1;
    ++year;
  }

  // The work list: the employee's fixed wage types, then the company's
  // listed wage types the employee does not have.
  std::vector<const l_xml2_el_personal_la2 *> work = fixed;
  // work mixes borrowed and new entries; owned keeps the new ones alive until the text is built
  // and frees them on return.
  std::vector<PreviewLvOwned> owned;
  const l_xml2_el_firma *firma = kesa ? kesa->currentFirma() : nullptr;
  if (firma) {
    for (const xml2_list *l = firma->la_list; l; l = l->next) {
      const auto *pfla = static_cast<const l_xml2_el_firma_la *>(l->v);
      TEVQ_ASSERT(pfla);
      if (!previewLvGiven(pfla->la) || !pfla->kz_lv_pos || tev_str_coll(pfla->kz_lv_pos, "0") == 0)
        continue;
      // Numbers are compared as integers, so 5 and 005 are the same wage type. The search runs
      // over work and not over fixed, so a number that the company lists twice is added once.
      const int nr = atoi(pfla->la);
      bool present = false;
      for (const l_xml2_el_personal_la2 *pla : work)
        if (pla->la && atoi(pla->la) == nr) present = true;
      if (present) continue;
      PreviewLvOwned add(
          static_cast<l_xml2_el_personal_la2 *>(l_xml2_el_personal_la2_new(nullptr, nullptr)));
      char num[32];
      snprintf(num, sizeof num, "%03d", nr);
      // The texts are copies, so freeing the entry leaves the company's record alone. No amount is
      // copied, because it is the employee's own figure.
      add->la = tev_strdup(num);
      add->kz_lv_pos = tev_strdup(pfla->kz_lv_pos);
      add->std_satz = tev_strdup(pfla->std_satz);
      add->zuschlag = tev_strdup(pfla->proz_zuschlag);
      // The raw pointer has to be taken before the move, which leaves add empty. The object itself
      // stays where it is, even when owned grows.
      work.push_back(add.get());
      owned.push_back(std::move(add));
    }
  }

  const std::string rate = previewLvEscape(stdSatz.c_str());
  // A wage type's own hourly rate goes before the page's rate, which is escaped already.
  auto rateOf = [&rate](const l_xml2_el_personal_la2 *pla) {
    return previewLvGiven(pla->std_satz) ? previewLvEscape(pla->std_satz) : rate;
  };
  // The text grows as needed: a company with many listed wage types gets
  // all of them.
  std::string t;
  t += "<qt><table border='1'>";
  t += "<tr><td width='100'><b>Fix</b></td><td colspan='3'><b>Variabel</b></td></tr>";
  t += "<tr><td>Stundensatz: " + rate +
       "</td><td><b>Beträge</b></td><td><b>Stunden</b></td><td><b>Überstunden/Zuschläge</b></td>"
       "</tr>";
  t += "<tr>";
  // Codes in column order: 8 fills the column Fix, and 1, 2 and 3 fill the three columns under
  // Variabel. An entry with another code appears in no column.
  const char *kinds[4] = {"8", "1", "2", "3"};
  for (const char *kind : kinds) {
    t += "<td><table>";
    if (kind[0] == '8' || kind[0] == '1')
      t += "<tr><td><b>LA</b></td><td align='right'><b>Betrag</b></td></tr>";
    else if (kind[0] == '2')
      t += "<tr><td><b>LA</b></td><td align='right'><b>StdSatz</b></td><td "
           "align='right'><b>Stunden</b></td></tr>";
    else
      t += "<tr><td><b>LA</b></td><td align='right'><b>StdSatz</b></td><td "
           "align='right'><b>Stunden</b></td><td align='right'><b>%</b></td></tr>";
    // work is walked again for each column, which keeps the list order inside a column.
    for (const l_xml2_el_personal_la2 *pla : work) {
      TEVQ_ASSERT(pla);
      if (tev_str_coll(ke_xml_lv_pos_kz(pla, year, month), kind) != 0) continue;
      const std::string label = previewLvLabel(kesa, pla);
      switch (kind[0]) {
        // A fixed amount is printed as stored and leaves an empty cell when unset. In the variable
        // columns dots stand for a missing amount or percentage, and the hours are dots in any
        // case.
        case '8':
          t += "<tr><td>" + label + "</td><td align='right'>" + previewLvEscape(pla->betrag) +
               "</td></tr>";
          break;
        case '1':
          t += "<tr><td>" + label + "</td><td align='right'>" +
               (previewLvGiven(pla->betrag) ? previewLvEscape(pla->betrag) : "......") +
               "</td></tr>";
          break;
        case '2':
          t += "<tr><td>" + label + "</td><td align='right'>" + rateOf(pla) +
               "</td><td align='right'>.....</td></tr>";
          break;
        default:
          t += "<tr><td>" + label + "</td><td align='right'>" + rateOf(pla) +
               "</td><td align='right'>.....</td><td align='right'>" +
               (previewLvGiven(pla->zuschlag) ? previewLvEscape(pla->zuschlag) : "...") +
               "</td></tr>";
      }
    }
    t += "</table></td>";
  }
  t += "</tr></table></qt>";
  return t;
}
