// Both social-insurance pages in the employee window: a main file and a
// new-calculation file with full social-insurance data are saved without
// a change when nobody touched them, and a change made on the page reaches
// the file.

#include <gtest/gtest.h>

#include <QTreeWidgetItem>
#include <memory>

#include "ke_employee_fixture.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "mx_const.h"
#include "tev_xml2_desc.h"
#include "tev_xml2_diff.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersSv.h"
#include "tevqKesaPersTab2Impl.h"
#include "tevqKesaPersTab2SubStamm.h"
#include "tevqKesaSpool.h"

namespace {

using PersSvWindow = EmployeeWindowTest;

// Number of differences between two records, 0 when they are equal. The record that receives the
// differences is scratch and freed here; a and b stay with the caller.
int svWindowDifferences(l_xml2_el_personal *a, l_xml2_el_personal *b, KeFixtureStack &st) {
  auto *diff = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
  // Starts at -1 so that a comparison that fails before setting it cannot pass for "no
  // differences".
  int changed = -1;
  EXPECT_EQ(tev_xml2_diff2(diff, &changed, a, b, l_xml2_el_personal_desc, "*",
                           TEV_XML2_DIFF_FL_EMPTY, st),
            0);
  l_xml2_el_personal_free(diff);
  return changed;
}

// Each file is read, its item selected, saved untouched and read again, so a difference can only
// come from the pages' loading and writing back. The last part then changes one field.
TEST_F(PersSvWindow, FilesAreSavedUnchangedAndPageChangesReachThem) {
  std::unique_ptr<mx_const, void (*)(mx_const *)> constants(mx_const_init(2025, nullptr, 0),
                                                            mx_const_free);
  kesa.setCurrentConst(constants.get());
  kesa.setCurrentFirma(company.firma());
  kesa.setModule("kug", true);
  l_xml2_el_personal *a = company.addEmployee(1, "Albers", "Anna");
  const struct {
    char *l_xml2_el_personal::*field;
    const char *value;
  } values[] = {
      {&l_xml2_el_personal::kk, "2"},          {&l_xml2_el_personal::pgrp, "101"},
      {&l_xml2_el_personal::svnr, "12010180A493"}, {&l_xml2_el_personal::sex, "M"},
      {&l_xml2_el_personal::nation, "000"},    {&l_xml2_el_personal::kv, "allgemeiner Beitrag"},
      {&l_xml2_el_personal::rv, "voller Beitrag"},
      {&l_xml2_el_personal::av, "Arbeitslosenversicherung"},
      {&l_xml2_el_personal::pv, "Pflegeversicherung"}, {&l_xml2_el_personal::pv_kz_k, "on"},
      {&l_xml2_el_personal::pv_anz_kinder, "2"}, {&l_xml2_el_personal::kz_gz, "0"},
      {&l_xml2_el_personal::uml, "on"},        {&l_xml2_el_personal::fl_bg, "on"},
      {&l_xml2_el_personal::kz_mfb, "on"},     {&l_xml2_el_personal::gz_fremd, "450.00"},
      {&l_xml2_el_personal::pva_typ, "2"},     {&l_xml2_el_personal::pva_datum, "31.01.2025"},
      {&l_xml2_el_personal::geb_ort, "Bremen"},
  };
  for (const auto &v : values) ke_xml_set_text(&(a->*v.field), v.value);
  // Turnovers as the wage page writes them: numbered.
  ke_xml_set_text(&static_cast<l_xml2_el_personal_ums *>(a->ums_list->v)->seqnr, "1");
  // Both files are written from the same record, so this has to follow the last field set and
  // precede open().
  writePeriod(2025, 2);
  writeRecalc(a, SPOOL_FT_PERSONAL_NEU, 1, 2025);
  open();
  // Both items are looked up before the first save, so the second pass relies on that save leaving
  // the tree's items in place.
  for (auto [item, path] : {std::make_pair(row(1), file(SPOOL_FT_PERSONAL, 1)),
                            std::make_pair(child(1, SPOOL_FT_PERSONAL_NEU),
                                           file(SPOOL_FT_PERSONAL_NEU, 1, 1, 2025))}) {
    ASSERT_NE(item, nullptr);
    l_xml2_el_personal *before = stored(path);
    ASSERT_NE(before, nullptr) << st.text();
    selectItem(item);
    ASSERT_EQ(win->save(true, nullptr), 0);
    l_xml2_el_personal *after = stored(path);
    ASSERT_NE(after, nullptr) << st.text();
    EXPECT_EQ(svWindowDifferences(before, after, st), 0) << path;
    // Two equally empty records would also show no difference; these two values prove that the
    // data is there.
    EXPECT_STREQ(after->kv, "allgemeiner Beitrag");
    EXPECT_STREQ(after->geb_ort, "Bremen");
    l_xml2_el_personal_free(before);
    l_xml2_el_personal_free(after);
  }
  EXPECT_TRUE(errs.texts.empty()) << (errs.texts.empty() ? "" : errs.texts.front());

  // A change on the page of the master data reaches the main file.
  selectItem(row(1));
  // The cast is unchecked and relies on sub page 1 being the master data.
  auto *stamm = static_cast<tevqKesaPersTab2SubStamm *>(tab()->sub(1));
  auto *kv = qobject_cast<tevqKesaComboBox *>(stamm->svPage()->boundWidget("KV"));
  ASSERT_NE(kv, nullptr);
  // The item is found by its shown text, which carries the key "3" that the stored text lacks. If
  // it were not offered, nothing would be chosen and the file would keep "allgemeiner Beitrag",
  // failing the check below.
  for (int i = 0; i < kv->count(); ++i)
    if (kv->itemText(i) == QStringLiteral("3 ermäßigter Beitrag")) kv->setCurrentItem(i);
  ASSERT_EQ(win->save(true, nullptr), 0);
  l_xml2_el_personal *after = stored(file(SPOOL_FT_PERSONAL, 1));
  ASSERT_NE(after, nullptr);
  EXPECT_STREQ(after->kv, "ermäßigter Beitrag");
  l_xml2_el_personal_free(after);
  // kesa was given the bare pointer while this test owns the constants, so it is cleared before
  // they are freed at the end of the scope.
  kesa.setCurrentConst(nullptr);
}

}  // namespace
