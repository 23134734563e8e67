// The tree of the lists window built from a synthetic archive written with
// the program's cipher: which folders and files show, in which order, with
// which records, and the documents folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ke_lv_tree.h"
#include "ke_tempdir.h"
#include "ke_xml_listpack.h"
#include "lv_fixture.h"
#include "tev_estack.h"
#include "tev_mem.h"

namespace {

const std::string kTreeKey = "00112233445566778899aabbccddeeff";

// Gives each test its own folder and error stack. The order of the members matters: archive is
// initialised from dir, so dir has to be declared before it.
class LvTree : public ::testing::Test {
 protected:
  KeTempDir dir;
  std::string archive = dir.file("archive");
  tev_el_estack *es = tev_err_new();
  ~LvTree() override { tev_err_free(es); }

  // Writes one stored list with a matching USERDATA. The month is YYYYMM and is split after the
  // fourth digit, so "202413" gives year 2024 and month 13. Several misc files in one run need
  // names of their own, because the default is built from the type and would be the same path each
  // time.
  void list(int fkn, const std::string &month, const std::string &run, const std::string &type,
            const char *text = nullptr, const std::string &name = "") {
    int year = std::stoi(month.substr(0, 4)), mo = std::stoi(month.substr(4));
    std::string ud = ke_xml_listpack_encode_userdata3(type.c_str(), fkn, year, mo, 1, text, nullptr);
    std::string path = lvfx_write_list(archive, fkn, month, run, name.empty() ? type + ".ke2" : name,
                                       ud, "content of " + type, kTreeKey, es);
    ASSERT_FALSE(path.empty());
  }

  keLvTreeEnv env(bool lastOnly) {
    keLvTreeEnv e;
    e.archiveDir = archive;
    e.docDir = dir.file("doc");
    e.lastOnly = lastOnly;
    // Company 5 is refused and so yields the grey row, and only company 7 has a name; the others
    // show the bare number.
    e.permitted = [](int fkn) { return fkn != 5; };
    e.firmaName = [](int fkn) { return fkn == 7 ? std::string("Muster GmbH") : std::string(); };
    // Puts the file name into the label, so the expected rows reveal which entry was handed to the
    // callback.
    e.invoiceLabel = [](tevq_kesa_lv_data *d, tev_el_estack *) {
      return std::string("Rechnung #") + std::filesystem::path(d->fname).filename().string();
    };
    return e;
  }

  // The synthetic archive of the tests.
  void build() {
    // The three misc files differ in their text: the one beginning with "Rechnung" also appears in
    // the invoice group, the one with "Lieferschein" also among the delivery notes, and
    // "Lohnvorgabe" in neither.
    list(7, "202501", "0002", "list_vab_pdf");
    list(7, "202501", "0002", "list_dfu");
    list(7, "202501", "0002", "misc_pdf", "Rechnung 01/2025", "misc_pdf_0.ke2");
    list(7, "202501", "0002", "misc_pdf", "Lieferschein Lohn", "misc_pdf_1.ke2");
    list(7, "202501", "0002", "misc_pdf", "Lohnvorgabe Januar", "misc_pdf_2.ke2");
    list(7, "202501", "0002", "list_zzz");  // unknown type
    ASSERT_TRUE(ke_write_file(archive + "/000007/202501/0002/notes.txt", "x"));
    list(7, "202501", "0001", "list_vab_pdf");
    list(7, "202501", "kkpre", "list_ret");
    // In month 13 the newest run holds only an unknown type, which separates the two modes:
    // showing all runs brings up run 0001, showing the last run does not.
    list(7, "202413", "0001", "list_vab_pdf");
    list(7, "202413", "0002", "list_zzz");
    list(7, "202413", "kkpre", "list_ret");
    // A month without a single row to show disappears, and company 8 below disappears in the same
    // way.
    list(7, "202502", "0001", "list_zzz");  // nothing to show
    list(7, "202503", "001", "list_vab_pdf");  // three-digit run
    list(1, "202503", "0001", "list_vab_pdf");
    list(5, "202503", "0001", "list_vab_pdf");
    list(8, "202503", "0001", "list_zzz");  // company without anything to show
    // Company folders need exactly six digits. "00005" is one short and "00000A" has a letter, so
    // neither may add a row.
    std::filesystem::create_directories(archive + "/00005/202503/0001");
    std::filesystem::create_directories(archive + "/00000A/202503/0001");
    ke_write_file(archive + "/00000A/202503/0001/list_vab_pdf.ke2", "x");
  }
};

// Walks the rows depth first in their stored order, with two blanks per level and "[ ] " before a
// check row, so one comparison of lines covers order, nesting and check boxes.
void lvTreeDump(const std::vector<std::unique_ptr<keLvRow>> &rows, int depth,
                std::vector<std::string> *out) {
  for (const auto &r : rows) {
    out->push_back(std::string(2 * depth, ' ') + (r->check ? "[ ] " : "") + r->label);
    lvTreeDump(r->rows, depth + 1, out);
  }
}

std::vector<std::string> lvTreeLines(const std::vector<std::unique_ptr<keLvRow>> &rows) {
  std::vector<std::string> out;
  lvTreeDump(rows, 0, &out);
  return out;
}

}  // namespace

TEST_F(LvTree, AllRunsInOrder) {
  build();
  std::vector<std::unique_ptr<keLvRow>> top;
  // Starts at -1 so that a build which never sets the count is noticed.
  int failures = -1;
  ASSERT_EQ(ke_lv_tree_build(env(false), &top, &failures, es), 0);
  EXPECT_EQ(failures, 0);
  // Check rows sort behind plain ones because their key begins with "ZZ": in run 2
  // "Überweisungsdaten" comes before "Lieferschein". German collation files Ü with U, so it
  // follows "Lohnvorgabe". Months run from new to old, so 01.2025 precedes 13.2024, while runs
  // count upwards.
  std::vector<std::string> want = {
      "000001",
      "  [ ] 03.2025",
      "    [ ] Abrechnung 1",
      "      [ ] Lohnabrechnungsdatei (PDF)",
      "000005 keine Zugriffsberechtigung",
      "000007 Muster GmbH",
      "  [ ] 01.2025",
      "    [ ] Abrechnung 1",
      "      [ ] Lohnabrechnungsdatei (PDF)",
      "    [ ] Abrechnung 2",
      "      Lohnvorgabe Januar",
      "      Überweisungsdaten-Bank (DTA) Personal",
      "      [ ] Lieferschein Lohn",
      "      [ ] Lohnabrechnungsdatei (PDF)",
      "      [ ] Rechnung 01/2025",
      "    [ ] Kassenvorlauf/Beitragsschätzung",
      "      Abrechnungsdaten",
      "  [ ] 13.2024",
      "    [ ] Abrechnung 1",
      "      [ ] Lohnabrechnungsdatei (PDF)",
      "    [ ] Kassenvorlauf/Beitragsschätzung",
      "      Abrechnungsdaten",
      "  Rechnungen",
      "    Rechnung #misc_pdf_0.ke2",
      "  Lieferscheine",
      "    Lieferschein Lohn 01/2025",
  };
  EXPECT_EQ(lvTreeLines(top), want);

  // Records: company, month 13, the run, a list, the contribution estimate.
  const keLvRow &c7 = *top[2];
  EXPECT_STREQ(c7.data->s_type, "__fkn");
  EXPECT_EQ(c7.data->fkn, 7);
  EXPECT_EQ(std::string(c7.data->fname), archive + "/000007");
  // The refused company has no record, so code walking the rows has to test data before using it.
  EXPECT_EQ(top[1]->data, nullptr);
  EXPECT_EQ(top[1]->color, keLvRow::Grey);
  // The indexes from here on follow the expected lines above; a change in the sort order moves
  // them too.
  const keLvRow &m13 = *c7.rows[1];
  EXPECT_STREQ(m13.data->s_type, "__zr");
  EXPECT_EQ(m13.data->year, 2024);
  EXPECT_EQ(m13.data->mo, 13);
  const keLvRow &run2 = *c7.rows[0]->rows[1];
  EXPECT_STREQ(run2.data->s_type, "__seqnr");
  EXPECT_EQ(run2.data->seqnr, 2);
  const keLvRow &dfu = *run2.rows[1];
  EXPECT_STREQ(dfu.data->s_type, "list_dfu");
  EXPECT_EQ(dfu.data->flags, 2);
  EXPECT_EQ(dfu.data->seqnr, 2);
  EXPECT_EQ(std::string(dfu.data->fname), archive + "/000007/202501/0002/list_dfu.ke2");
  const keLvRow &inv = *run2.rows[4];
  EXPECT_STREQ(inv.data->s_type, "misc_pdf");
  EXPECT_EQ(inv.data->flags, 3);
  const keLvRow &kk = *c7.rows[0]->rows[2];
  EXPECT_STREQ(kk.data->s_type, "__kkpre");
  // The estimate belongs to no numbered run, so it carries -1, and so does the list below it.
  EXPECT_EQ(kk.data->seqnr, -1);
  EXPECT_EQ(kk.rows[0]->data->seqnr, -1);
  const keLvRow &invGroup = *c7.rows[2];
  // The same file has two records: below its run it stays a misc_pdf, in the group it is an "__rn"
  // whose description is the label from the callback.
  EXPECT_STREQ(invGroup.rows[0]->data->s_type, "__rn");
  EXPECT_STREQ(invGroup.rows[0]->data->s_desc, "Rechnung #misc_pdf_0.ke2");
}

TEST_F(LvTree, LastRunOnly) {
  build();
  std::vector<std::unique_ptr<keLvRow>> top;
  int failures = -1;
  keLvTreeEnv e = env(true);
  e.onlyFkn = 7;
  ASSERT_EQ(ke_lv_tree_build(e, &top, &failures, es), 0);
  // The run level is gone, so the run's lists and the estimate are sorted together below the
  // month. That is why "Kassenvorlauf" now stands before "Lieferschein" and not at the end.
  std::vector<std::string> want = {
      "000007 Muster GmbH",
      "  [ ] 01.2025",
      "    Lohnvorgabe Januar",
      "    Überweisungsdaten-Bank (DTA) Personal",
      "    [ ] Kassenvorlauf/Beitragsschätzung",
      "      Abrechnungsdaten",
      "    [ ] Lieferschein Lohn",
      "    [ ] Lohnabrechnungsdatei (PDF)",
      "    [ ] Rechnung 01/2025",
      // Run 0002 shows nothing, the estimate does: run 0001 is not read.
      "  [ ] 13.2024",
      "    [ ] Kassenvorlauf/Beitragsschätzung",
      "      Abrechnungsdaten",
      "  Rechnungen",
      "    Rechnung #misc_pdf_0.ke2",
      "  Lieferscheine",
      "    Lieferschein Lohn 01/2025",
  };
  EXPECT_EQ(lvTreeLines(top), want);
}

TEST_F(LvTree, UnreadableMiscFileIsLeftOutWithOneFailure) {
  list(3, "202501", "0001", "list_vab_pdf");
  // The name fits a misc file, but its description would have to come from the content, which is
  // no container. The row is dropped, the failure counted, and the other list of the run still
  // shows.
  ASSERT_TRUE(ke_write_file(archive + "/000003/202501/0001/misc_pdf_0.ke2", "not a container"));
  std::vector<std::unique_ptr<keLvRow>> top;
  int failures = 0;
  ASSERT_EQ(ke_lv_tree_build(env(false), &top, &failures, es), 0);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(lvTreeLines(top),
            (std::vector<std::string>{"000003", "  [ ] 01.2025", "    [ ] Abrechnung 1",
                                      "      [ ] Lohnabrechnungsdatei (PDF)"}));
  // The joined text belongs to the caller and is released with tev_free.
  char *all = tev_err_join(es, "\n");
  EXPECT_NE(std::string(all).find("getMiscTypeDesc() fails"), std::string::npos);
  tev_free(all);
}

TEST_F(LvTree, Documents) {
  std::string doc = dir.file("doc");
  // Names ending in ".dl" or ".dlgz" and names beginning with a dot are not shown. "b.PDF" checks
  // that the ending is recognised in upper case too.
  for (const char *name : {"a.pdf", "b.PDF", "c.txt", "d.pdf.dl", "e.dlgz", ".hidden.pdf"})
    ASSERT_TRUE(ke_write_file(doc + "/" + name, "x"));
  // The first line of the ".kedesc" file, without its carriage return, becomes the label of a.pdf;
  // the description file gets no row itself.
  ASSERT_TRUE(ke_write_file(doc + "/a.pdf.kedesc", "Jahresmeldung\r\nzweite Zeile\n"));
  std::vector<std::unique_ptr<keLvRow>> top;
  int failures = 0;
  // Nothing was written to the archive here, yet the build returns 0 and shows the documents
  // alone.
  ASSERT_EQ(ke_lv_tree_build(env(false), &top, &failures, es), 0);
  ASSERT_EQ(top.size(), 1u);
  // These rows are not in alphabetical order of their labels: "Jahresmeldung" comes after "PDF:
  // b.PDF".
  EXPECT_EQ(lvTreeLines(top), (std::vector<std::string>{"KesaOnline Dokumente", "  c.txt",
                                                        "  PDF: b.PDF", "  Jahresmeldung"}));
  EXPECT_EQ(top[0]->color, keLvRow::Magenta);
  EXPECT_STREQ(top[0]->data->s_type, "__doc");
  EXPECT_EQ(top[0]->rows[0]->data->flags, 2);
  EXPECT_EQ(top[0]->rows[1]->data->flags, 3);
  // The record keeps the file name although the row shows the description. The proposed export
  // name and suffix are derived from the record, not from the label.
  EXPECT_STREQ(top[0]->rows[2]->data->s_desc, "a.pdf");
  EXPECT_EQ(top[0]->rows[2]->data->fkn, 0);
}
