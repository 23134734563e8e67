// Qt's own dialogs speak German: the standard buttons that Qt's file, print
// and message dialogs share come from Qt's German translations.

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>

#include "gui_fixture.h"
#include "tevq_qt_translations.h"

namespace {

class QtTranslationsTest : public GuiTest {};

TEST_F(QtTranslationsTest, StandardButtonsOfQtsDialogsAreGerman) {
  QTranslator *translator = tevq_installQtTranslations();
  ASSERT_NE(translator, nullptr) << "qtbase_de.qm (qt6-translations-l10n) not found";
  QDialogButtonBox box(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
  EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
  EXPECT_EQ(box.button(QDialogButtonBox::Open)->text(), QStringLiteral("Öffnen"));
  QCoreApplication::removeTranslator(translator);
  delete translator;
}

}  // namespace
