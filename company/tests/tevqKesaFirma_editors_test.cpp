// The company window on the editors it shares with the employee pages: new
// and changed wage types, cost centres, health insurers, pension
// institutions and person groups land in the company file at once (one
// save, a failed save leaves the file and the page as they were), the wage
// type's properties, the pay-slip texts page and the wizard-list button.

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QPushButton>

#include <filesystem>
#include <string>

#include "company_fixture.h"
#include "ke_k_nav.h"
#include "ke_la_attr_bits.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_bg.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_text_value.h"
#include "tevQListViewItem.h"
#include "tevQTextEdit.h"
#include "tev_xml2_desc.h"
#include "tevqKesaFirma.h"
#include "tevqKesaFirmaExtra.h"
#include "tevqKesaFirmaListEntry.h"
#include "tevqKesaFirmaListPage.h"
#include "tevqKesaFirmaPage.h"
#include "tevqKesaFirmaText.h"
#include "tevqKesaKkBgBvNew.h"
#include "tevqKesaKost.h"
#include "tevqKesaLa.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPsgrpOpener.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaTextEdit.h"

namespace fs = std::filesystem;

namespace {

// Stands in for the person-group dialog the program installs: adds or
// renames a group in the main window's record and saves it through the
// main window.
class EditorsTestOpener : public tevqKesaPsgrpOpener {
 public:
  int result = 0;
  std::string seenNr;
  std::string firmaAtOpen;  // the company name stored when the dialog opened
  int openNew(QWidget *, tevqKesaIf *kesa, const char *proposedNr, tev_el_estack *) override {
    seenNr = proposedNr ? proposedNr : "";
    firmaAtOpen = kesa->currentFirma()->firma;
    if (result == 2) return 2;
    auto *g = static_cast<l_xml2_el_psgrp *>(l_xml2_el_psgrp_new(nullptr, nullptr));
    ke_xml_set_text(&g->nr, proposedNr);
    ke_xml_set_text(&g->name, "Verwaltung");
    tev_xml2_el_list_append(&kesa->currentFirma()->psgrp_list, g);
    kesa->saveFirmaXML(0);
    return result;
  }
  int openEdit(QWidget *, tevqKesaIf *kesa, l_xml2_el_psgrp *group, tev_el_estack *) override {
    ke_xml_set_text(&group->name, "Produktion");
    kesa->saveFirmaXML(0);
    return result;
  }
};

class FirmaEditors : public KeCompanyTest {
 protected:
  ~FirmaEditors() override { tevqKesaPsgrpOpener::install(nullptr); }
  template <typename T>
  static T *entryOf(const l_xml2_el_firma *f, xml2_list *l, const char *key, char *T::*field) {
    for (; l; l = l->next) {
      auto *e = static_cast<T *>(l->v);
      if (e && e->*field && std::string(e->*field) == key) return e;
    }
    return nullptr;
  }
  static std::string text(const char *s) { return s ? s : "(none)"; }
};

TEST_F(FirmaEditors, WageTypeCreatedAndEditedLandsInTheFile) {
  tevqKesaFirma w(nullptr, &kesa);
  tevqKesaFirmaListPage *la = w.listPage("LA_LIST:LA");
  ASSERT_NE(la, nullptr);
  // The properties of the current wage type ("100" reduces its fixed amount).
  ASSERT_NE(la->attrLabel(), nullptr);
  chooseRow(w, la, "100");
  EXPECT_NE(la->attrLabel()->text().indexOf(QStringLiteral("Fixbetrag")), -1)
      << la->attrLabel()->text().toStdString();
  KeScriptedAnswers answers;
  answers.run([](QDialog *d) {
    auto *e = qobject_cast<tevqKesaLa *>(d);
    if (!e) return 0;
    // The next free number is proposed; a number in use is refused.
    EXPECT_EQ(e->numberField()->valLatin1(), "201");
    e->numberField()->setVal("100");
    e->nameField()->setVal("Prämie");
    clickShown(e, e->okButton());
    EXPECT_EQ(e->result(), 0);
    e->numberField()->setVal("201");
    clickShown(e, e->okButton());
    return e->result();
  });
  answers.answer(0);
  clickOnPage(w, la, la->newButton());
  ASSERT_EQ(answers.pending(), 0u);
  ke_xml_firma *d = stored();
  auto *made =
      entryOf<l_xml2_el_firma_la>(d->firma, d->firma->la_list, "201", &l_xml2_el_firma_la::la);
  ASSERT_NE(made, nullptr) << errorText();
  EXPECT_EQ(text(made->name), "Prämie");
  ke_xml_firma_free(d);

  // Edited: the number stays, the name changes, the rest of the entry stays.
  chooseRow(w, la, "100");
  answers.run([](QDialog *d) {
    auto *e = qobject_cast<tevqKesaLa *>(d);
    if (!e) return 0;
    EXPECT_TRUE(e->isEdit());
    EXPECT_TRUE(e->numberField()->isReadOnly());
    EXPECT_FALSE(e->attrLabel()->isHidden());
    e->nameField()->setVal("Grundgehalt");
    clickShown(e, e->okButton());
    return e->result();
  });
  clickOnPage(w, la, la->editButton());
  d = stored();
  auto *edited =
      entryOf<l_xml2_el_firma_la>(d->firma, d->firma->la_list, "100", &l_xml2_el_firma_la::la);
  ASSERT_NE(edited, nullptr);
  EXPECT_EQ(text(edited->name), "Grundgehalt");
  EXPECT_EQ(text(edited->fl_auto_fix), "on");
  EXPECT_EQ(text(edited->cr_mo), "3");
  ke_xml_firma_free(d);
  // One editor, two windows: the employee pages open the same class.
  bool changed = true;
  ASSERT_EQ(w.pendingChanges(&changed), 0);
  EXPECT_FALSE(changed);
}

TEST_F(FirmaEditors, CostCentreCreatedEditedAndAFailedSaveUndone) {
  tevqKesaFirma w(nullptr, &kesa);
  tevqKesaFirmaListPage *kost = w.listPage("KOST_LIST:KOST");
  ASSERT_NE(kost, nullptr);
  KeScriptedAnswers answers;
  answers.run([](QDialog *d) {
    auto *e = qobject_cast<tevqKesaKost *>(d);
    if (!e) return 0;
    EXPECT_EQ(e->numberField()->valLatin1(), "1");
    e->numberField()->setVal("K10");
    e->textField()->setVal("Lager");
    clickShown(e, e->okButton());
    return e->result();
  });
  clickOnPage(w, kost, kost->newButton());
  ke_xml_firma *d = stored();
  ASSERT_NE(entryOf<l_xml2_el_firma_kost>(d->firma, d->firma->kost_list, "K10",
                                          &l_xml2_el_firma_kost::kost),
            nullptr)
      << errorText();
  ke_xml_firma_free(d);

  chooseRow(w, kost, "K10");
  answers.run([](QDialog *d) {
    auto *e = qobject_cast<tevqKesaKost *>(d);
    if (!e) return 0;
    EXPECT_TRUE(e->isEdit());
    EXPECT_EQ(e->textField()->valLatin1(), "Lager");
    e->textField()->setVal("Versand");
    clickShown(e, e->okButton());
    return e->result();
  });
  clickOnPage(w, kost, kost->editButton());
  d = stored();
  auto *k = entryOf<l_xml2_el_firma_kost>(d->firma, d->firma->kost_list, "K10",
                                          &l_xml2_el_firma_kost::kost);
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(text(k->text), "Versand");
  ke_xml_firma_free(d);

  // The period folder is gone: the new cost centre goes again and the file
  // stays as it was.
  const std::string before = bytes(firmaPath());
  const std::string dir = kesa.spool()->dirName(kFkn, kYear, kMo);
  fs::rename(dir, dir + ".away");
  answers.run([](QDialog *d) {
    auto *e = qobject_cast<tevqKesaKost *>(d);
    if (!e) return 0;
    e->numberField()->setVal("K20");
    e->textField()->setVal("Büro");
    clickShown(e, e->okButton());
    return e->result();
  });
  clickOnPage(w, kost, kost->newButton());
  fs::rename(dir + ".away", dir);
  EXPECT_EQ(kost->findKey("K20"), nullptr);
  EXPECT_NE(errorText().find("save() fails"), std::string::npos) << errorText();
  EXPECT_EQ(bytes(firmaPath()), before);
  bool changed = true;
  ASSERT_EQ(w.pendingChanges(&changed), 0);
  EXPECT_FALSE(changed);
}

TEST_F(FirmaEditors, InsurersFromTheSharedFlowInTheirRanges) {
  tevqKesaFirma w(nullptr, &kesa);
  KeScriptedAnswers answers;
  tevqKesaFirmaListPage *bv = w.listPage("BV_LIST:BV");
  answers.run([](QDialog *d) {
    auto *e = qobject_cast<tevqKesaKkBgBvNew *>(d);
    if (!e) return 0;
    EXPECT_EQ(e->kind(), tevqKesaKkBgBvNew::BV);
    e->nameField()->setVal("Ärzteversorgung");
    e->townField()->setVal("Ulm");
    press(e, "Übernehmen");
    return e->result();
  });
  clickOnPage(w, bv, bv->newButton());
  ke_xml_firma *d = stored();
  auto *made =
      entryOf<l_xml2_el_firma_bv>(d->firma, d->firma->bv_list, "900", &l_xml2_el_firma_bv::nr);
  ASSERT_NE(made, nullptr) << errorText();
  ASSERT_NE(made->adr, nullptr);
  EXPECT_EQ(text(made->adr->name), "Ärzteversorgung");
  ke_xml_firma_free(d);

  // A health insurer edited from the company window lands in the file at once.
  tevqKesaFirmaListPage *kk = w.listPage("KK_LIST:KK");
  chooseRow(w, kk, "1");
  answers.run([](QDialog *d) {
    auto *e = qobject_cast<tevqKesaFirmaListEntry *>(d);
    if (!e) return 0;
    e->field("NAME")->setVal("AOK Neu");
    press(e, "Übernehmen");
    return e->result();
  });
  clickOnPage(w, kk, kk->editButton());
  d = stored();
  auto *kk1 =
      entryOf<l_xml2_el_firma_kk>(d->firma, d->firma->kk_list, "1", &l_xml2_el_firma_kk::nr);
  ASSERT_NE(kk1, nullptr);
  EXPECT_EQ(text(kk1->name), "AOK Neu");
  ke_xml_firma_free(d);
}

TEST_F(FirmaEditors, PersonGroupsGoThroughTheInstalledDialog) {
  EditorsTestOpener opener;
  tevqKesaPsgrpOpener::install(&opener);
  tevqKesaFirma w(nullptr, &kesa);
  auto *page = qobject_cast<tevqKesaFirmaExtra *>(w.listPage("PSGRP_LIST:PSGRP"));
  ASSERT_NE(page, nullptr);
  // A pending change of another page is saved before the dialog opens: the
  // dialog works on the record the pages show.
  w.fieldPage("firma_allg")->field("FIRMA")->setVal("Muster AG");
  const int groups = page->list()->topLevelItemCount();
  clickOnPage(w, page, page->newButton());
  // One above the highest group number.
  EXPECT_EQ(opener.seenNr, std::to_string(groups + 1));
  const std::string nr = opener.seenNr;
  EXPECT_EQ(opener.firmaAtOpen, "Muster AG");
  ASSERT_NE(page->findKey(nr.c_str()), nullptr);
  EXPECT_EQ(page->list()->topLevelItemCount(), groups + 1);
  EXPECT_EQ(kesa.firmaSaves.size(), 1u);
  // The window's next save keeps the group.
  ASSERT_EQ(w.save(true, nullptr), 0);
  ke_xml_firma *d = stored();
  auto *g =
      entryOf<l_xml2_el_psgrp>(d->firma, d->firma->psgrp_list, nr.c_str(), &l_xml2_el_psgrp::nr);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(text(g->name), "Verwaltung");
  ke_xml_firma_free(d);

  // Edited; a failed save puts the group back as it was and says so.
  chooseRow(w, page, nr.c_str());
  opener.result = 1;
  clickOnPage(w, page, page->editButton());
  EXPECT_NE(errorText().find("save() fails"), std::string::npos) << errorText();
  EXPECT_EQ(text(entryOf<l_xml2_el_psgrp>(kesa.currentFirma(), kesa.currentFirma()->psgrp_list,
                                          nr.c_str(), &l_xml2_el_psgrp::nr)
                     ->name),
            "Verwaltung");
  opener.result = 0;
  clickOnPage(w, page, page->editButton());
  EXPECT_EQ(page->list()->currentItem()->text(1), QStringLiteral("Produktion"));
}

TEST_F(FirmaEditors, AValueAnotherPageRefusesKeepsEntriesOutOfTheFile) {
  EditorsTestOpener opener;
  tevqKesaPsgrpOpener::install(&opener);
  tevqKesaFirma w(nullptr, &kesa);
  tevqKesaFirmaListPage *la = w.listPage("LA_LIST:LA");
  auto *groups = qobject_cast<tevqKesaFirmaExtra *>(w.listPage("PSGRP_LIST:PSGRP"));
  ASSERT_NE(la, nullptr);
  ASSERT_NE(groups, nullptr);
  // A pending change, and a page that refuses its input (as its OK would).
  w.fieldPage("firma_allg")->field("FIRMA")->setVal("Muster AG");
  int checks = 0;
  QObject::connect(&w, &tevQTabDialog::validate, &w, [&checks](bool *fail) {
    ++checks;
    *fail = true;
  });
  const std::string before = bytes(firmaPath());
  const size_t saves = kesa.firmaSaves.size();
  const int wageTypes = la->list()->topLevelItemCount();
  auto nameLa = [](const char *name) {
    return [name](QDialog *d) {
      auto *e = qobject_cast<tevqKesaLa *>(d);
      if (!e) return 0;
      e->nameField()->setVal(name);
      clickShown(e, e->okButton());
      return e->result();
    };
  };
  KeScriptedAnswers answers;
  answers.run(nameLa("Prämie"));
  clickOnPage(w, la, la->newButton());
  EXPECT_EQ(la->list()->topLevelItemCount(), wageTypes);
  EXPECT_EQ(la->findKey("201"), nullptr);

  chooseRow(w, la, "100");
  const QString shownName = la->list()->currentItem()->text(1);
  answers.run(nameLa("Grundgehalt"));
  clickOnPage(w, la, la->editButton());
  EXPECT_EQ(la->list()->currentItem()->text(1), shownName);

  clickOnPage(w, groups, groups->newButton());
  EXPECT_TRUE(opener.seenNr.empty());  // the dialog did not open
  EXPECT_EQ(answers.pending(), 0u);
  EXPECT_EQ(checks, 3);
  EXPECT_EQ(bytes(firmaPath()), before);
  EXPECT_EQ(kesa.firmaSaves.size(), saves);
  ke_xml_firma *d = stored();
  EXPECT_EQ(entryOf<l_xml2_el_firma_la>(d->firma, d->firma->la_list, "201",
                                        &l_xml2_el_firma_la::la),
            nullptr);
  ke_xml_firma_free(d);
}

TEST_F(FirmaEditors, PaySlipTextsPageAndWizardButton) {
  tevqKesaFirma w(nullptr, &kesa);
  ASSERT_NE(w.textPage(), nullptr);
  EXPECT_EQ(w.textPage()->stField()->toPlainText(), QStringLiteral("Monatlicher Text"));
  w.textPage()->stField()->setPlainText(QStringLiteral("Frohe Feiertage"));
  ASSERT_EQ(w.save(false, nullptr), 0) << errorText();
  ke_xml_firma *d = stored();
  EXPECT_EQ(text(d->firma->text_st), "Frohe Feiertage");
  EXPECT_EQ(text(d->firma->text_u), "Einmaliger Text");
  ke_xml_firma_free(d);
  // A check message on the monthly text leads to this page.
  tevqKesaKNav *path = href2KNav("FIRMA>TEXT_ST", nullptr);
  tevqKesaKNavElFree(tevqKesaKNavShift(path));
  w.fireKNavigateTo(path);
  EXPECT_EQ(path->taker, w.textPage());
  tevqKesaKNavFree(path);

  int opened = 0;
  tevqKesaFirma::setWizardListHook([&](QWidget *parent, tevqKesaIf *k) {
    EXPECT_EQ(parent, &w);
    EXPECT_EQ(k, &kesa);
    ++opened;
  });
  clickShown(&w, w.wizardButton());
  tevqKesaFirma::setWizardListHook(nullptr);
  EXPECT_EQ(opened, 1);
}

}  // namespace

// A wage type's attribute number reads with the properties it stands for,
// right below its field (before the base wage type), and follows what the
// clerk types into it; every named bit has its name.
TEST_F(FirmaEditors, WageTypeEntryNamesTheAttributesOfItsNumber) {
  const tev_xml2_el_desc *laRow = nullptr;
  for (const tev_xml2_el_desc *r = l_xml2_el_firma_desc; r->name; ++r)
    if (r->type == TEV_XML2_EL_LIST && std::string(r->name) == "LA_LIST:LA") laRow = r;
  ASSERT_NE(laRow, nullptr);
  auto *la = static_cast<l_xml2_el_firma_la *>(l_xml2_el_firma_la_new(nullptr, nullptr));
  ke_xml_set_text(&la->la, "1234");  // no default wage type of this number
  ke_xml_set_text(&la->attr_val, std::to_string(LA_ATTR_SONSTIGER_BEZUG).c_str());
  {
    tevqKesaFirmaListEntry d(nullptr, &kesa, laRow, la, [](const char *) { return false; });
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    ASSERT_NE(d.attrLabel(), nullptr);
    EXPECT_TRUE(d.attrLabel()->isVisible());
    EXPECT_TRUE(d.attrLabel()->text().contains(QStringLiteral("sonstiger Bezug")))
        << d.attrLabel()->text().toStdString();
    tevqKesaLineEdit *attr = d.field("ATTR_VAL");
    tevqKesaLineEdit *base = d.field("BASE_LA");
    ASSERT_TRUE(attr && base);
    auto top = [&d](const QWidget *w) { return w->mapTo(&d, QPoint()).y(); };
    EXPECT_GT(top(d.attrLabel()), top(attr) + attr->height() - 1);
    EXPECT_LT(top(d.attrLabel()) + d.attrLabel()->height(), top(base) + 1);
    attr->setFocus();
    attr->selectAll();
    QTest::keyClicks(attr, QString::number(LA_ATTR_NETTOABZUG));
    EXPECT_TRUE(d.attrLabel()->text().contains(QStringLiteral("Nettoabzug")))
        << d.attrLabel()->text().toStdString();
    EXPECT_FALSE(d.attrLabel()->text().contains(QStringLiteral("sonstiger Bezug")));
    const struct {
      uint64_t bits;
      const char *name;
    } named[] = {{0x2, "sozialversicherungspflichtig"},
                 {0x1000, "KUG Soll-Entgelt"},
                 {0x10000, "Mutterschaftsgeld"},
                 {0x0000040000000000ull, "Zuschuss zum KUG"},
                 {0x0000800000000000ull, "Versorgungsbezug"}};
    for (const auto &n : named) {
      attr->selectAll();
      QTest::keyClicks(attr, QString::number(n.bits));
      EXPECT_TRUE(d.attrLabel()->text().contains(QString::fromLatin1(n.name)))
          << n.name << ": " << d.attrLabel()->text().toStdString();
    }
  }
  l_xml2_el_firma_la_free(la);
}

// The accident insurer's entry shows what the clerk fills in, and no note of
// the file format: the flag the program keeps for others but does not use
// is not offered.
TEST_F(FirmaEditors, AccidentInsurerEntryShowsNoDevelopersNote) {
  const tev_xml2_el_desc *bgRow = nullptr;
  for (const tev_xml2_el_desc *r = l_xml2_el_firma_desc; r->name; ++r)
    if (r->type == TEV_XML2_EL_LIST && std::string(r->name) == "BG2_LIST:BG2") bgRow = r;
  ASSERT_NE(bgRow, nullptr);
  void *bg = l_xml2_el_firma_bg2_new(nullptr, nullptr);
  {
    tevqKesaFirmaListEntry d(nullptr, &kesa, bgRow, bg, [](const char *) { return false; });
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QStringList shown;
    for (QLabel *l : d.findChildren<QLabel *>())
      if (l->isVisible()) shown << l->text();
    for (QAbstractButton *b : d.findChildren<QAbstractButton *>())
      if (b->isVisible()) shown << b->text();
    EXPECT_TRUE(shown.contains(QStringLiteral("Mitgliedsnummer:"))) << shown.join(u'|').toStdString();
    for (const QString &t : shown) {
      EXPECT_FALSE(t.contains(QStringLiteral("MX-790"))) << t.toStdString();
      EXPECT_FALSE(t.contains(QStringLiteral("autofix"), Qt::CaseInsensitive)) << t.toStdString();
    }
  }
  l_xml2_el_firma_bg2_free(bg);
}

// What the editors of a company's wage types and cost centres say when the
// number or the name is missing.
TEST_F(FirmaEditors, MissingNumberOrNameIsSaidInTodaysSpelling) {
  const struct {
    const char *field;
    const char *said;
  } cases[] = {{"number", "Lohnart muss angegeben werden!"},
               {"name", "Bezeichnung muss angegeben werden!"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.field);
    KeScriptedAnswers answers;
    tevqKesaLa d(&kesa, kesa.currentFirma()->la_list, 0);
    ASSERT_TRUE(ke_show_window(&d));
    QTest::qWait(0);
    if (std::string(c.field) == "number") {
      ASSERT_TRUE(ke_type_into(d.numberField(), ""));
    } else {
      ASSERT_TRUE(ke_type_into(d.numberField(), "201"));
      ASSERT_TRUE(ke_type_into(d.nameField(), ""));
    }
    ASSERT_TRUE(ke_click_button(d.okButton()));
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_TRUE(answers.shown()[0].text.contains(QString::fromLatin1(c.said)))
        << answers.shown()[0].text.toStdString();
    EXPECT_FALSE(answers.shown()[0].text.contains(QStringLiteral(u"mu\u00df")));
  }
}
