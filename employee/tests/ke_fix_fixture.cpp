/*
 * Builds a company with wage types and cost centres, makes it the fake main window's current one
 * and prepares an employee record that holds little more than its number. This happens in the
 * constructor, so everything is ready before a derived SetUp runs; addLa2 then gives the employee
 * its wage types. The destructor frees both records.
 */
#include "ke_fix_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QPalette>
#include <QWidget>

#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "tev_xml2_desc.h"

KeFixPageTest::KeFixPageTest() {
  ke_gui_app();
  kesa.setCurrent(100, 2024, 6);
  firma = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
  ke_xml_set_text(&firma->fl_sepa, "on");
  addFirmaLa("007", "Sieben", "0");
  addFirmaLa("100", "Gehalt", "0");
  addFirmaLa("200", "Zulage", "0");
  addFirmaLa("300", "Weihnachtsgeld", "4");     // sonstiger Bezug
  addFirmaLa("400", "Jubiläumsgeld", "1024");   // Jubiläumsgeld
  addFirmaLa("500", "VWL", "8");                // Nettoabzug: bank wage type
  addFirmaLa("600", "Abfindung", "512");        // not fixed
  addFirmaLa("700", "Alt", "0");
  // addFirmaLa writes "off" into each entry, so 700 can be made inactive only after it has been
  // added.
  for (xml2_list *l = firma->la_list; l; l = l->next) {
    auto *fla = static_cast<l_xml2_el_firma_la *>(l->v);
    if (ke_xml_same_text(fla->la, "700")) ke_xml_set_text(&fla->fl_inaktiv, "on");
  }
  const char *kosts[][2] = {{"100", "Verwaltung"}, {"4711", "Lager"}};
  for (auto &k : kosts) {
    auto *pk = static_cast<l_xml2_el_firma_kost *>(l_xml2_el_firma_kost_new(nullptr, nullptr));
    ke_xml_set_text(&pk->kost, k[0]);
    ke_xml_set_text(&pk->text, k[1]);
    tev_xml2_el_list_append(&firma->kost_list, pk);
  }
  kesa.setCurrentFirma(firma);
  pu.pnr = 1;
  pu.type = 0;
  pu.p = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
  ke_xml_set_text(&pu.p->pnr, "1");
}

// The order matters: kesa outlives this body, so it lets go of the company before the record is
// freed.
KeFixPageTest::~KeFixPageTest() {
  kesa.setCurrentFirma(nullptr);
  l_xml2_el_firma_free(firma);
  l_xml2_el_personal_free(pu.p);
}

// Entries keep the order of the calls. Nothing looks for an existing la, so a second call with
// "100" gives a second entry.
void KeFixPageTest::addFirmaLa(const char *la, const char *name, const char *attr) {
  auto *fla = static_cast<l_xml2_el_firma_la *>(l_xml2_el_firma_la_new(nullptr, nullptr));
  ke_xml_set_text(&fla->la, la);
  ke_xml_set_text(&fla->name, name);
  ke_xml_set_text(&fla->attr_val, attr);
  ke_xml_set_text(&fla->fl_inaktiv, "off");
  tev_xml2_el_list_append(&firma->la_list, fla);
}

// The returned entry stays linked in the employee's la2_list: a test may change its fields but
// must not free it.
l_xml2_el_personal_la2 *KeFixPageTest::addLa2(const char *la, const char *seqnr,
                                              const char *betrag, const char *from,
                                              const char *to) {
  auto *e = static_cast<l_xml2_el_personal_la2 *>(l_xml2_el_personal_la2_new(nullptr, nullptr));
  ke_xml_set_text(&e->la, la);
  ke_xml_set_text(&e->seqnr, seqnr);
  ke_xml_set_text(&e->betrag, betrag);
  ke_xml_set_text(&e->valid_from, from);
  ke_xml_set_text(&e->valid_to, to);
  tev_xml2_el_list_append(&pu.p->la2_list, e);
  return e;
}

// Only a base colour of exactly (255, 0, 0) counts; an empty string means no such field. The
// colour is read from the Active group, so the answer does not depend on whether the window is
// active while a message box is in front of it.
std::string KeFixPageTest::redField() {
  // The field itself, not the inner widgets that inherit its palette.
  for (QWidget *w : QApplication::allWidgets())
    if (w->palette().color(QPalette::Active, QPalette::Base) == QColor(255, 0, 0) &&
        w->objectName().startsWith(QLatin1Char(':')))
      return w->objectName().toStdString();
  return std::string();
}

std::string KeFixPageTest::shownTexts() const {
  std::string all;
  for (const auto &s : answers.shown()) all += s.text.toLatin1().toStdString() + "\n";
  return all;
}
