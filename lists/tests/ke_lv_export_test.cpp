// The pure parts of the export: proposed names and suffixes, the date
// answers, the DTAUS and SEPA rewrites, the invoice label and the viewer's
// argument list.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "ke_lv_export.h"
#include "ke_pdf_viewer.h"
#include "ke_tempdir.h"
#include "lv_fixture.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevq_kesa_lv_data.h"

namespace {

// Owns one record for the length of a test case and frees it at the end of the scope. It must not
// be copied, since both copies would free the same record.
struct LvExpEntry {
  tevq_kesa_lv_data *d = tevq_kesa_lv_data_new();
  LvExpEntry(const char *type, const char *desc, const char *desc2, int flags, int fkn = 0,
             int year = 0, int mo = 0) {
    tevq_kesa_lv_data_set(&d->s_type, type);
    tevq_kesa_lv_data_set(&d->s_desc, desc);
    tevq_kesa_lv_data_set(&d->s_desc2, desc2);
    d->flags = flags;
    d->fkn = fkn;
    d->year = year;
    d->mo = mo;
  }
  ~LvExpEntry() { tevq_kesa_lv_data_free(d); }
};

}  // namespace

// The name is the description with umlauts spelled out and blanks and punctuation dropped, then
// the company in six digits and the year and month in two each: company 123 in March 2025 gives
// "-000123-2503". Without a description the type stands in; the document, with company 0, gets no
// such tail. The suffix follows the type, and for misc_data it is taken from desc2, where a path
// or eleven letters after the dot is rejected and leaves it empty.
TEST(LvExport, NameAndSuffix) {
  struct Case {
    const char *type, *desc, *desc2;
    int flags, fkn, year, mo;
    const char *name, *suffix;
    bool rejected;
  } cases[] = {
      {"list_dfu", "Überweisungsdaten-Bank (DTA) Personal", nullptr, 2, 123, 2025, 3,
       "Ueberweisungsdaten-BankDTAPersonal-000123-2503", ".dta", false},
      {"list_sepa", "Überweisungsdaten-Bank (SEPA) Personal", nullptr, 2, 123, 2025, 3,
       "Ueberweisungsdaten-BankSEPAPersonal-000123-2503", "", false},
      {"list_vab_pdf", "Lohnabrechnungsdatei (PDF)", nullptr, 3, 7, 2024, 12,
       "LohnabrechnungsdateiPDF-000007-2412", ".pdf", false},
      {"misc_csv", "Jahres, Übersicht; {ä}!", ".txt", 2, 1, 2025, 1,
       "JahresUebersichtae-000001-2501", ".csv", false},
      {"misc_data", "Export 'Stundenzettel'", ".XLSX", 2, 1, 2025, 1,
       "ExportStundenzettel-000001-2501", ".XLSX", false},
      {"misc_data", "Export", "../../x", 2, 1, 2025, 1, "Export-000001-2501", "", true},
      {"misc_data", "Export", ".abcdefghijk", 2, 1, 2025, 1, "Export-000001-2501", "", true},
      {"__doc", "a.pdf", nullptr, 3, 0, 0, 0, "apdf", ".pdf", false},
      {"list_ret", nullptr, nullptr, 2, 5, 2025, 2, "list_ret-000005-2502", "", false},
  };
  for (const Case &c : cases) {
    LvExpEntry e(c.type, c.desc, c.desc2, c.flags, c.fkn, c.year, c.mo);
    // Starts as the opposite of the expected value, so a call that leaves the flag unset fails the
    // case.
    bool rejected = !c.rejected;
    EXPECT_EQ(ke_lv_export_name(e.d), c.name) << c.desc;
    EXPECT_EQ(ke_lv_export_suffix(e.d, &rejected), c.suffix) << c.desc;
    EXPECT_EQ(rejected, c.rejected) << c.desc;
  }
  EXPECT_EQ(ke_lv_export_suffix(nullptr), ".pdf");  // the merge
}

// The cut at 512 characters applies to the description alone, so the company and month remain at
// the end of even the longest name.
TEST(LvExport, LongDescriptionIsCut) {
  std::string desc(3000, 'x');
  LvExpEntry e("misc_pdf", desc.c_str(), nullptr, 3, 1, 2025, 1);
  EXPECT_EQ(ke_lv_export_name(e.d), std::string(512, 'x') + "-000001-2501");
}

TEST(LvExport, SuffixAppended) {
  EXPECT_EQ(ke_lv_export_apply_suffix("/m/x", ".dta"), "/m/x.dta");
  EXPECT_EQ(ke_lv_export_apply_suffix("/m/x.pdf", ".pdf"), "/m/x.pdf");
  EXPECT_EQ(ke_lv_export_apply_suffix("/m/x", ""), "/m/x");
  EXPECT_EQ(ke_lv_export_apply_suffix("/m/x.xlsx", ".xlsx"), "/m/x.xlsx");
  // Only the complete suffix at the end counts as present; ".pd" is kept as part of the name and
  // ".pdf" is added after it.
  EXPECT_EQ(ke_lv_export_apply_suffix("/m/x.pd", ".pdf"), "/m/x.pd.pdf");
}

// The creation date stands at offset 50 as DDMMYY. The two-digit year turns over between 69 and
// 70: 69 is read as 2069, 70 as 1970.
TEST(LvExport, DtaDates) {
  std::string dta = lvfx_dta(29, 6, 25);
  ASSERT_EQ(dta.substr(50, 6), "290625");
  QDate created = ke_lv_dta_creation(dta);
  EXPECT_EQ(created, QDate(2025, 6, 29));
  EXPECT_EQ(ke_lv_dta_creation(lvfx_dta(1, 1, 69)), QDate(2069, 1, 1));
  EXPECT_EQ(ke_lv_dta_creation(lvfx_dta(1, 1, 70)), QDate(1970, 1, 1));
  // 31 February has the right digits but is no calendar day, and a text of 40 characters ends
  // before the date begins. Both give an invalid QDate instead of a guessed one.
  EXPECT_FALSE(ke_lv_dta_creation(lvfx_dta(31, 2, 25)).isValid());
  EXPECT_FALSE(ke_lv_dta_creation(dta.substr(0, 40)).isValid());

  // The check gives 0 for a usable date, 1 for one before the creation date and 2 for one more
  // than 15 days after it. Counted from 29 June, 14 July is day 15 and passes, 15 July is day 16
  // and does not. Day and month need two digits, while dashes serve as well as dots.
  struct Case {
    const char *answer;
    bool valid;
    int check;
  } cases[] = {
      {"29.06.2025", true, 0}, {"14.07.2025", true, 0}, {"15.07.2025", true, 2},
      {"28.06.2025", true, 1}, {"1.7.2025", false, 0},  {"31.06.2025", false, 0},
      {"14-07-2025", true, 0}, {"ab.cd.efgh", false, 0},
  };
  for (const Case &c : cases) {
    QDate d = ke_lv_date_answer(c.answer);
    EXPECT_EQ(d.isValid(), c.valid) << c.answer;
    // The range check is made only for answers that parsed, as an invalid date has no distance to
    // the creation date.
    if (c.valid) EXPECT_EQ(ke_lv_dta_check(created, d), c.check) << c.answer;
  }
}

TEST(LvExport, DtaWriteAtOffset95) {
  KeTempDir dir;
  std::string path = dir.file("dta");
  std::string dta = lvfx_dta(29, 6, 25);
  ASSERT_TRUE(ke_write_file(path, dta));
  tev_el_estack *es = tev_err_new();
  // The date goes in as DDMMYYYY over the eight characters at offsets 95 to 102. The file must
  // keep its length and its other bytes, because the fields are found by position; the comparisons
  // below cover the parts before and after.
  ASSERT_EQ(ke_lv_dta_write(path.c_str(), QDate(2025, 7, 14), es), 0);
  std::string out = ke_read_file(path);
  ASSERT_EQ(out.size(), dta.size());
  EXPECT_EQ(out.substr(95, 8), "14072025");
  EXPECT_EQ(out.substr(0, 95), dta.substr(0, 95));
  EXPECT_EQ(out.substr(103), dta.substr(103));
  tev_err_free(es);
}

TEST(LvExport, SepaFindAndWrite) {
  // -2 means that the place for the date was found but does not directly hold a YYYY-MM-DD date,
  // be it a nested element or another notation; -1 means that there is no such place.
  EXPECT_EQ(ke_lv_sepa_find(lvfx_sepa("<Dt>2025-07-01</Dt>")), -2);
  EXPECT_EQ(ke_lv_sepa_find(lvfx_sepa("1.7.2025")), -2);
  EXPECT_EQ(ke_lv_sepa_find("<Document></Document>"), -1);
  std::string sepa = lvfx_sepa("2025-07-01");
  long pos = ke_lv_sepa_find(sepa);
  ASSERT_GT(pos, 0);
  EXPECT_EQ(sepa.substr(pos, 10), "2025-07-01");
  // The tag beyond the first 8190 characters is found too.
  std::string longer = "<!--" + std::string(9000, ' ') + "-->" + sepa;
  // The comment put in front is 4 + 9000 + 3 = 9007 characters long, so the position moves by just
  // that much.
  EXPECT_EQ(ke_lv_sepa_find(longer), pos + 9007);

  KeTempDir dir;
  std::string path = dir.file("sepa.xml");
  ASSERT_TRUE(ke_write_file(path, sepa));
  tev_el_estack *es = tev_err_new();
  // The position comes from the earlier search in the same text. Old and new date both have ten
  // characters, so the date can be replaced without moving what follows.
  ASSERT_EQ(ke_lv_sepa_write(path.c_str(), pos, QDate(2026, 1, 5), es), 0);
  EXPECT_EQ(ke_read_file(path), lvfx_sepa("2026-01-05"));
  tev_err_free(es);
}

// A missing number or date drops its part of the label together with the word before it. A number
// is cut to 31 characters: of 40 nines, 31 remain and the date still follows.
TEST(LvExport, InvoiceLabel) {
  KeTempDir dir;
  struct Case {
    std::string number, date, label;
  } cases[] = {
      {"4711", "20250131", "Rechnung #4711 vom 31.01.2025"},
      {"4711", "", "Rechnung #4711"},
      {"", "20250131", "Rechnung vom 31.01.2025"},
      {std::string(40, '9'), "20250131", "Rechnung #" + std::string(31, '9') + " vom 31.01.2025"},
  };
  tev_el_estack *es = tev_err_new();
  for (const Case &c : cases) {
    std::string path = dir.file("inv.pdf");
    ASSERT_TRUE(ke_write_file(path, lvfx_invoice_pdf(c.number, c.date)));
    std::string label;
    EXPECT_EQ(ke_lv_invoice_label(path.c_str(), &label, es), 0);
    EXPECT_EQ(label, c.label);
  }
  std::string label;
  // On failure the call returns 1 but still sets the plain label, so the caller has a text to
  // show.
  EXPECT_EQ(ke_lv_invoice_label(dir.file("missing.pdf").c_str(), &label, es), 1);
  EXPECT_EQ(label, "Rechnung");
  tev_err_free(es);
}

TEST(LvExport, ViewerArguments) {
  // Blanks and quotes in the file name would split it if it were inserted before the parameters
  // are split; here it has to arrive as one unchanged argument.
  const QString file = QStringLiteral("/tmp/a b \"c\".pdf");
  struct Case {
    const char *prog, *params;
    QString program;
    QStringList args;
  } cases[] = {
      {nullptr, nullptr, QStringLiteral("xdg-open"), {file}},
      {"", "/p", QStringLiteral("xdg-open"), {file}},
      {"/usr/bin/viewer", nullptr, QStringLiteral("/usr/bin/viewer"), {file}},
      {"/usr/bin/viewer", "/p", QStringLiteral("/usr/bin/viewer"), {QStringLiteral("/p"), file}},
      {"/usr/bin/viewer", "/p %f", QStringLiteral("/usr/bin/viewer"), {QStringLiteral("/p"), file}},
      {"/usr/bin/viewer", "--page=1 \"--file=%f\" ;rm", QStringLiteral("/usr/bin/viewer"),
       {QStringLiteral("--page=1"), QStringLiteral("--file=") + file, QStringLiteral(";rm")}},
  };
  // With an empty program the parameters are ignored, as "/p" in the second case shows. In the
  // last case ";rm" stays an ordinary argument, since no shell reads it.
  for (const Case &c : cases) {
    kePdfViewerCmd cmd = ke_pdf_viewer_command(c.prog, c.params, file);
    EXPECT_EQ(cmd.program, c.program) << (c.params ? c.params : "");
    EXPECT_EQ(cmd.args, c.args) << (c.params ? c.params : "");
  }
}

// A part of the merge folder: the stored entry deciphered byte for byte into a
// new file of its own (only the owner may read it), nothing else beside it;
// an existing name, a wrong key or a missing folder give an error and leave
// no file behind.
TEST(LvExport, PartOfTheMergeFolder) {
  KeTempDir dir;
  const std::string key = "00112233445566778899aabbccddeeff";
  static const char head[] = "%PDF-1.4\n\x00\xff binary";
  // The head contains a zero byte, so its length is given explicitly; built from the pointer
  // alone, the string would end there. The - 1 leaves out the closing zero of the literal.
  const std::string content = std::string(head, sizeof head - 1) + std::string(5000, 'x');
  tev_el_estack *es = tev_err_new();
  std::string stored = lvfx_write_list(dir.file("archive"), 1, "202501", "0001", "a.ke2",
                                       "list_vab_pdf;1;2025;1;1", content, key, es);
  ASSERT_FALSE(stored.empty());
  std::filesystem::create_directories(dir.file("mrg"));
  const std::string part = dir.file("mrg/0.pdf");
  EXPECT_EQ(ke_lv_export_part(stored.c_str(), part.c_str(), key.c_str(), es), 0);
  EXPECT_TRUE(ke_read_file(part) == content);
  // Compares the full set of permission bits, so a right for group or others fails the test as
  // well as a missing one for the owner.
  EXPECT_EQ(std::filesystem::status(part).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // Counts everything except directories, so a temporary file left beside the part would make it
  // two.
  size_t files = 0;
  for (const auto &e : std::filesystem::directory_iterator(dir.file("mrg"))) files += !e.is_directory();
  EXPECT_EQ(files, 1u);
  EXPECT_EQ(es->count, 0);

  struct Case {
    const char *name;
    std::string target, key;
    bool existed;
  } cases[] = {
      {"existing name", part, key, true},
      {"wrong key", dir.file("mrg/1.pdf"), "ffeeddccbbaa99887766554433221100", false},
      {"missing folder", dir.file("missing/0.pdf"), key, false},
  };
  for (const Case &c : cases) {
    // Without clearing, lines from the case before would satisfy the check that this failure
    // reports something.
    tev_err_clear(es);
    EXPECT_EQ(ke_lv_export_part(stored.c_str(), c.target.c_str(), c.key.c_str(), es), 1) << c.name;
    EXPECT_GT(es->count, 0) << c.name;
    // The existing part has to survive the refused call, while the other two targets must not
    // appear, not even empty or half written.
    EXPECT_EQ(std::filesystem::exists(c.target), c.existed) << c.name;
  }
  EXPECT_TRUE(ke_read_file(part) == content);  // the existing part is left as it was
  tev_err_free(es);
}
