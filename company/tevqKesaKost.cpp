/*
 * Builds the form for a cost centre's number and name and turns its input into a record. Whether
 * the constructor gets a record decides the mode: without one both fields are open, with one the
 * number is locked. numberRefused checks the number against the list, and syncWidgets2XML moves
 * the input into a new or the given record. Both trim the number the same way, so the number
 * checked is the number stored.
 */
#include "tevqKesaKost.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <string>

#include "ke_xml_firma_lists.h"
#include "ke_xml_text_value.h"
#include "tevqKesaLineEdit.h"
#include "tevq_err.h"
#include "tevq_validate_err.h"

namespace {

// The number as stored: without leading and trailing blanks.
std::string kostNumberTrimmed(const std::string &text) {
  // Only blanks are cut, no tabs. "  A12 " gives a = 2 and b = 4, so substr(2, 3) returns "A12"; a
  // text of blanks alone ends at the npos test as an empty number.
  const size_t a = text.find_first_not_of(' ');
  if (a == std::string::npos) return std::string();
  const size_t b = text.find_last_not_of(' ');
  return text.substr(a, b - a + 1);
}

}  // namespace

tevqKesaKost::tevqKesaKost(tevqKesaIf *kesa, xml2_list *kostList, l_xml2_el_firma_kost *kost,
                           QWidget *parent)
    : tevqKesaFirmaEntryEditor(parent, kesa, "firma_kost_new"), kostList_(kostList) {
  setWindowTitle(QStringLiteral("Firma - Kostenstelle (Neu)"));
  auto *outer = new QVBoxLayout(this);
  auto *grid = new QGridLayout();
  grid->addWidget(new QLabel(QStringLiteral("Kostenstelle:"), this), 0, 0);
  leKost_ = new tevqKesaLineEdit(this, ":le_kost", tevQLineEdit::Text);
  leKost_->setMaxLength(10);
  leKost_->setInvalidChars(" ");
  leKost_->setUpperCase(true);
  grid->addWidget(leKost_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Bezeichnung:"), this), 1, 0);
  leText_ = new tevqKesaLineEdit(this, ":le_text", tevQLineEdit::Text);
  leText_->setMaxLength(30);
  grid->addWidget(leText_, 1, 1);
  outer->addLayout(grid);
  addEntryButtons(outer);
  if (kost) {
    edit_ = true;
    setWindowTitle(QStringLiteral("Firma - Kostenstelle (Ändern)"));
    setKost(kost->kost ? kost->kost : "");
    // The employees' records name the cost centre by its number.
    leKost_->setReadOnly(true);
    leText_->setVal(kost->text ? kost->text : "");
    leText_->setFocus();
  }
  ok_ = true;
}

void tevqKesaKost::setKost(const char *kost) {
  if (!kost) return;
  leKost_->setVal(kostNumberTrimmed(kost).c_str());
}

bool tevqKesaKost::numberRefused() {
  const std::string nr = kostNumberTrimmed(leKost_->valLatin1());
  if (nr.empty()) {
    tevq_validate_err(leKost_, "Kostenstelle muß angegeben werden!");
    return true;
  }
  if (entryTaken(kostList_, [&nr](const void *rec) {
        // The stored number is trimmed as well, so an entry "12 " blocks a new "12". An entry
        // without a number never matches.
        auto *e = static_cast<const l_xml2_el_firma_kost *>(rec);
        return e->kost && kostNumberTrimmed(e->kost) == nr;
      })) {
    tevq_validate_err(leKost_, "Kostenstelle %s ist bereits angelegt!", nr.c_str());
    return true;
  }
  return false;
}

l_xml2_el_firma_kost *tevqKesaKost::syncWidgets2XML(l_xml2_el_firma_kost *kost) {
  // Only the name is written in this branch; the number field is not read.
  if (kost) {
    ke_xml_set_text(&kost->text, leText_->valLatin1().c_str());
    return kost;
  }
  auto *out = static_cast<l_xml2_el_firma_kost *>(l_xml2_el_firma_kost_new(nullptr, nullptr));
  ke_xml_set_text(&out->kost, kostNumberTrimmed(leKost_->valLatin1()).c_str());
  ke_xml_set_text(&out->text, leText_->valLatin1().c_str());
  return out;
}
