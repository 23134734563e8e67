/*
 * Builds the editor for one company wage type and turns its input into a record. A caller presets
 * a new number with setLa or opens an existing record with setRecord, and after acceptance calls
 * syncWidgets2XML for the result. Number and name live only in the two fields until then, so the
 * record given to setRecord is not touched by the editing itself. The default wage type found for
 * the number supplies first the suggested name and later the attributes.
 */
#include "tevqKesaLa.h"

#include <cstdlib>
#include <string>

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "firma_files.h"
#include "globals.h"
#include "globals_company.h"
#include "laAttrHtmlFirmaLa.h"
#include "ke_ref_lookup.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_text_value.h"
#include "tevqFormGrid.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevq_err.h"
#include "tevq_text.h"
#include "tevq_validate_err.h"

namespace {

// Null when there is no kesa or no default for the number, so a non-null result also proves that
// kesa is set.
const l_xml2_el_firma_la_def *tevqKesaLaDefault(tevqKesaIf *kesa, int la) {
  return kesa ? kesa->lookupDefLa(la, -1) : nullptr;
}

}  // namespace

tevqKesaLa::tevqKesaLa(tevqKesaIf *kesa, xml2_list *laList, int, QWidget *parent)
    : tevqKesaFirmaEntryEditor(parent, kesa, "firma_la_new"), laList_(laList) {
  setWindowTitle(QStringLiteral("Firma - Lohnart (Neu)"));
  auto *outer = new QVBoxLayout(this);
  auto *grid = new QGridLayout();
  grid->addWidget(new QLabel(QStringLiteral("Lohnart:"), this), 0, 0);
  leLa_ = new tevqKesaLineEdit(this, ":le_la", tevQLineEdit::UInt);
  leLa_->setMaxLength(3);
  leLa_->setRange(1, 999);
  leLa_->setPadChar('0');
  leLa_->setPadLeft();
  // Three digits: the field keeps their width.
  tevqFormGrid::keepShort(leLa_, QStringLiteral("000"));
  grid->addWidget(leLa_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Bezeichnung:"), this), 1, 0);
  leName_ = new tevqKesaLineEdit(this, ":le_name", tevQLineEdit::Text);
  leName_->setMaxLength(30);
  grid->addWidget(leName_, 1, 1);
  outer->addLayout(grid);
  lbAttr_ = new QLabel(this);
  lbAttr_->setObjectName(QStringLiteral(":lb_attr"));
  lbAttr_->setTextFormat(Qt::RichText);
  lbAttr_->setWordWrap(true);
  lbAttr_->hide();
  outer->addWidget(lbAttr_);
  addEntryButtons(outer);
  connect(leLa_, qOverload<>(&tevQLineEdit::leaveChanged), this, &tevqKesaLa::on_le_la);
  ok_ = true;
}

// Null or empty text leaves the field as it is. The number is padded to three digits, so "7" is
// shown as "007", and the name is looked up at once without waiting for leaveChanged.
void tevqKesaLa::setLa(const char *la) {
  if (!la || !*la) return;
  char buf[8];
  snprintf(buf, sizeof buf, "%03d", atoi(la));
  leLa_->setVal(buf);
  on_le_la();
}

void tevqKesaLa::setRecord(const l_xml2_el_firma_la *la) {
  if (!la) return;
  edit_ = true;
  setWindowTitle(QStringLiteral("Firma - Lohnart (Ändern)"));
  leLa_->setVal(la->la ? la->la : "");
  // The employees' records name the wage type by its number.
  leLa_->setReadOnly(true);
  leName_->setVal(la->name ? la->name : "");
  // The atz module decides part of the text passed on to the label; without kesa it counts as not
  // active.
  const std::string html = laAttrHtmlFirmaLa(kesa, la, kesa && kesa->isModuleActivate("atz"));
  lbAttr_->setText(QString::fromLatin1(html.c_str()));
  lbAttr_->setVisible(!html.empty());
  leName_->setFocus();
}

void tevqKesaLa::on_le_la() {
  // A name already in the field is kept, so the default never replaces what the user typed.
  if (!leName_->val().isEmpty()) return;
  if (const l_xml2_el_firma_la_def *d = tevqKesaLaDefault(kesa, atoi(leLa_->valLatin1().c_str())))
    leName_->setVal(d->name ? d->name : "");
}

bool tevqKesaLa::numberRefused() {
  const int nr = atoi(leLa_->valLatin1().c_str());
  // atoi gives 0 for an empty field, so no input and "000" are refused alike.
  if (nr <= 0) {
    tevq_validate_err(leLa_, "Lohnart muss angegeben werden!");
    return true;
  }
  // Numbers are compared as integers, so a stored "7" blocks an entered "007"; records without a
  // number are passed over.
  if (entryTaken(laList_, [nr](const void *rec) {
        auto *e = static_cast<const l_xml2_el_firma_la *>(rec);
        return e->la && atoi(e->la) == nr;
      })) {
    tevq_validate_err(leLa_, "Lohnart %03d ist bereits angelegt!", nr);
    return true;
  }
  return false;
}

l_xml2_el_firma_la *tevqKesaLa::syncWidgets2XML(l_xml2_el_firma_la *la) {
  // For an existing record just the name is replaced; its number, attributes and default value
  // stay as they are.
  if (la) {
    ke_xml_set_text(&la->name, leName_->valLatin1().c_str());
    return la;
  }
  char nr[8];
  snprintf(nr, sizeof nr, "%03d", atoi(leLa_->valLatin1().c_str()));
  l_xml2_el_firma_la *out = nullptr;
  // A default implies a valid kesa, which is why the branch uses it without a test of its own.
  if (const l_xml2_el_firma_la_def *d = tevqKesaLaDefault(kesa, atoi(nr))) {
    const Globals *g = kesa->globals();
    out = firmaNewDefaultLa(g ? defLaForYear(g->def_la, kesa->currentYear()) : nullptr, d);
    ke_xml_set_text(&out->attr_val, d->attr_val);
    ke_xml_set_text(&out->base_la, d->base_la);
    ke_xml_set_text(&out->default_val, d->default_val);
    ke_xml_set_text(&out->elena_key, d->elena_key);
  } else {
    out = static_cast<l_xml2_el_firma_la *>(l_xml2_el_firma_la_new(nullptr, nullptr));
    ke_xml_set_text(&out->attr_val, "0");
    ke_xml_set_text(&out->fl_inaktiv, "off");
  }
  // Set last and for both branches, so the entered number and name win over those the default
  // brought along.
  ke_xml_set_text(&out->la, nr);
  ke_xml_set_text(&out->name, leName_->valLatin1().c_str());
  return out;
}
