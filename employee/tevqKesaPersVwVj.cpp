/*
 * Adds the previous year's fields below the common rows of the base page. The empty prefix makes
 * the base bind plain element names, so the tags given here are written out without tag(). Choice
 * lists are filled while the widgets are built; loading and saving the record is left to the base
 * class. The row position y runs through the whole constructor, so a change in height moves
 * everything below it.
 */
#include "tevqKesaPersVwVj.h"

#include "tevqKesaComboBox.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersSv.h"
#include "tevqKesaPersVwForm.h"
#include "tevq_text.h"

namespace {

// One choice of a contribution-group list: the stored key and the text shown. A null text ends a
// table; the -1 beside it is not tested.
struct VwVjBeitrag {
  int key;
  const char *text;
};
const VwVjBeitrag kVwVjKv[] = {{0, "kein Beitrag"},
                               {1, "allgemeiner Beitrag"},
                               {2, "erhöhter Beitrag"},
                               {3, "ermäßigter Beitrag"},
                               {6, "pauschal"},
                               {7, "Vers.Bez.nur AN-Ant.+volle PV"},
                               {8, "Erstattung private Krankenvers."},
                               {9, "freiwillig gesetzl. Versichert."},
                               {-1, nullptr}};
const VwVjBeitrag kVwVjRv[] = {{0, "kein Beitrag"},
                               {1, "voller Beitrag"},
                               {3, "halber Beitrag"},
                               {5, "Pauschalbeitrag geringf. Besch."},
                               {9, "Erstattung Rentenversicherung"},
                               {-1, nullptr}};
const VwVjBeitrag kVwVjAv[] = {{0, "kein Beitrag"},
                               {1, "Arbeitslosenversicherung"},
                               {2, "1/2 Arbeitslosenversicherung"},
                               {-1, nullptr}};
const VwVjBeitrag kVwVjPv[] = {{0, "kein Beitrag"},
                               {1, "Pflegeversicherung"},
                               {2, "1/2 Pflegeversicherung"},
                               {3, "1/4 Pflegeversicherung"},
                               {-1, nullptr}};

}  // namespace

// A kind other than K, R or A gets the PV list. The box is emptied first, so a repeated call does
// not double the items, and a blank entry without a key comes first.
void tevqKesaPersVwVj::initCbxBeitrag(tevqKesaComboBox *box, char kind, int year) {
  const VwVjBeitrag *items = kind == 'K'   ? kVwVjKv
                             : kind == 'R' ? kVwVjRv
                             : kind == 'A' ? kVwVjAv
                                           : kVwVjPv;
  box->clear();
  box->insertItem("");
  for (; items->text; ++items) {
    // Key 7 of the KV list is offered up to 2005 only. A record that still holds it in a later
    // year relies on setInsertUnknown to show it.
    if (kind == 'K' && items->key == 7 && year >= 2006) continue;
    box->insertKeyItem(items->key, tevq_l1(items->text));
  }
}

tevqKesaPersVwVj::tevqKesaPersVwVj(QWidget *container, tevqKesaIf *kesa)
    : tevqKesaPersVwSvPage(container, kesa, "pers_vw_vj", "pers:vw:vj", "") {
  // The common part starts at row 10 and returns 175, the row of the next group.
  int y = buildCommon(10);
  const int x0 = 10, x1 = 360;
  // A label above its fields takes a row of 22 pixels.
  constexpr int kHead = 22;
  // Without kesa the year is 0, which keeps key 7 in the KV list; the lists that need kesa are
  // then left unfilled.
  const int year = kesa ? kesa->currentYear() : 0;

  form_->group("vom laufendem Jahr abweichende Stammdaten-Werte", y);
  y += 25;
  // Stored values without an item in the current lists stay visible.
  tevqKesaComboBox *kk = form_->combo(":cbx_kk", "KK", 1, 3, x0, y + kHead, 330);
  kk->setInsertUnknown(true);
  tevqKesaComboBox *vk = form_->combo(":cbx_vk_kk", "VK_KK", 1, 3, x1, y + kHead, 320);
  vk->setInsertUnknown(true);
  if (kesa && kesa->currentFirma()) {
    // Without the entry for a new insurer: nothing here creates one, and
    // choosing it would store the entry's text as a number.
    tevqKesaPersSv::initCbxKK(kesa, kk, false, true, false, false);
    tevqKesaPersSv::initCbxKK(kesa, vk, true, true, false, false);
  }
  form_->label("Krankenkasse:", x0, y, 330, kk);
  form_->label("berufsständische Versorgungseinrichtung:", x1, y, 320, vk);
  y += 50;

  static const char *const help[4] = {":cbx_kv", ":cbx_rv", ":cbx_av", ":cbx_pv"};
  static const char *const tags[4] = {"KV", "RV", "AV", "PV"};
  static const char kinds[4] = {'K', 'R', 'A', 'P'};
  // One label stands above all four boxes and is tied to none of them.
  form_->label("Kranken-/Renten-/Arbeitslosen-/Pflegeversicherung:", x0, y, 330);
  // The boxes stand 25 pixels apart, starting below the label. The three arrays are read by the
  // same index, so their order must agree.
  for (int i = 0; i < 4; ++i) {
    tevqKesaComboBox *c = form_->combo(help[i], tags[i], 2, 1, x0, y + kHead + i * 25, 330);
    c->setInsertUnknown(true);
    c->setTypeAhead(true, false);
    // The property and the event filter work together: the filter lets Up and Down through on a
    // widget without the property, and without the filter the property has no effect.
    c->setProperty("vwNoUpDown", true);
    c->installEventFilter(this);
    initCbxBeitrag(c, kinds[i], year);
  }
  tevqKesaComboBox *bula = form_->combo(":cbx_vj_abw_bl", "VJ_ABW_BL", 0, 0, x1 + 110, y + kHead, 210);
  bula->setInsertUnknown(true);
  if (kesa) kesa->initCbxBula(bula, true);
  form_->label("Bundesland:", x1, y + kHead, 105, bula);
  tevqKesaComboBox *pgrp = form_->combo(":cbx_vj_pgrp", "VJ_PGRP", 1, 3, x1 + 110, y + kHead + 25, 210);
  pgrp->setInsertUnknown(true);
  if (kesa) kesa->initCbxPgrp(pgrp, false);
  form_->label("Personengruppe:", x1, y + kHead + 25, 105, pgrp);
  // Steps over the label row, four boxes of 25 and a gap of 10, 132 pixels in all. The state and
  // person-group boxes on the right use only the first two of these rows.
  y += kHead + 4 * 25 + 10;

  form_->group("Insolvenzgeldumlage", y);
  y += 25;
  // The help keys of this field and of the gross field below must match those in the copy lists of
  // the base page; otherwise the copy buttons would pass them over without a message.
  tevqKesaLineEdit *ivTage = form_->days(":le_iv_tage", "IV_TAGE", x0 + 60, y);
  form_->label("Tage", x0, y, 55, ivTage);
  tevqKesaLineEdit *ivBr = form_->amount(":le_iv_br", "IV_BR", x0 + 230, y);
  form_->label("Brutto:", x0 + 170, y, 55, ivBr);

  // Comes last, when all input fields of the page exist.
  setInputsEnabled(!readOnly());
}
