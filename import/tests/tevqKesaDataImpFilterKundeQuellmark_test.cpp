// Customer master-data import: recognition, creating and updating
// employees, the refusal before any write, the undo and the number dialog.

#include <sys/stat.h>
#include <unistd.h>

#include <QLabel>
#include <QLineEdit>
#include <string>

#include "ke_by_hand.h"
#include "ke_import_fixture.h"
#include "ke_tempdir.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "tev_xml2_cel.h"
#include "tevqKesaDataImpFilterKundeQuellmark.h"
#include "tevqKesaKundeQuellmark.h"
#include "tevqKesaKundeQuellmarkDorvinPnr.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaSpool.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"

namespace {

// Fourteen columns; the full rows below fill them in this order, so a row with one separator less
// would shift its values.
const std::string kKqHead =
    "persnr;kst;Nname;Vname;Geschlecht;Strasse;Plz;Ort;LSt_Klasse;KK_BGSchl;IBAN;BIC;"
    "LSt_KindFreibetr_Anz;LSt_IDNummer\n";

// A std::string must not be built from null, and an element that is missing then compares equal to
// an empty one.
std::string kqS(const char *v) { return v ? v : ""; }


}  // namespace

// Adds the module switch and a one-call import to the common fixture. The tests read results back
// from the stored employee files, not from the filter, so they see what was really saved.
class KundeQuellmarkImport : public ImportTest {
 protected:
  // The base part runs first because company and kesa are used straight after it.
  void SetUp() override {
    ImportTest::SetUp();
    ke_xml_set_text(&company.firma()->fl_sepa, "on");
    kesa.setModule("kunde_quellmark", true);
  }
  // Recognises and imports bytes; the return of process (-1: not recognised).
  int import(tevqKesaDataImpFilterKundeQuellmark &f, const std::string &bytes) {
    // Starts false, so a match that leaves it alone counts as not recognised. The return value of
    // match itself is not looked at.
    bool found = false;
    f.match(found, file("kq.csv", bytes).c_str());
    if (!found) return -1;
    int ch = 0, cr = 0, im = 0;
    const int rc = f.process(ch, cr, im);
    // The counts are taken over even when process fails. After an unrecognised file they keep the
    // values of the import before.
    changed = ch;
    created = cr;
    return rc;
  }
  // Looks only for the employee's file in March 2025, the period of these tests; whether it can be
  // read is left to stored(). A failing stat of whatever cause counts as absent.
  bool exists(int pnr) {
    struct stat sb;
    return ::stat(tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 3, 2025, kesa.currentZrDir()),
                  &sb) == 0;
  }
  // The application's error stack as the internal-error dialog shows it.
  std::string kqErrText() {
    // Emptied first, so that the result holds just the texts this call adds, and a second call
    // does not repeat the first one's.
    errs.texts.clear();
    tevq_internalError("kq");
    std::string r;
    for (const std::string &t : errs.texts) r += t + "\n";
    return r;
  }
  int changed = 0, created = 0;
};

TEST_F(KundeQuellmarkImport, CreatesAndUpdatesEmployees) {
  tevqKesaDataImpFilterKundeQuellmark f(&kesa, st, nullptr);
  // Employee 2 is in the fixture and is changed, 4711 is not and is created: hence one of each
  // below.
  ASSERT_EQ(import(f, kKqHead +
                          "2;K1;Neu;Anna;1;Weg 1;12345;Ort;3;1111;DE02120300000000202051;BYLADEM1001;"
                          "1,5;12\n"
                          "4711;K2;Neu;Bernd;0;;;;1;3510;;;;13\n"),
            0)
      << kqErrText();
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(created, 1);
  EXPECT_TRUE(f.version2());
  EXPECT_EQ(f.description().toStdString(),
            "<qt>Importdaten aus Dor-vin Version 2 (2 Datens&auml;tze)</qt>");

  // The caller owns what stored() returns and frees it. The row's 2 is kept as a link of six
  // digits, 000002.
  l_xml2_el_personal *p = stored(2);  // linked by its personnel number
  ASSERT_TRUE(p);
  EXPECT_EQ(kqS(p->kunde_quellmark_dorvin_pnr), "000002");
  EXPECT_EQ(kqS(p->kunde_quellmark_dorvin_is_imp), "1");
  // Only a created employee carries this second mark, as 4711 does below; undo needs the
  // difference between deleting and restoring.
  EXPECT_EQ(kqS(p->kunde_quellmark_dorvin_is_cr), "");
  EXPECT_EQ(kqS(p->sex), "W");
  EXPECT_EQ(kqS(p->name), "Neu");
  EXPECT_EQ(kqS(p->adr ? p->adr->plz : nullptr), "12345");
  // The four digits of the key stand for health, pension, unemployment and care insurance in that
  // order. 1111 gives the general health contribution and care insurance; 3510 below gives the
  // reduced health contribution and, from its 5, the flat-rate pension contribution.
  EXPECT_EQ(kqS(p->kv), "allgemeiner Beitrag");
  EXPECT_EQ(kqS(p->pv), "Pflegeversicherung");
  EXPECT_EQ(kqS(p->za), "Überweisung");
  ASSERT_TRUE(p->ausz_bank);
  EXPECT_EQ(kqS(p->ausz_bank->bic), "BYLADEM1001");
  // The decimal comma of 1,5 is stored as a point; the empty column of the second row becomes 0.0,
  // not an empty text.
  EXPECT_EQ(kqS(p->kindfb), "1.5");
  l_xml2_el_personal_free(p);

  p = stored(4711);
  ASSERT_TRUE(p);
  EXPECT_EQ(kqS(p->kunde_quellmark_dorvin_pnr), "004711");
  EXPECT_EQ(kqS(p->kunde_quellmark_dorvin_is_cr), "1");
  EXPECT_EQ(kqS(p->sex), "M");
  EXPECT_EQ(kqS(p->kv), "ermäßigter Beitrag");
  EXPECT_EQ(kqS(p->rv), "Pauschalbeitrag geringf. Besch.");
  EXPECT_EQ(kqS(p->za), "Kasse");  // empty IBAN
  EXPECT_FALSE(p->ausz_bank);
  EXPECT_EQ(kqS(p->kindfb), "0.0");
  l_xml2_el_personal_free(p);
}

TEST_F(KundeQuellmarkImport, RefusedRowsAndStops) {
  struct Case {
    const char *what;
    std::string rows;
    int rc;
    bool firstSaved;  // the first row's employee (3) was written
    const char *msg;
  } cases[] = {
      {"Geschlecht 2 stops at that row", "3;K;A;B;0;;;;1;1111;;;;\n4;K;A;B;2;;;;1;1111;;;;\n", 1,
       true, "unsupported 'Geschlecht' val '2'"},
      {"three-digit key", "3;K;A;B;0;;;;1;1111;;;;\n4;K;A;B;0;;;;1;111;;;;\n", 1, true,
       "nicht 4"},
      {"no number: nothing written", "3;K;A;B;0;;;;1;1111;;;;\nx1;K;A;B;0;;;;1;1111;;;;\n", 1,
       false, "Zeile 2"},
      {"above 999999", "3;K;A;B;0;;;;1;1111;;;;\n1000000;K;A;B;0;;;;1;1111;;;;\n", 1, false,
       "Zeile 2"},
      // Employee 5 is linked to customer 8005: customer 5 is another person.
      {"number of an employee of another customer",
       "3;K;A;B;0;;;;1;1111;;;;\n5;K;A;B;0;;;;1;1111;;;;\n", 1, false,
       "Zeile 2: PersNr 000005 ist bereits vergeben"},
  };
  // Index 4 is employee 5. The link is set in memory only; writePeriod in the loop brings it into
  // the files.
  ke_xml_set_text(&company.employees()[4]->kunde_quellmark_dorvin_pnr, "008005");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Employee 3 may carry the import mark from the case before, and old texts may still be on the
    // error stack. Both are reset, or a case could pass on the results of its predecessor.
    writePeriod();
    tev_err_clear(wd_err_anchor());
    tevqKesaDataImpFilterKundeQuellmark f(&kesa, st, nullptr);
    EXPECT_EQ(import(f, kKqHead + c.rows), c.rc);
    l_xml2_el_personal *p = stored(3);
    ASSERT_TRUE(p);
    // Employee 3 exists in either outcome, so the import mark, not the file, tells whether the row
    // was saved.
    EXPECT_EQ(kqS(p->kunde_quellmark_dorvin_is_imp) == "1", c.firstSaved);
    l_xml2_el_personal_free(p);
    EXPECT_NE(kqErrText().find(c.msg), std::string::npos) << kqErrText();
  }
}

TEST_F(KundeQuellmarkImport, HeaderRecognition) {
  tevqKesaDataImpFilterKundeQuellmark f(&kesa, st, nullptr);
  // The first two headings must be the personnel number and then the cost centre; swapped they are
  // refused. Their case is free and three columns are enough, as the third file shows.
  EXPECT_EQ(parse(f, file("a.csv", "Kst;PersNr\n1;2\n")).substr(0, 1), "!");
  EXPECT_EQ(parse(f, file("b.csv", "")).substr(0, 1), "!");
  const std::string one = file("c.csv", "PERSNR;KST;Nname\n7;1;x\n");
  // The list is found by name: the import file's name without its ending, plus _BAVListe.csv, in
  // the same directory. It has to be there before parse runs.
  file("c_BAVListe.csv", "x");
  EXPECT_NE(parse(f, one).substr(0, 1), "!");
  EXPECT_EQ(f.description().toStdString(),
            "<qt>Importdaten aus Dor-vin (1 Datensatz; BAV Datei vorhanden)</qt>");
}

// An import file kept in a shared data directory: a link beside it in the
// list's name is no list of the import, whatever it points at.
TEST_F(KundeQuellmarkImport, ALinkedListBesideTheFileInTheDataDirectoryIsNone) {
  ASSERT_TRUE(shareDataDir());
  const std::string bav = file("d_BAVListe.csv", "x");
  const std::string one = std::string(kesa.datHome()) + "/d.csv";
  ASSERT_TRUE(ke_write_file(one, "PERSNR;KST;Nname\n7;1;x\n"));
  // The link leads to an existing regular file, so a check that followed it would report a list.
  ASSERT_EQ(symlink(bav.c_str(), (std::string(kesa.datHome()) + "/d_BAVListe.csv").c_str()), 0);
  tevqKesaDataImpFilterKundeQuellmark f(&kesa, st, nullptr);
  EXPECT_NE(parse(f, one).substr(0, 1), "!");
  EXPECT_EQ(f.description().toStdString(), "<qt>Importdaten aus Dor-vin (1 Datensatz)</qt>");
}

TEST_F(KundeQuellmarkImport, UndoRestoresAndDeletes) {
  // The previous period holds the employees as before the import.
  ASSERT_EQ(company.writePeriod(*kesa.spool(), 2025, 2, st), 0) << st.text();
  tevqKesaDataImpFilterKundeQuellmark f(&kesa, st, nullptr);
  // One row changes an employee and one creates an employee, so undo has to go both ways.
  ASSERT_EQ(import(f, kKqHead + "2;K;Neu;Anna;1;Weg;1;O;3;1111;;;;\n"
                                "4711;K;Neu;B;0;;;;1;1111;;;;\n"),
            0)
      << st.text();
  ASSERT_TRUE(exists(4711));
  // Undo gets neither the filter nor its list. What was changed and what was created must come
  // from the stored files.
  ASSERT_EQ(tevqKesaKundeQuellmark::undoImport(&kesa), 0) << kqErrText();
  EXPECT_FALSE(exists(4711));
  l_xml2_el_personal *p = stored(2);
  ASSERT_TRUE(p);
  EXPECT_EQ(kqS(p->name), "Muster");
  EXPECT_EQ(kqS(p->kunde_quellmark_dorvin_is_imp), "");
  EXPECT_EQ(kqS(p->kv), "allgemeiner Beitrag");  // contribution groups stay
  l_xml2_el_personal_free(p);
}

TEST_F(KundeQuellmarkImport, UndoInFirstPeriodFails) {
  tevqKesaDataImpFilterKundeQuellmark f(&kesa, st, nullptr);
  ASSERT_EQ(import(f, kKqHead + "2;K;Neu;Anna;1;;;;3;1111;;;;\n"), 0) << st.text();
  // No earlier period is written here, so there is nothing to restore from and undo reports 1.
  EXPECT_EQ(tevqKesaKundeQuellmark::undoImport(&kesa), 1);
  EXPECT_NE(kqErrText().find("getPrevZRPath() fails"), std::string::npos) << kqErrText();
}

TEST_F(KundeQuellmarkImport, NumberDialogAndLock) {
  // The number is shown padded to six digits. An emptied field is accepted by complete() and reads
  // as 0, meaning no number.
  tevqKesaKundeQuellmarkDorvinPnr dlg(nullptr, &kesa, 4711);
  EXPECT_EQ(dlg.field()->text().toStdString(), "004711");
  dlg.field()->clear();
  dlg.complete();
  EXPECT_EQ(dlg.number(), 0);

  QWidget page;
  // Two bindings, because address fields are looked up under their parent element: ADR is passed
  // for them, null for the employee's own fields.
  tevqKesaXml own(l_xml2_el_personal_desc), adr(tev_xml2_cel_adr_desc);
  auto *name = new QLineEdit(&page), *note = new QLineEdit(&page), *plz = new QLineEdit(&page),
       *tel = new QLineEdit(&page);
  own.addLineEdit(name, "NAME");
  own.addLineEdit(note, "FL_ST_NEBEN");  // set by a rule, not delivered as a column element
  adr.addLineEdit(plz, "PLZ");
  adr.addLineEdit(tel, "TEL");
  // Widgets whose element is filled by an import column are disabled, so NAME and PLZ are locked
  // while the telephone number stays open.
  dorvinLockWidgets(3, &own, nullptr);
  dorvinLockWidgets(3, &adr, "ADR");
  EXPECT_FALSE(name->isEnabled());
  EXPECT_TRUE(note->isEnabled());
  EXPECT_FALSE(plz->isEnabled());
  EXPECT_TRUE(tel->isEnabled());
  // The tag is compared without regard to case, but it must belong to the parent named.
  EXPECT_TRUE(dorvinElDescHasTag("plz", "ADR"));
  EXPECT_FALSE(dorvinElDescHasTag("PLZ", "XYZ"));
}

TEST_F(KundeQuellmarkImport, NumberDialogNamesItsFieldAndTakesTheTypedNumber) {
  tevqKesaKundeQuellmarkDorvinPnr dlg(nullptr, &kesa, 4711);
  // The dialog has to be on screen, as the label search takes visible labels only and the button
  // is clicked as shown.
  ASSERT_TRUE(ke_show_window(&dlg));
  QLabel *caption = nullptr;
  for (QLabel *l : dlg.findChildren<QLabel *>())
    if (l->isVisible() && l->text() == QStringLiteral("Dor-vin Personalnummer:")) caption = l;
  ASSERT_NE(caption, nullptr) << "the number field has no caption";
  EXPECT_EQ(caption->buddy(), dlg.field());
  // The field opens with 004711, so typing has to replace that text; appended digits would not
  // give 815.
  ASSERT_TRUE(ke_type_into(dlg.field(), "815"));
  ASSERT_TRUE(ke_click_shown(&dlg, "Übernehmen"));
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.number(), 815);
}

TEST_F(KundeQuellmarkImport, FileWrittenByPythonCsv) {
  // Quoted fields with the separator and doubled quotes, CR LF, Latin-1.
  tevqKesaDataImpFilterKundeQuellmark f(&kesa, st, nullptr);
  // The file comes from the fixtures and not from bytes in the test, so match and process are
  // called here without the import helper.
  bool found = false;
  f.match(found, fixture("kq_customer.csv").c_str());
  ASSERT_TRUE(found);
  int ch = 0, cr = 0, im = 0;
  ASSERT_EQ(f.process(ch, cr, im), 0) << kqErrText();
  l_xml2_el_personal *p = stored(3);
  ASSERT_TRUE(p);
  // The semicolon stands inside quotes and must not split the field; in the next two values each
  // doubled quote comes back as one.
  EXPECT_EQ(kqS(p->name), "Meyer; Jr.");
  EXPECT_EQ(kqS(p->adr ? p->adr->str : nullptr), "Hauptstr. \"A\" 1");
  EXPECT_EQ(kqS(p->ausz_bank ? p->ausz_bank->bank : nullptr), "Bank \"Nord\"");
  EXPECT_EQ(kqS(p->rel), "Evangelisch");
  EXPECT_EQ(kqS(p->famstd), "Verheiratet");
  EXPECT_EQ(kqS(p->fl_st_neben), "on");
  EXPECT_EQ(kqS(p->jbtr), "1200");
  EXPECT_EQ(kqS(p->kz_jmbtr), "Steuerfreibetrag");
  EXPECT_EQ(kqS(p->kz_gz), "2");
  l_xml2_el_personal_free(p);
}
