// Password texts: what ISO-8859-1 cannot hold is named, and the refusal's
// message names it as a reader sees it.

#include <gtest/gtest.h>

#include <QString>
#include <QTextDocumentFragment>

#include "tevq_password.h"

namespace {

TEST(PasswordText, NamesTheCharactersLatin1Lacks) {
  const struct {
    const char16_t *text, *foreign;
  } cases[] = {
      {u"Lohn€2026", u"€"},
      {u"Müller-Straße 7 ¤ ÿ", u""},
      {u"łódź€ł", u"łź€"},
      {u"Schlüssel\U0001D11E", u"\U0001D11E"},  // beyond 16 bits: one character, not two halves
      {u"", u""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
    EXPECT_EQ(tevq_password_foreign(QString::fromUtf16(c.text)), QString::fromUtf16(c.foreign));
  }
  const QString shown = QTextDocumentFragment::fromHtml(QString::fromLatin1(
                            tevq_password_refusal(QString::fromUtf16(u"ł€\U0001D11E")).c_str()))
                            .toPlainText();
  const QString named = QString::fromUtf16(u"„ł“, „€“, „\U0001D11E“");
  EXPECT_TRUE(shown.contains(named)) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("ISO-8859-1"))) << shown.toStdString();
}

// A password being checked is keyed as the earlier releases keyed it when
// it was set: QString::toLatin1, a "?" for each UTF-16 unit beyond
// ISO-8859-1.
TEST(PasswordText, ACheckedPasswordGivesTheBytesEarlierReleasesKeyedWith) {
  const struct {
    const char16_t *typed;
    const char *bytes;  // ISO-8859-1
  } cases[] = {
      {u"Lohn€2026", "Lohn?2026"},
      {u"Müller-Straße 7 ¤ ÿ", "M\xfcller-Stra\xdf" "e 7 \xa4 \xff"},
      {u"łódź", "?\xf3" "d?"},
      {u"Schlüssel\U0001D11E", "Schl\xfcssel??"},  // two units: two question marks
      {u"", ""},
  };
  for (const auto &c : cases) {
    const QString typed = QString::fromUtf16(c.typed);
    SCOPED_TRACE(typed.toStdString());
    EXPECT_EQ(tevq_password_checked(typed), QByteArray(c.bytes));
    EXPECT_EQ(tevq_password_checked(typed), typed.toLatin1());
  }
}

TEST(PasswordText, WipesTheTextWhereItIsKept) {
  QString text = QString::fromUtf16(u"Geheim-2025");
  QString shared = text;  // as a field's own text shares its buffer
  const QChar *kept = shared.constData();
  tevq_password_wipe(&text);
  EXPECT_TRUE(text.isEmpty());
  for (int i = 0; i < 11; ++i) EXPECT_EQ(kept[i].unicode(), 0) << i;
  QString literal = QStringLiteral("Geheim");  // read-only: nothing to overwrite
  tevq_password_wipe(&literal);
  EXPECT_TRUE(literal.isEmpty());
  QByteArray bytes("Geheim-2025");
  tevq_password_wipe(&bytes);
  EXPECT_TRUE(bytes.isEmpty());
}

}  // namespace
