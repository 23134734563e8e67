// A company as an earlier version left it, without state, company number
// and address (which that version did not ask for): a clerk who only looks
// leaves the company window by every way without a word and without a
// write; a change is stored, and the clerk is told what is still missing;
// changes discarded are not asked for; a value the clerk empties is refused.

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <string>

#include "company_fixture.h"
#include "ke_xml_firma.h"
#include "tevqKesaFirmaPage.h"

namespace {

class FirmaEarlier : public KeCompanyTest {
 protected:
  FirmaEarlier() {
    company.writeEarlierForm();
    EXPECT_EQ(company.writePeriod(*kesa.spool(), kYear, kMo, st), 0) << st.text();
    loadFirma();
  }
  // The field of the "Firma" page, its tab opened.
  static QLineEdit *firmaField(tevqKesaFirma &w, const char *name) {
    openTab(w, w.fieldPage("firma_allg"));
    auto *le = w.fieldPage("firma_allg")->findChild<QLineEdit *>(QString::fromLatin1(name));
    EXPECT_NE(le, nullptr) << name;
    return le;
  }
};

const char16_t kMissingFive[] =
    u"Noch nicht angegeben: \u201eBundesland\u201c, \u201eBetriebsnummer (Arbeitsamt)\u201c, "
    u"\u201eStrasse\u201c, \u201ePostleitzahl\u201c und \u201eOrt\u201c.";

TEST_F(FirmaEarlier, LookedAtOnlyTheCompanyClosesByEveryWayWithoutAWord) {
  {
    ke_xml_firma *d = stored();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->firma->bula, nullptr) << "the fixture's earlier form";
    ASSERT_EQ(d->firma->btnr, nullptr);
    ASSERT_EQ(d->firma->adr, nullptr);
    ke_xml_firma_free(d);
  }
  const struct {
    const char *way;
    std::function<void(tevqKesaFirma &)> leave;
  } ways[] = {
      {"Schließen", [](tevqKesaFirma &w) { press(&w, "Schließen"); }},
      {"OK", [](tevqKesaFirma &w) { press(&w, "OK"); }},
      {"the window's close box", [](tevqKesaFirma &w) { w.close(); }},
      {"F12", [](tevqKesaFirma &w) { ASSERT_TRUE(ke_press_key(&w, Qt::Key_F12)); }},
  };
  const std::string before = bytes(firmaPath());
  for (const auto &way : ways) {
    SCOPED_TRACE(way.way);
    KeScriptedAnswers answers;
    tevqKesaFirma w(nullptr, &kesa);
    ASSERT_TRUE(w.isOk());
    // Every page looked at.
    for (int i = 0; i < w.tabWidget()->count(); ++i) openTab(w, w.tabWidget()->widget(i));
    way.leave(w);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(answers.shown().empty()) << answers.shown()[0].text.toStdString();
    EXPECT_EQ(bytes(firmaPath()), before);
    EXPECT_EQ(errorText(), "");
  }
}

// The clerk changes one thing (the telephone number): "OK" and "Ja,
// speichern" store it with a note naming the five fields still missing;
// "Nein, verwerfen" closes at once, asked once, and stores nothing.
TEST_F(FirmaEarlier, AChangeIsStoredAndWhatIsMissingNamed) {
  const struct {
    const char *way;
    std::function<void(tevqKesaFirma &, KeScriptedAnswers &)> leave;
    bool stores;
  } ways[] = {
      {"OK", [](tevqKesaFirma &w, KeScriptedAnswers &) { press(&w, "OK"); }, true},
      {"Schließen, Ja, speichern",
       [](tevqKesaFirma &w, KeScriptedAnswers &a) {
         a.press(QStringLiteral("Ja, speichern"));
         press(&w, "Schließen");
       },
       true},
      {"close box, Nein, verwerfen",
       [](tevqKesaFirma &w, KeScriptedAnswers &a) {
         a.press(QStringLiteral("Nein, verwerfen"));
         w.close();
       },
       false},
  };
  for (const auto &way : ways) {
    SCOPED_TRACE(way.way);
    ASSERT_EQ(company.writePeriod(*kesa.spool(), kYear, kMo, st), 0) << st.text();
    loadFirma();
    const std::string before = bytes(firmaPath());
    KeScriptedAnswers answers;
    tevqKesaFirma w(nullptr, &kesa);
    ASSERT_TRUE(ke_type_into(firmaField(w, ":le_tel"), "089 4711"));
    way.leave(w, answers);
    EXPECT_FALSE(w.isVisible()) << errorText();
    const size_t asked = std::string(way.way) == "OK" ? 0 : 1;
    ASSERT_EQ(answers.shown().size(), asked + (way.stores ? 1 : 0));
    if (asked) EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("geändert")));
    ke_xml_firma *d = stored();
    ASSERT_NE(d, nullptr);
    if (way.stores) {
      const QString note = answers.shown().back().text;
      EXPECT_TRUE(note.contains(QStringLiteral("Die Firmenstammdaten wurden gespeichert.")))
          << note.toStdString();
      EXPECT_TRUE(note.contains(QString::fromUtf16(kMissingFive))) << note.toStdString();
      ASSERT_NE(d->firma->adr, nullptr);
      EXPECT_STREQ(d->firma->adr->tel, "089 4711");
      EXPECT_EQ(d->firma->bula, nullptr);
      EXPECT_EQ(d->firma->adr->str, nullptr);
    } else {
      EXPECT_EQ(bytes(firmaPath()), before);
    }
    ke_xml_firma_free(d);
    EXPECT_EQ(errorText(), "");
  }
}

// What the clerk supplies is stored, and only what is still missing named;
// a value the record had and the clerk empties is refused.
TEST_F(FirmaEarlier, WhatTheClerkGivesIsStoredAndAValueEmptiedRefused) {
  KeScriptedAnswers answers;
  {
    tevqKesaFirma w(nullptr, &kesa);
    ASSERT_TRUE(ke_type_into(firmaField(w, ":le_bula"), "Bayern"));
    ASSERT_TRUE(ke_type_into(firmaField(w, ":le_btnr"), "12345676"));
    press(&w, "OK");
    EXPECT_FALSE(w.isVisible());
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral(
        u"Noch nicht angegeben: \u201eStrasse\u201c, \u201ePostleitzahl\u201c und \u201eOrt\u201c.")))
        << answers.shown()[0].text.toStdString();
  }
  loadFirma();
  const std::string before = bytes(firmaPath());
  tevqKesaFirma w(nullptr, &kesa);
  QLineEdit *bula = firmaField(w, ":le_bula");
  ASSERT_EQ(bula->text(), QStringLiteral("Bayern"));
  ASSERT_TRUE(ke_type_into(bula, ""));
  press(&w, "OK");
  EXPECT_TRUE(w.isVisible());
  ASSERT_EQ(answers.shown().size(), 2u);
  EXPECT_TRUE(answers.shown()[1].text.contains(
      QStringLiteral(u"Das Feld \u201eBundesland\u201c darf nicht leer sein.")))
      << answers.shown()[1].text.toStdString();
  EXPECT_EQ(QApplication::focusWidget(), bula);
  EXPECT_EQ(bytes(firmaPath()), before);
  // "Nein, verwerfen": the window closes, the stored state stays.
  answers.press(QStringLiteral("Nein, verwerfen"));
  press(&w, "Schließen");
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(answers.shown().size(), 3u);
  EXPECT_EQ(bytes(firmaPath()), before);
}

}  // namespace
