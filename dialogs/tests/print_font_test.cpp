// The printout fonts come out as fonts of the asked kind under both font
// set-ups of the tests (DejaVu only; the URW base fonts), in the asked size
// and weight.

#include <QFontInfo>
#include <gtest/gtest.h>

#include "ke_gui_app.h"
#include "tevqKesaPrintFont.h"

TEST(PrintFont, EachKindFindsAnInstalledFontOfItsKind) {
  ke_gui_app();
  const QFontInfo serif(tevqKesaPrintFont(tevqKesaPrintFamily::Serif, 10));
  const QFontInfo sans(tevqKesaPrintFont(tevqKesaPrintFamily::Sans, 12, true));
  const QFontInfo mono(tevqKesaPrintFont(tevqKesaPrintFamily::Mono, 10, true));
  const QStringList serifFamilies = {QStringLiteral("Nimbus Roman"), QStringLiteral("DejaVu Serif")};
  const QStringList sansFamilies = {QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")};
  const QStringList monoFamilies = {QStringLiteral("Nimbus Mono PS"), QStringLiteral("DejaVu Sans Mono")};
  // A family offered by two foundries comes with the foundry: "Nimbus Sans [UKWN]".
  auto family = [](const QFontInfo &i) { return i.family().section(QStringLiteral(" ["), 0, 0); };
  EXPECT_TRUE(serifFamilies.contains(family(serif))) << serif.family().toStdString();
  EXPECT_TRUE(sansFamilies.contains(family(sans))) << sans.family().toStdString();
  EXPECT_TRUE(monoFamilies.contains(family(mono))) << mono.family().toStdString();
  EXPECT_TRUE(mono.fixedPitch());
  EXPECT_FALSE(sans.fixedPitch());
  EXPECT_EQ(serif.pointSize(), 10);
  EXPECT_EQ(sans.pointSize(), 12);
  EXPECT_TRUE(sans.bold());
  EXPECT_FALSE(serif.bold());
}
