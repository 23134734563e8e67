// Re-entry of a former employee: the number check, the reuse box and the
// copy without the data of the old employment.

#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "ke_by_hand.h"
#include "ke_import_fixture.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "pers_userdata.h"
#include "personal_files.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaCpPersonal.h"
#include "tevqKesaImportAssistent.h"
#include "tevqKesaKundeQuellmark.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"

// Takes the dialog that assigns a personnel number through typing, reuse, refusal and copying.
// Each test builds its own dialog on the fixture's kesa; where extra employees are needed, they
// are added and the period is written before the dialog opens. validate() returns true for a
// refusal, so cp() is called only after it has returned false. The record that cp() hands out
// belongs to the caller and is released with pers_userdata_free().
class CpPersonalTest : public ImportTest {};

TEST_F(CpPersonalTest, NumberCheckAndReuseBox) {
  {
    l_xml2_el_personal *p = company.addEmployee(9, "Weg", "Wera");
    ke_xml_set_text(&p->is_del, "1");
    writePeriod();
  }
  tevqKesaCpPersonal dlg(&kesa, 2, "Muster, Max", false);
  ASSERT_TRUE(dlg.isValid());
  EXPECT_TRUE(dlg.reuseBox()->isHidden());
  struct Case {
    const char *input;
    bool refused;
  } cases[] = {{"", true}, {"2", true}, {"9", true}, {"77", false}};
  // Empty is no number, 2 is the dialog's own employee and 9 the one flagged as deleted, whose
  // number therefore stays taken; 77 is free.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.input);
    dlg.pnrField()->setText(QString::fromLatin1(c.input));
    EXPECT_EQ(dlg.validate(), c.refused);
  }
  // Ticking fills in the dialog's own number with six digits, 2 as 000002, and locks the field.
  // The number refused when typed now passes.
  dlg.reuseBox()->setChecked(true);
  EXPECT_EQ(dlg.pnrField()->text().toStdString(), "000002");
  EXPECT_FALSE(dlg.pnrField()->isEnabled());
  EXPECT_EQ(dlg.okButton()->text().toStdString(), "Speichern");
  EXPECT_FALSE(dlg.validate());
  dlg.reuseBox()->setChecked(false);
  EXPECT_TRUE(dlg.pnrField()->text().isEmpty());
  EXPECT_EQ(dlg.okButton()->text().toStdString(), "Anlegen");
}

TEST_F(CpPersonalTest, RefusalNamesTheEmployeeAsStored) {
  {
    l_xml2_el_personal *p = company.addEmployee(9, "<i>Weg</i> & Söhne", "Wera");
    ke_xml_set_text(&p->is_del, "1");
    writePeriod();
  }
  tevqKesaCpPersonal dlg(&kesa, 2, "Muster, Max", false);
  dlg.pnrField()->setText(QStringLiteral("9"));
  EXPECT_TRUE(dlg.validate());
  ASSERT_FALSE(answers.shown().empty());
  const QString said = answers.shown().back().text;
  EXPECT_TRUE(said.startsWith(QStringLiteral("Personalnummer ist bereits vergeben!")));
  // The name is expected with its markup characters as stored, not escaped, and with the deleted
  // state after it.
  EXPECT_TRUE(said.contains(QStringLiteral("(<i>Weg</i> & Söhne, Wera - gelöscht)")))
      << said.toStdString();
}

TEST_F(CpPersonalTest, ShowsTheStoredNameWithItsUmlauts) {
  tevqKesaCpPersonal dlg(&kesa, 3, "Schäfer, Jörg", false);  // as the record holds it
  QStringList shown;
  for (const QLineEdit *le : dlg.findChildren<QLineEdit *>()) shown << le->text();
  EXPECT_TRUE(shown.contains(QStringLiteral("000003 Schäfer, Jörg"))) << shown.join(u'|').toStdString();
}

TEST_F(CpPersonalTest, CopyDropsOldEmployment) {
  {
    l_xml2_el_personal *p = company.addEmployee(6, "Alt", "Anna");
    ke_xml_set_text(&p->edat, "01.01.2020");
    ke_xml_set_text(&p->adat, "31.12.2024");
    ke_xml_set_text(&p->stkl, "3");
    writePeriod();
  }
  // The dates belong to the old employment and must be gone after the copy; the tax class 3 must
  // stay.
  tevqKesaCpPersonal dlg(&kesa, 6, "Alt, Anna", true);
  dlg.pnrField()->setText(QStringLiteral("4711"));
  ASSERT_FALSE(dlg.validate());
  pers_userdata *pu = dlg.cp();
  ASSERT_TRUE(pu);
  EXPECT_EQ(pu->pnr, 4711);
  EXPECT_EQ(std::string(pu->p->pnr), "004711");
  EXPECT_FALSE(pu->p->edat);
  EXPECT_FALSE(pu->p->adat);
  EXPECT_FALSE(pu->p->vw);
  // std::string cannot be built from null, so a missing tax class turns into a failed comparison
  // instead of a crash.
  EXPECT_EQ(std::string(pu->p->stkl ? pu->p->stkl : ""), "3");
  pers_userdata_free(pu);
}

// The copy is the clerk's own record: the clean-ups of the import that made
// the former employee ("Stammdaten aus Assistent löschen", the undo of the
// customer import) leave it as it was written. The link to the customer's
// personnel number stays.
TEST_F(CpPersonalTest, CopyOutlivesTheCleanUpsOfTheImportThatMadeTheFormerEmployee) {
  // Only the former employee's record gets these flags. The copies take the new numbers 4712 and
  // 4713, so each has a file of its own that the clean-up must spare.
  const struct {
    int oldPnr, newPnr;
    const char *isImp, *isCr;
    int (*cleanUp)(tevqKesaIf *);
  } cases[] = {
      {8, 4712, "2", nullptr, tevqKesaImportAssistent::deleteImport},
      {9, 4713, "1", "1", tevqKesaKundeQuellmark::undoImport},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.oldPnr);
    {
      l_xml2_el_personal *p = company.addEmployee(c.oldPnr, "Alt", "Anna");
      ke_xml_set_text(&p->is_del, "1");
      ke_xml_set_text(&p->kunde_quellmark_dorvin_pnr, "000123");
      ke_xml_set_text(&p->kunde_quellmark_dorvin_is_imp, c.isImp);
      ke_xml_set_text(&p->kunde_quellmark_dorvin_is_cr, c.isCr);
      writePeriod();
    }
    tevqKesaCpPersonal dlg(&kesa, c.oldPnr, "Alt, Anna", false);
    dlg.pnrField()->setText(QString::number(c.newPnr));
    ASSERT_FALSE(dlg.validate());
    pers_userdata *pu = dlg.cp();
    ASSERT_TRUE(pu);
    EXPECT_STREQ(pu->p->kunde_quellmark_dorvin_pnr, "000123");
    // The test itself writes the copy, since only a file can show what the clean-up left.
    const std::string path =
        tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, c.newPnr, 0, 0, kesa.currentZrDir());
    ASSERT_EQ(savePersonalXML(pu->p, path.c_str(), 100, nullptr, st), 0) << st.text();
    pers_userdata_free(pu);
    c.cleanUp(&kesa);
    ke_xml_personal *doc = personalParse(path.c_str(), 100, st);
    if (!doc || !doc->personal) {
      // No ASSERT here: the parsed document may exist without an employee and must still be freed,
      // and the second case should run.
      ADD_FAILURE() << "the copy is gone: " << st.text();
      if (doc) ke_xml_personal_free(doc);
      continue;
    }
    EXPECT_STREQ(doc->personal->name, "Alt");
    EXPECT_STREQ(doc->personal->vname, "Anna");
    ke_xml_personal_free(doc);
  }
}

TEST_F(CpPersonalTest, ReturnAfterTheNumberReachesTheOkButton) {
  tevqKesaCpPersonal dlg(&kesa, 2, "Muster, Max", false);
  ASSERT_TRUE(ke_show_window(&dlg));
  ASSERT_TRUE(ke_type_into(dlg.pnrField(), "77"));
  ASSERT_TRUE(ke_press_key(&dlg, Qt::Key_Return));
  // The first Return only moves the focus to the OK button; the second one presses it and closes
  // the dialog.
  EXPECT_EQ(QApplication::focusWidget(), dlg.okButton());
  ASSERT_TRUE(ke_press_key(&dlg, Qt::Key_Return));
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_FALSE(dlg.isVisible());
}
