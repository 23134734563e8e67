// A check message that promises a hint "durch Anklicken des Fehlercodes"
// shows it when a person clicks the code in the check window; a message
// without one shows only the common explanations.

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <string>

#include "ke_k_fixture.h"
#include "ke_k_hint.h"
#include "ke_scripted_answers.h"
#include "ke_xml_firma.h"
#include "ke_xml_k.h"
#include "tev_xml2_cel.h"
#include "ke_xml_text_value.h"
#include "tev_mem.h"
#include "tevQTextBrowser.h"
#include "tevqKesaK.h"
#include "tevqKesaKDesc.h"

namespace {

// The middle of the link whose text is the code, in the browser's viewport;
// (-1, -1) when the list shows no such link.
QPoint codeLinkAt(QTextBrowser *tb, const QString &code) {
  for (QTextBlock b = tb->document()->begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (!f.charFormat().isAnchor() || f.text() != code ||
          !f.charFormat().anchorHref().startsWith(QLatin1String("whatsthis:")))
        continue;
      QTextCursor c(tb->document());
      c.setPosition(f.position() + 1);
      return tb->cursorRect(c).center();
    }
  }
  return {-1, -1};
}

// Clicks the code in the check window and gives the explanations the
// description dialog showed ("" when none opened).
QString explanationsOf(tevqKesaK &k, const QString &code) {
  KeScriptedAnswers answers;
  QString shown;
  answers.run([&](QDialog *d) {
    auto *desc = qobject_cast<tevqKesaKDesc *>(d);
    EXPECT_NE(desc, nullptr);
    if (desc) shown = desc->explanationBrowser()->toPlainText();
    return 0;
  });
  const QPoint at = codeLinkAt(k.browser(), code);
  EXPECT_GE(at.x(), 0) << "no code link " << code.toStdString();
  if (at.x() < 0) return shown;
  k.browser()->ensureCursorVisible();
  QTest::mouseClick(k.browser()->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(answers.pending(), 0u) << "the click opened nothing";
  return shown;
}

TEST(KeKHint, TheTaxNumberMessageGivesItsHintsOnAClickOnItsCode) {
  KeKFixture f;
  l_xml2_el_firma *pf = f.company.firma();
  pf->famt = static_cast<l_xml2_el_firma_famt *>(l_xml2_el_firma_famt_new(nullptr, nullptr));
  ke_xml_set_text(&pf->famt->name, "Finanzamt Ulm");
  ke_xml_set_text(&pf->famt->nr, "2893");
  ke_xml_set_text(&pf->famt->stnr, "12345");
  ASSERT_TRUE(f.write()) << f.st.text();
  tevqKesaK k(nullptr, &f.kesa, false);
  k.resize(700, 500);
  k.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&k));
  k.start();
  const QString text = k.browser()->toPlainText();
  ASSERT_TRUE(text.contains(QStringLiteral("durch Anklicken des Fehlercodes"))) << text.toStdString();
  const QString hint = explanationsOf(k, QStringLiteral("039"));
  EXPECT_TRUE(hint.contains(QStringLiteral("Hinweise zur Steuernummer"))) << hint.toStdString();
  EXPECT_TRUE(hint.contains(QStringLiteral("BUFA-Nr."))) << hint.toStdString();
  // A message without a hint of its own: the common explanations only.
  ASSERT_EQ(keKMsgHint("26"), nullptr);
  tev_free(pf->famt->stnr);
  pf->famt->stnr = nullptr;
  ASSERT_TRUE(f.write()) << f.st.text();
  k.start();
  const QString plain = explanationsOf(k, QStringLiteral("026"));
  EXPECT_FALSE(plain.isEmpty());
  EXPECT_FALSE(plain.contains(QStringLiteral("Hinweise zur")));
}

// The messages on a number of the wrong form explain the form the number
// takes (106 said nothing of the insurance number's form).
TEST(KeKHint, NumberMessagesExplainTheFormOfTheirNumber) {
  const struct {
    const char *code;
    const char *says;
  } cases[] = {
      {"39", "13stellige Form"},        {"039", "ohne Trennzeichen"},
      {"40", "immer 8 Ziffern"},        {"106", "hat 12 Stellen"},
      {"106", "Seriennummer"},          {"221", "hat 11 Ziffern"},
      {"221", "46 970 121 850"},        {"358", "22 Stellen"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.code);
    const char *hint = keKMsgHint(c.code);
    ASSERT_NE(hint, nullptr);
    EXPECT_NE(std::string(hint).find(c.says), std::string::npos) << hint;
  }
}

// A notice the constants let a user suppress: its code leads to the
// description, where ticking the box and closing keeps it out of the next
// check of this company.
TEST(KeKHint, ANoticeIsSuppressedForTheCompanyFromItsDescription) {
  KeKFixture f;
  l_xml2_el_firma *pf = f.company.firma();
  pf->famt = static_cast<l_xml2_el_firma_famt *>(l_xml2_el_firma_famt_new(nullptr, nullptr));
  ke_xml_set_text(&pf->famt->name, "Finanzamt Ulm");
  pf->famt->adr = static_cast<tev_xml2_cel_adr *>(tev_xml2_cel_adr_new(nullptr, nullptr));
  ke_xml_set_text(&pf->famt->adr->str, "Olgastraße 33");
  ke_xml_set_text(&pf->famt->adr->ort, "Ulm");
  ASSERT_TRUE(f.write()) << f.st.text();
  ASSERT_TRUE(ke_xml_k_is_ignorable(f.kesa.currentConst(), 8));
  tevqKesaK k(nullptr, &f.kesa, false);
  k.resize(700, 500);
  k.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&k));
  k.start();
  ASSERT_GE(codeLinkAt(k.browser(), QStringLiteral("008")).x(), 0) << "the notice is listed";
  KeScriptedAnswers answers;
  answers.run([](QDialog *d) {
    d->show();
    QApplication::setActiveWindow(d);
    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
    QAbstractButton *box = nullptr, *close = nullptr;
    for (QAbstractButton *b : d->findChildren<QAbstractButton *>()) {
      const QString t = b->text().remove(QLatin1Char('&'));
      if (b->isVisible() && t.startsWith(QStringLiteral("in Zukunft diese Meldung"))) box = b;
      if (b->isVisible() && t == QStringLiteral("Schließen")) close = b;
    }
    EXPECT_TRUE(box && close);
    if (!box || !close) return 0;
    EXPECT_TRUE(box->isEnabled());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    EXPECT_TRUE(box->isChecked());
    QTest::mouseClick(close, Qt::LeftButton);
    return d->result();
  });
  const QPoint at = codeLinkAt(k.browser(), QStringLiteral("008"));
  QTest::mouseClick(k.browser()->viewport(), Qt::LeftButton, {}, at);
  ASSERT_EQ(answers.pending(), 0u);
  ke_xml_firma *stored = f.readFirma();
  ASSERT_NE(stored, nullptr) << f.st.text();
  bool kept = false;
  for (const xml2_list *l = stored->firma->hign_list; l; l = l->next)
    kept = kept || std::string(static_cast<const l_xml2_el_hign *>(l->v)->id) == "8";
  EXPECT_TRUE(kept) << "the company keeps the suppressed notice";
  k.start();
  EXPECT_LT(codeLinkAt(k.browser(), QStringLiteral("008")).x(), 0) << "listed again";
}

}  // namespace
