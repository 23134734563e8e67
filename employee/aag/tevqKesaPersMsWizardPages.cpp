/*
 * Builds the question pages of the wizard from a few shared helpers and passes each answer on to
 * the wizard's answer record. A yes/no page or a single-date page is one generic class, given its
 * texts and a pointer to the record member it fills; the pages for the expected date and the last
 * pay have their own layout. Edits arrive through textChanged, go through checkInput(), which
 * stores complete input and then switches the wizard's next button for this page. Dates pass
 * through dateOf(), so the record receives them as "dd.mm.yyyy" or as empty text.
 */
#include "tevqKesaPersMsWizardPages.h"

#include <QLabel>
#include <QPalette>

#include <cstdio>
#include <cstring>

#include "ke_pers_dialog_steps.h"
#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "tevQButtonGroup.h"
#include "tevqKesaHelpTooltip.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersMsWizard.h"
#include "tevqKesaRadioButton.h"
#include "tevqKesaTextEdit.h"
#include "tevq_kesa_ms_calc.h"
#include "tevq_text.h"

namespace {

// Hints shown when the help file has no text for a hint box.
const struct {
  // The name must equal the one a page passes to hint(); a name without an entry leaves the box
  // empty if the help lookup fails too.
  const char *name, *text;
} kMsPageHints[] = {
    {":tx_h_term", "Geben Sie den vom Arzt oder der Hebamme bescheinigten mutmaßlichen "
                   "Geburtstermin ein, bei einer Frühgeburt auch deren Datum."},
    {":tx_h_mehrl", "Bei Mehrlingsgeburten verlängert sich die Schutzfrist nach der Geburt."},
    {":tx_h_ez", "Während einer Elternzeit ohne Teilzeitbeschäftigung entfällt der Zuschuss."},
    {":tx_h_endez", "Der letzte Tag der Elternzeit."},
    {":tx_h_tzb", "Eine zulässige Teilzeitbeschäftigung während der Elternzeit lässt die "
                  "Schutzfrist unverändert."},
    {":tx_h_lene", "Die Bezüge der drei letzten abgerechneten Kalendermonate vor Beginn der "
                   "Schutzfrist; Ausfalltage sind Tage ohne Arbeitsentgelt."},
    {":tx_h_tsp", "Bei einer späteren Geburt verlängert sich die Schutzfrist vor der Geburt."},
    {":tx_h_tfr", "Bei einer früheren Geburt verkürzt sich die Schutzfrist vor der Geburt."},
    {":tx_h_fgeb", "Nach einer Frühgeburt verlängert sich die Schutzfrist nach der Geburt."},
    {":tx_h_korr_term", "Das Datum, an dem die Geburt tatsächlich eingetreten ist."},
};

// Text without CR and LF.
std::string msPageText(const tevqKesaLineEdit *le) { return le->valLatin1(); }

}  // namespace

// --- shared ------------------------------------------------------------------------

tevqKesaPersMsWizardPage::tevqKesaPersMsWizardPage(tevqKesaPersMsWizard *wizard,
                                                   const char *name)
    : tevqKesaDialog(wizard, wizard->kesaIf(), name), wizard_(wizard) {
  resize(400, 300);
  initOnlineHelp("ms_wizard", nullptr, false);
}

QLabel *tevqKesaPersMsWizardPage::label(const char *text, int x, int y, int w, int h) {
  auto *l = new QLabel(tevq_l1(text), this);
  l->setGeometry(x, y, w, h);
  l->setWordWrap(true);
  return l;
}

// The name serves both as object name and as help key, so renaming a button also changes which
// help text it asks for.
tevqKesaRadioButton *tevqKesaPersMsWizardPage::radio(const char *text, const char *name, int x,
                                                     int y) {
  auto *rb = new tevqKesaRadioButton(text, this);
  rb->setObjectName(tevq_l1(name));
  rb->setGeometry(x, y, 300, 15);
  rb->setHelp(name);
  return rb;
}

// The box sits at the fixed height 160, so a page has to place its fields above that; the lowest
// ones here end at 140.
tevqKesaTextEdit *tevqKesaPersMsWizardPage::hint(const char *name, int h) {
  auto *tx = new tevqKesaTextEdit(this);
  tx->setObjectName(tevq_l1(name));
  tx->setGeometry(10, 160, 360, h);
  tx->setReadOnly(true);
  tx->setLineWrapMode(QTextEdit::WidgetWidth);
  tx->setFrameStyle(QFrame::NoFrame);
  QPalette pal = tx->palette();
  pal.setColor(QPalette::Base, QColor(Qt::lightGray));
  tx->setPalette(pal);
  tx->setHelp(name);
  std::string text = tevqKesaHelpTooltip(tx, name);
  // A lookup that returns nothing or merely echoes the name counts as "no help text", and the
  // built-in table is searched instead.
  if (text.empty() || text == name) {
    text.clear();
    for (const auto &h : kMsPageHints)
      if (strcmp(h.name, name) == 0) text = h.text;
  }
  tx->setPlainText(tevq_l1(text));
  return tx;
}

tevqKesaLineEdit *tevqKesaPersMsWizardPage::dateEdit(const char *name, int x, int y) {
  auto *le = new tevqKesaLineEdit(this, name, tevQLineEdit::Date);
  le->setObjectName(tevq_l1(name));
  le->setGeometry(x, y, 100, 20);
  le->setMaxLength(10);
  le->setDateFormat("%d.%m.%Y");
  le->setValidChars("0123456789.");
  // Must stay the same formula as in dateOf(), or the field and the stored answer could read a
  // two-digit year differently. For the period year 2024 the pivot is (2024 - 80) % 100 = 44.
  if (kesa) le->setYearPivot((kesa->currentYear() - 80) % 100);
  le->setHelp(name);
  return le;
}

// Tries the four-digit year first and then expands a two-digit one, running the result through the
// same parser. An unusable text gives an empty string, which the callers take as "not filled".
std::string tevqKesaPersMsWizardPage::dateOf(const tevqKesaLineEdit *le) const {
  std::string text = msPageText(le);
  tevq_kesa_ms_date d;
  // Six characters is the shortest date accepted, as in "1.2.24". That one fails here because the
  // parser wants four year digits, and falls through to the two-digit branch.
  if (text.size() >= 6 && tevq_kesa_ms_parse_date(text.c_str(), &d))
    return tevq_kesa_ms_fmt_date(d);
  // "d.m.yy": years below the pivot are 20yy, the others 19yy.
  const size_t dot = text.rfind('.');
  // Exactly two characters must follow the last dot: in "1.2.24" the dot is at 3 and 6 - 3 is 3. A
  // half-typed "1.2.202" gives 4 and is rejected.
  if (text.size() < 6 || dot == std::string::npos || text.size() - dot != 3) return {};
  const std::string yy = text.substr(dot + 1);
  if (yy[0] < '0' || yy[0] > '9' || yy[1] < '0' || yy[1] > '9') return {};
  const int y = (yy[0] - '0') * 10 + (yy[1] - '0');
  const int pivot = kesa ? (kesa->currentYear() - 80) % 100 : 70;
  // With the pivot 44, "1.2.24" becomes "1.2.2024" and "1.2.50" becomes "1.2.1950".
  const std::string full =
      text.substr(0, dot + 1) + std::to_string(y < pivot ? 2000 + y : 1900 + y);
  // The expanded text is parsed again to weed out impossible days: "31.2.24" becomes "31.2.2024"
  // and yields an empty string.
  if (!tevq_kesa_ms_parse_date(full.c_str(), &d)) return {};
  return tevq_kesa_ms_fmt_date(d);
}

// --- yes/no --------------------------------------------------------------------------

tevqKesaPersMsWizardYesNo::tevqKesaPersMsWizardYesNo(tevqKesaPersMsWizard *wizard,
                                                     const char *name, const Texts &texts,
                                                     int pers_ms_data::*field)
    : tevqKesaPersMsWizardPage(wizard, name), field_(field) {
  // The pages that mention the planned date pass an empty question and fill this label afterwards
  // through question().
  question_ = label(texts.question, 10, 10, 360, 20);
  question_->setTextFormat(Qt::AutoText);
  // Only makes the two buttons exclusive and numbers them (1 yes, 2 no).
  bg_ = new tevQButtonGroup("", this);
  bg_->hide();
  tevqKesaRadioButton *yes = radio(texts.yes, texts.yesName, 10, 35);
  tevqKesaRadioButton *no = radio(texts.no, texts.noName, 10, 60);
  bg_->insert(yes, 1);
  bg_->insert(no, 2);
  // This preselection is made before the signal is connected, so the constructor itself writes
  // nothing to the answer record; rb_clicked() does that on a click.
  no->setChecked(true);
  hint(texts.hintName);
  connect(bg_, &tevQButtonGroup::clicked, this, &tevqKesaPersMsWizardYesNo::rb_clicked);
}

// The member pointer selects which field of the record this page owns. Id 1 stores 1, and whatever
// else arrives counts as "no" and stores 2.
void tevqKesaPersMsWizardYesNo::rb_clicked(int id) { wizard_->data()->*field_ = id == 1 ? 1 : 2; }

tevqKesaPersMsWizardMehrl::tevqKesaPersMsWizardMehrl(tevqKesaPersMsWizard *wizard)
    : tevqKesaPersMsWizardYesNo(
          wizard, "ms_wizard_mehrl",
          {"<qt>Ist es eine Mehrlingsbgeburt?</qt>", "Ja, es ist eine Mehrlingsgeburt",
           ":rb_kz_mehrl_yes", "Nein, es ist ein Einzelkind", ":rb_kz_mehrl_no", ":tx_h_mehrl"},
          &pers_ms_data::kz_mehrl) {}

tevqKesaPersMsWizardEz::tevqKesaPersMsWizardEz(tevqKesaPersMsWizard *wizard)
    : tevqKesaPersMsWizardYesNo(
          wizard, "ms_wizard_ez",
          {"<qt>Befindet sich die Mitarbeiterin in Elternzeit?</qt>", "Ja, es liegt Elternzeit vor",
           ":rb_ez_yes", "Nein.", ":rb_ez_no", ":tx_h_ez"},
          &pers_ms_data::kz_ez) {}

tevqKesaPersMsWizardTzb::tevqKesaPersMsWizardTzb(tevqKesaPersMsWizard *wizard)
    : tevqKesaPersMsWizardYesNo(
          wizard, "ms_wizard_tzb",
          {"<qt>Hat die Mitarbeiterin eine zulässige Teilzeitbeschäftigung?</qt>",
           "Ja, sie ist teilzeitbeschäftigt", ":rb_tzb_yes", "Nein.", ":rb_tzb_no", ":tx_h_tzb"},
          &pers_ms_data::kz_tzb) {}

namespace {

// The question of the correction pages with the stored planned date (plain text).
void msPagePlannedQuestion(QLabel *question, const char *format, const char *term) {
  // snprintf() cuts off an overlong stored date instead of overrunning the buffer, and a null date
  // shows as empty parentheses.
  char text[128];
  snprintf(text, sizeof text, format, term ? term : "");
  question->setTextFormat(Qt::PlainText);
  question->setText(tevq_l1(text));
}

}  // namespace

tevqKesaPersMsWizardTermsp::tevqKesaPersMsWizardTermsp(tevqKesaPersMsWizard *wizard)
    : tevqKesaPersMsWizardYesNo(wizard, "ms_wizard_termsp",
                                {"", "Ja, sie ist später eingetreten.", ":rb_tsp_yes", "Nein.",
                                 ":rb_tsp_no", ":tx_h_tsp"},
                                &pers_ms_data::kz_tsp) {
  // The date is read once, while the page is built. The record must therefore hold the term before
  // this constructor runs; a later change does not reach the label.
  msPagePlannedQuestion(question(), "Trat die Geburt nach dem geplanten Termin (%s) ein?",
                        wizard->data()->term);
}

tevqKesaPersMsWizardTermfr::tevqKesaPersMsWizardTermfr(tevqKesaPersMsWizard *wizard)
    : tevqKesaPersMsWizardYesNo(wizard, "ms_wizard_termfr",
                                {"", "Ja, sie ist früher eingetreten.", ":rb_tfr_yes", "Nein.",
                                 ":rb_tfr_no", ":tx_h_tfr"},
                                &pers_ms_data::kz_tfr) {
  msPagePlannedQuestion(question(), "Trat die Geburt vor dem geplanten Termin (%s) ein?",
                        wizard->data()->term);
}

tevqKesaPersMsWizardFgeb::tevqKesaPersMsWizardFgeb(tevqKesaPersMsWizard *wizard)
    : tevqKesaPersMsWizardYesNo(
          wizard, "ms_wizard_fgeb",
          {"<qt>Handelte es sich um eine Frühgeburt?</qt>", "Ja, es ist eine Frühgeburt.",
           ":rb_kz_fgeb_yes", "Nein.", ":rb_kz_fgeb_no", ":tx_h_fgeb"},
          &pers_ms_data::kz_fgeb) {}

// --- expected date -------------------------------------------------------------------------

tevqKesaPersMsWizardTerm::tevqKesaPersMsWizardTerm(tevqKesaPersMsWizard *wizard)
    : tevqKesaPersMsWizardPage(wizard, "ms_wizard_term") {
  label("<qt>Wählen Sie bitte zwischen normalem Verlauf und Frühgeburt:</qt>", 10, 10, 360, 20);
  bg_ = new tevQButtonGroup("", this);
  bg_->hide();
  rbNorm_ = radio("es ist eine normal verlaufende Schwangerschaft", ":rb_term_norm", 10, 35);
  tevqKesaRadioButton *rbFgeb = radio("es ist eine Frühgeburt eingetreten", ":rb_term_fgeb", 10, 60);
  bg_->insert(rbNorm_, 1);
  bg_->insert(rbFgeb, 2);
  rbNorm_->setChecked(true);
  label("mutmaßlicher Geburtstermin:", 10, 90, 120, 20);
  leTerm_ = dateEdit(":le_term", 140, 90);
  lbFgeb_ = label("Termin der Frühgeburt:", 10, 120, 120, 20);
  leFgeb_ = dateEdit(":le_fgeb", 140, 120);
  // Hidden to match the preselected normal course; rb_term_clicked() shows label and field
  // together when the other choice is made.
  lbFgeb_->hide();
  leFgeb_->hide();
  hint(":tx_h_term");
  connect(leTerm_, &QLineEdit::textChanged, this, &tevqKesaPersMsWizardTerm::field_changed);
  connect(leFgeb_, &QLineEdit::textChanged, this, &tevqKesaPersMsWizardTerm::field_changed);
  connect(bg_, &tevQButtonGroup::clicked, this, &tevqKesaPersMsWizardTerm::rb_term_clicked);
}

// Stores an empty text if the date is incomplete. checkInput() avoids that by calling this after
// it has tested the field.
void tevqKesaPersMsWizardTerm::on_term() {
  wizard_->setText(&wizard_->data()->term, dateOf(leTerm_).c_str());
}

void tevqKesaPersMsWizardTerm::on_fgeb() {
  wizard_->setText(&wizard_->data()->fgeb, dateOf(leFgeb_).c_str());
}

void tevqKesaPersMsWizardTerm::field_changed(const QString &) { checkInput(); }

// Both choices need the expected date, hence the focus on that field. The input is checked again
// because the choice changes which fields are required: a valid term alone enables the next step
// for the normal course but not for a premature birth.
void tevqKesaPersMsWizardTerm::rb_term_clicked(int id) {
  lbFgeb_->setVisible(id != 1);
  leFgeb_->setVisible(id != 1);
  leTerm_->setFocus();
  checkInput();
}

// The flag kz_fgeb follows the radio button on each call, while the dates are stored only when the
// required ones are valid. With incomplete input the record keeps its earlier dates and the next
// button is off. Switching back to the normal course does not clear fgeb, so the flag has to be
// read along with it.
void tevqKesaPersMsWizardTerm::checkInput() {
  bool filled;
  if (rbNorm_->isChecked()) {
    wizard_->data()->kz_fgeb = 2;
    filled = !dateOf(leTerm_).empty();
    if (filled) on_term();
  } else {
    wizard_->data()->kz_fgeb = 1;
    filled = !dateOf(leTerm_).empty() && !dateOf(leFgeb_).empty();
    if (filled) {
      on_term();
      on_fgeb();
    }
  }
  wizard_->setNextEnabled(this, filled);
}

// --- one date --------------------------------------------------------------------------------

tevqKesaPersMsWizardDatePage::tevqKesaPersMsWizardDatePage(
    tevqKesaPersMsWizard *wizard, const char *name, const char *question, const char *caption,
    const char *field, const char *hintName, char *pers_ms_data::*answer)
    : tevqKesaPersMsWizardPage(wizard, name), answer_(answer) {
  // The caller's member pointer decides where the date goes, so a further single-date page needs
  // no storing code of its own.
  label(question, 10, 10, 360, 20);
  label(caption, 10, 35, 100, 20);
  le_ = dateEdit(field, 120, 35);
  hint(hintName);
  connect(le_, &QLineEdit::textChanged, this, &tevqKesaPersMsWizardDatePage::field_changed);
}

void tevqKesaPersMsWizardDatePage::store() {
  // setText() gets the address of the record's char pointer, not the pointer itself, so that it
  // can replace the text.
  wizard_->setText(&(wizard_->data()->*answer_), dateOf(le_).c_str());
}

void tevqKesaPersMsWizardDatePage::field_changed(const QString &) { checkInput(); }

// Runs on each keystroke, so intermediate dates get stored too. Typing "1.4.2024" for a period in
// 2024 passes "1.4.20", which is stored as "01.04.2020"; "1.4.202" then disables the next button
// but leaves that value in place, and the full text finally stores "01.04.2024".
void tevqKesaPersMsWizardDatePage::checkInput() {
  const bool filled = !dateOf(le_).empty();
  if (filled) store();
  wizard_->setNextEnabled(this, filled);
}

tevqKesaPersMsWizardEndez::tevqKesaPersMsWizardEndez(tevqKesaPersMsWizard *wizard)
    : tevqKesaPersMsWizardDatePage(wizard, "ms_wizard_endez",
                                   "<qt>Geben Sie bitte den Endtermin der Elternzeit ein:</qt>",
                                   "letzter Tag Elternzeit:", ":le_endez", ":tx_h_endez",
                                   &pers_ms_data::endez) {}

// Unlike checkInput(), this stores without testing first, so an incomplete date overwrites the
// answer with empty text.
void tevqKesaPersMsWizardEndez::on_endez() { store(); }

tevqKesaPersMsWizardKorr_term::tevqKesaPersMsWizardKorr_term(tevqKesaPersMsWizard *wizard)
    : tevqKesaPersMsWizardDatePage(wizard, "ms_wizard_korr_term",
                                   "<qt>Bitte geben Sie den tatsächlichen Geburtstermin ein:</qt>",
                                   "Datum:", ":le_korr_term", ":tx_h_korr_term",
                                   &pers_ms_data::korr_term) {}

void tevqKesaPersMsWizardKorr_term::on_korr_term() { store(); }

// --- last pay ----------------------------------------------------------------------------------

tevqKesaPersMsWizardLene::tevqKesaPersMsWizardLene(tevqKesaPersMsWizard *wizard)
    : tevqKesaPersMsWizardPage(wizard, "ms_wizard_lene") {
  label("<qt>Geben Sie bitte die 3 letzten Brutto-/Nettobezüge und Ausfalltage ein:</qt>", 10, 10,
        360, 20);
  label("Brutto", 100, 30, 80, 20);
  label("Netto", 180, 30, 80, 20);
  label("Ausfalltage", 250, 30, 80, 20);
  // Read once for the page and applied to the six amount fields; the day counts are whole numbers
  // and do without it.
  const bool autoDec = kePersAutoDec(kesa);
  const char *const months[3] = {"1. Monat:", "2. Monat:", "3. Monat:"};
  for (int i = 0; i < 3; ++i) {
    const int y = 50 + 30 * i;
    label(months[i], 10, y, i == 2 ? 100 : 60, 20);
    char name[16];
    // Each row of the table describes one column, and slot points at the member that receives the
    // new field. For the second month the names become ":le_b2", ":le_n2" and ":le_a2".
    const struct {
      const char *prefix;
      int x;
      tevqKesaLineEdit **slot;
    } fields[] = {{":le_b", 90, &b_[i]}, {":le_n", 170, &n_[i]}, {":le_a", 250, &a_[i]}};
    for (const auto &f : fields) {
      snprintf(name, sizeof name, "%s%d", f.prefix, i + 1);
      // The column position doubles as the mark of the days column, so moving that column means
      // changing 250 here and in the table together.
      const bool days = f.x == 250;
      auto *le = new tevqKesaLineEdit(this, name, days ? tevQLineEdit::UInt : tevQLineEdit::Amount);
      le->setObjectName(tevq_l1(name));
      le->setGeometry(f.x, y, 60, 20);
      le->setMaxLength(days ? 2 : 10);
      le->setBlankIfZero(true);
      le->setAlignment(Qt::AlignRight);
      if (!days) le->setAutoDec(autoDec);
      le->setHelp(name);
      *f.slot = le;
    }
  }
  hint(":tx_h_lene", 120);
  // Connected after all nine fields exist: checkInput() reads the six amount fields, and a signal
  // during the loop above would meet pointers not yet set.
  for (int i = 0; i < 3; ++i) {
    connect(b_[i], &QLineEdit::textChanged, this, &tevqKesaPersMsWizardLene::field_changed);
    connect(n_[i], &QLineEdit::textChanged, this, &tevqKesaPersMsWizardLene::field_changed);
  }
  // Days off are optional. They go straight to the record and never influence the next button, so
  // a month without absences can stay blank.
  connect(a_[0], &QLineEdit::textChanged, this, &tevqKesaPersMsWizardLene::on_a1);
  connect(a_[1], &QLineEdit::textChanged, this, &tevqKesaPersMsWizardLene::on_a2);
  connect(a_[2], &QLineEdit::textChanged, this, &tevqKesaPersMsWizardLene::on_a3);
}

// Copies the text as typed, without checking or converting the number.
void tevqKesaPersMsWizardLene::store(char **field, const tevqKesaLineEdit *le) {
  wizard_->setText(field, msPageText(le).c_str());
}

// These six slots are not connected in the constructor; checkInput() calls them together once the
// amounts are complete.
void tevqKesaPersMsWizardLene::on_br1() { store(&wizard_->data()->br1, b_[0]); }
void tevqKesaPersMsWizardLene::on_br2() { store(&wizard_->data()->br2, b_[1]); }
void tevqKesaPersMsWizardLene::on_br3() { store(&wizard_->data()->br3, b_[2]); }
void tevqKesaPersMsWizardLene::on_ne1() { store(&wizard_->data()->ne1, n_[0]); }
void tevqKesaPersMsWizardLene::on_ne2() { store(&wizard_->data()->ne2, n_[1]); }
void tevqKesaPersMsWizardLene::on_ne3() { store(&wizard_->data()->ne3, n_[2]); }
void tevqKesaPersMsWizardLene::on_a1(const QString &) { store(&wizard_->data()->a1, a_[0]); }
void tevqKesaPersMsWizardLene::on_a2(const QString &) { store(&wizard_->data()->a2, a_[1]); }
void tevqKesaPersMsWizardLene::on_a3(const QString &) { store(&wizard_->data()->a3, a_[2]); }

void tevqKesaPersMsWizardLene::field_changed(const QString &) { checkInput(); }

// Tests that the six amounts have text, not what they are worth. If one is emptied later, the next
// button goes off while the record keeps the previous six values.
void tevqKesaPersMsWizardLene::checkInput() {
  bool filled = true;
  for (int i = 0; i < 3; ++i)
    filled = filled && !msPageText(b_[i]).empty() && !msPageText(n_[i]).empty();
  if (filled) {
    on_br1();
    on_br2();
    on_br3();
    on_ne1();
    on_ne2();
    on_ne3();
  }
  wizard_->setNextEnabled(this, filled);
}
