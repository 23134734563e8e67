// The run package: golden plain texts of fixture periods deciphered with the
// private key of a test key pair, the header, the change protocol, and a
// period left untouched when only the protocol is computed.

#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "ke_prepare_run.h"
#include "ke_run_fixture.h"
#include "ke_tempdir.h"
#include "ke_xml_config.h"
#include "ke_xml_eau.h"
#include "ke_xml_firma.h"
#include "ke_xml_info.h"
#include "ke_xml_note.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "tev_xml2_diff_prot.h"
#include "tevqKesaSpool.h"

namespace {

// Owns a protocol and prints it for comparison. Hand it on by pointer: a copy would share p, and
// both destructors would free it.
struct Prot {
  struct tev_xml2_diff_prot *p =
      static_cast<struct tev_xml2_diff_prot *>(tev_xml2_diff_prot_new(nullptr, nullptr));
  ~Prot() { tev_xml2_diff_prot_free(p); }
  std::string text() const {
    std::string out;
    for (const xml2_list *lp = p->el_list; lp; lp = lp->next) {
      auto *e = static_cast<const tev_xml2_diff_prot_el *>(lp->v);
      // The new value comes before the old one, so a change from 0 to 1 ends in "|1|0|". A missing
      // value prints as "-", which keeps it apart from an empty one.
      for (const char *f : {e->level, e->name, e->fl_key, e->fl_hd, e->val_new, e->val_old}) {
        out += f ? f : "-";
        out += '|';
      }
      out += '\n';
    }
    return out;
  }
};

// Every file of a folder tree with its bytes.
std::map<std::string, std::string> snapshot(const std::string &dir) {
  // Keyed by path, so comparing two maps shows added, removed and changed files alike. Folders are
  // not recorded; a new empty one would go unnoticed.
  std::map<std::string, std::string> files;
  for (const auto &e : std::filesystem::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files[e.path().string()] = ke_read_file(e.path().string());
  return files;
}

// Employees without the one-month values, so that a comparison shows only
// what a test changes.
void quiet(KeRunFixture &f) {
  // Works on the objects in memory, so it has to come before the first writePeriod. Called later,
  // the cleared values would themselves appear as changes between two periods.
  ke_xml_set_text(&f.company.firma()->text_u, nullptr);
  for (l_xml2_el_personal *p : f.company.employees()) {
    ke_xml_set_text(&p->text_u, nullptr);
    ke_xml_set_text(&p->fl_uml_erst, nullptr);
    tev_xml2_el_list_free(p->ums_list, l_xml2_el_personal_ums_free);
    p->ums_list = nullptr;
    tev_xml2_el_list_free(p->erst_list, l_xml2_el_personal_erst_free);
    p->erst_list = nullptr;
  }
}

// A test makes a difference by changing an employee between two writePeriod calls: the earlier
// period keeps the old value on disk, the later one gets the new. run then builds the package from
// those files and returns its deciphered text.
class RunPackage : public ::testing::Test {
 protected:
  KeRunFixture f;
  KeTempDir out;
  l_xml2_el_personal *anna = f.company.addEmployee(1, "Meier", "Anna");
  l_xml2_el_personal *bernd = f.company.addEmployee(2, "Schulz", "Bernd");

  // Builds the package of the period; "" on failure.
  std::string run(int year, int mo, const keRunOptions &o = {}, Prot *prot = nullptr) {
    // Each call writes to the same name, so a test that needs the file itself reads the package of
    // its last run.
    const std::string path = out.file("data.ke2");
    int rc = keRunPrepare(f.env(year, mo), path.c_str(), prot ? prot->p : nullptr, 7, o, f.st);
    // EXPECT and not ASSERT, since the fatal form can't be used in a function that returns a
    // value. A caller's search for absent text would succeed on "", but the test has already
    // failed here.
    EXPECT_EQ(rc, 0) << f.st.text();
    return rc == 0 ? f.decrypt(path) : std::string();
  }
};

// No earlier period exists to compare with, so the records go out whole. The run is final, and
// preBa then leaves no FL_PRE_BA in the header although it is set; HeaderAndRunOptions shows the
// same option taking effect in a provisional run.
TEST_F(RunPackage, FirstPeriodInsertsEveryRecord) {
  ASSERT_TRUE(f.writePeriod(2025, 1));
  keRunOptions o;
  o.isFinal = true;
  o.preBa = true;
  std::string plain = run(2025, 1, o);
  EXPECT_EQ(plain, KeRunFixture::golden("first_period.xml", plain));
  EXPECT_NE(plain.find("<IS_FINAL>1</IS_FINAL>"), std::string::npos);
  EXPECT_EQ(plain.find("FL_PRE_BA"), std::string::npos);
  EXPECT_EQ(plain.find("DIFF_PROT"), std::string::npos);
}

TEST_F(RunPackage, OneChangedFieldGivesOneUpdateWithThatField) {
  quiet(f);
  ASSERT_TRUE(f.writePeriod(2025, 1));
  // January is already on disk with the old tax class, so this becomes the only difference in
  // February. The company record is equal in both periods and must be left out altogether.
  ke_xml_set_text(&bernd->stkl, "3");
  ASSERT_TRUE(f.writePeriod(2025, 2));
  Prot prot;
  std::string plain = run(2025, 2, {}, &prot);
  EXPECT_EQ(plain, KeRunFixture::golden("one_field.xml", plain));
  EXPECT_EQ(plain.find("<FIRMA"), std::string::npos);
  EXPECT_EQ(prot.text(), KeRunFixture::golden("one_field_prot.txt", prot.text()));
}

TEST_F(RunPackage, DeletedEmployee) {
  quiet(f);
  ASSERT_TRUE(f.writePeriod(2025, 1));
  ke_xml_set_text(&bernd->is_del, "1");
  ke_xml_set_text(&bernd->adat, "31.01.2025");
  ASSERT_TRUE(f.writePeriod(2025, 2));
  std::string plain = run(2025, 2);
  EXPECT_EQ(plain, KeRunFixture::golden("deleted.xml", plain));

  // The protocol of the change window leaves deleted employees out.
  Prot prot;
  // A null path asks for the protocol alone. Bernd is the only employee who changed, so leaving
  // out the deleted ones empties it.
  ASSERT_EQ(keRunPrepare(f.env(2025, 2), nullptr, prot.p, 0x47, {.skipDeleted = true}, f.st), 0)
      << f.st.text();
  EXPECT_EQ(prot.text(), "");

  // Gone from the next period: a failure in March, nothing in January.
  ASSERT_TRUE(f.writePeriod(2025, 3));
  // writePeriod saves every employee of the company, so his file has to be taken away afterwards.
  std::filesystem::remove(f.personalPath(2025, 3, 2));
  const std::string path = out.file("x.ke2");
  EXPECT_EQ(keRunPrepare(f.env(2025, 3), path.c_str(), nullptr, 7, {}, f.st), 1);
  // The two literals join to one search text, in which employee number 2 is padded to six digits.
  EXPECT_NE(f.st.text().find("000002" "0000p.xml' not exists"), std::string::npos) << f.st.text();
  EXPECT_NE(f.st.text().find("cmpFile() fails"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(RunPackage, DeletedEmployeeGoneInJanuary) {
  quiet(f);
  // Set before both periods, so December, the base of the comparison, already holds him as
  // deleted. Only then may his file be absent in January without failing the run.
  ke_xml_set_text(&bernd->is_del, "1");
  ASSERT_TRUE(f.writePeriod(2024, 12));
  ASSERT_TRUE(f.writePeriod(2025, 1));
  std::filesystem::remove(f.personalPath(2025, 1, 2));
  std::string plain = run(2025, 1);
  EXPECT_EQ(plain.find("<PNR>2</PNR>"), std::string::npos);
  // Also shows that the package has content: the check for employee 2 would pass on an empty text
  // too.
  EXPECT_NE(plain.find("<PNR>1</PNR>"), std::string::npos);  // U_VJ travels in January
}

// Month 13 and January both hold tax class 4, December the former one. A comparison with month 12
// would therefore report STKL, and its absence shows that month 13 was the base.
TEST_F(RunPackage, JanuaryComparesWithTheHighestMonthOfTheYearBefore) {
  quiet(f);
  ASSERT_TRUE(f.writePeriod(2024, 12));
  ke_xml_set_text(&anna->stkl, "4");  // changed in the 13th month, kept in January
  ASSERT_TRUE(f.writePeriod(2024, 13));
  ASSERT_TRUE(f.writePeriod(2025, 1));
  std::string plain = run(2025, 1);
  EXPECT_EQ(plain, KeRunFixture::golden("january.xml", plain));
  EXPECT_EQ(plain.find("<STKL>"), std::string::npos);
  EXPECT_NE(plain.find("<U_VJ>2.00</U_VJ>"), std::string::npos);
}

TEST_F(RunPackage, RecalculationPeriodComparesWithTheMonthBefore) {
  quiet(f);
  ASSERT_TRUE(f.writePeriod(2024, 12));
  ke_xml_set_text(&anna->kk, "2");
  ASSERT_TRUE(f.writePeriod(2024, 13));
  // The sequence number belongs to the run and not to the period files, so it can be set after
  // writing. It appears as the fifth part of USERDATA, behind month 13.
  f.info->seqnr = tev_strdup("3");
  std::string plain = run(2024, 13);
  EXPECT_EQ(plain, KeRunFixture::golden("month13.xml", plain));
  EXPECT_NE(plain.find("USERDATA=\"run;000123;2024;13;3;\""), std::string::npos);
}

// The extra files lie in the March folder but carry the month and year they recalculate in their
// names. Anna's two January files come from the same unchanged object, which makes them equal.
TEST_F(RunPackage, RecalculationAndWageSumEntries) {
  quiet(f);
  ASSERT_TRUE(f.writePeriod(2025, 2));
  ASSERT_TRUE(f.writePeriod(2025, 3));
  const std::string dir = f.periodDir(2025, 3);
  // New calculation of January equal to its base: an entry without PERSONAL.
  ASSERT_TRUE(f.writePersonalAs(anna, tevqKesaSpool::fileName(SPOOL_FT_PERSONAL_NEU, 1, 1, 2025,
                                                             dir.c_str()),
                                "KE_PERSONAL_NEU"));
  ASSERT_TRUE(f.writePersonalAs(anna, tevqKesaSpool::fileName(SPOOL_FT_PERSONAL_BASE, 1, 1, 2025,
                                                             dir.c_str()),
                                nullptr));
  // Back-calculation of February with another tax class than the master file.
  ke_xml_set_text(&bernd->stkl, "5");
  ASSERT_TRUE(f.writePersonalAs(bernd, tevqKesaSpool::fileName(SPOOL_FT_PERSONAL_NACH, 2, 2,
                                                              2025, dir.c_str()),
                                "KE_PERSONAL_NACH"));
  // Wage sums of February: the whole record.
  ASSERT_TRUE(f.writePersonalAs(anna, tevqKesaSpool::fileName(SPOOL_FT_PERSONAL_LSUM, 1, 2, 2025,
                                                             dir.c_str()),
                                "KE_PERSONAL_LSUM"));
  Prot prot;
  std::string plain = run(2025, 3, {}, &prot);
  EXPECT_EQ(plain, KeRunFixture::golden("recalc.xml", plain));
  EXPECT_EQ(prot.text(), KeRunFixture::golden("recalc_prot.txt", prot.text()));
}

// Runs the same period three times: with bare defaults, with everything set, and with a batch run
// mode. Without a sequence number its part of USERDATA stays empty (";02;;"), and without a
// configuration there is no KE_TRANSFER.
TEST_F(RunPackage, HeaderAndRunOptions) {
  quiet(f);
  ASSERT_TRUE(f.writePeriod(2025, 1));
  ASSERT_TRUE(f.writePeriod(2025, 2));
  std::string plain = run(2025, 2);
  EXPECT_NE(plain.find(" TYPE=\"KE_PACK\""), std::string::npos);
  EXPECT_NE(plain.find(" USERDATA=\"run;000123;2025;02;;\""), std::string::npos) << plain;
  EXPECT_EQ(plain.find("KE_TRANSFER"), std::string::npos);

  f.info->seqnr = tev_strdup("5");
  // The flag in info does not make the run final: isFinal stays unset in the options, and the
  // package must come without IS_FINAL.
  f.info->is_final = tev_strdup("1");
  auto *config = static_cast<ke_xml_config *>(ke_xml_config_new(nullptr, nullptr));
  config->uuid = tev_strdup("0f1e2d3c-aaaa-bbbb-cccc-000000000001");
  config->fl_dta_send_www = tev_strdup("1");
  config->fl_dta_backup_notes = tev_strdup("1");
  auto *notes = static_cast<ke_xml_note_box *>(ke_xml_note_box_new(nullptr, nullptr));
  notes->note_firma = static_cast<ke_xml_note_firma *>(ke_xml_note_firma_new(nullptr, nullptr));
  notes->note_firma->id_seqnr = tev_strdup("4");
  // The null entry ends the list.
  static const char *const keys[] = {"atz", "bula", "itsg", nullptr};
  keRunEnv env = f.env(2025, 2);
  // The environment keeps bare pointers to config and notes, so both may be freed only after the
  // last keRunPrepare that uses it.
  env.config = config;
  env.notes = notes;
  env.moduleKeys = keys;
  // Switches off one key of the three: atz and itsg must appear as MOD, bula must not.
  env.moduleActive = [](const char *k) { return std::string(k) != "bula"; };
  env.kkRelease = "2025-01";
  keRunOptions o;
  o.preBa = true;
  o.autoRun = true;
  o.message = "Bitte schnell";
  o.flReturnMail = true;
  o.returnMail = "lohn@example.org";
  o.flEil = true;
  const std::string path = out.file("opts.ke2");
  ASSERT_EQ(keRunPrepare(env, path.c_str(), nullptr, 7, o, f.st), 0) << f.st.text();
  plain = f.decrypt(path);
  for (const char *want :
       {" USERDATA=\"run;000123;2025;02;5;\"", "<KE_UUID>0f1e2d3c-aaaa-bbbb-cccc-000000000001",
        "<KE_TRANSFER>browser</KE_TRANSFER>", "<KK_RELEASE>2025-01</KK_RELEASE>",
        "<FL_PRE_BA>1</FL_PRE_BA>", "<AUTO_RUN>1</AUTO_RUN>", "<TEV_MSG>Bitte schnell</TEV_MSG>",
        "<RETURN_MAIL>lohn@example.org</RETURN_MAIL>", "<FL_RETURN_MAIL>1</FL_RETURN_MAIL>",
        "<FL_EIL>1</FL_EIL>", "<MOD>atz</MOD>", "<MOD>itsg</MOD>", "<NOTE_BOX>",
        "<ID_SEQNR>4</ID_SEQNR>", "<KE_VERSION>25.0.4</KE_VERSION>"})
    EXPECT_NE(plain.find(want), std::string::npos) << want << "\n" << plain;
  EXPECT_EQ(plain.find("<MOD>bula</MOD>"), std::string::npos);
  EXPECT_EQ(plain.find("IS_FINAL"), std::string::npos);  // a provisional run

  // A batch run mode sends by the program's own route whatever is configured.
  env.runMode = 4;
  ASSERT_EQ(keRunPrepare(env, path.c_str(), nullptr, 7, o, f.st), 0) << f.st.text();
  EXPECT_NE(f.decrypt(path).find("<KE_TRANSFER>wd</KE_TRANSFER>"), std::string::npos);
  ke_xml_note_box_free(notes);
  ke_xml_config_free(config);
}

// Checks the raw file, without the fixture's decrypt: the attributes can be read, the employee's
// name can't, and the session key opens with plain openssl.
TEST_F(RunPackage, FileIsEncipheredAndItsKeyOpensWithOpenssl) {
  ASSERT_TRUE(f.writePeriod(2025, 1));
  std::string plain = run(2025, 1);
  const std::string raw = ke_read_file(out.file("data.ke2"));
  EXPECT_NE(raw.find(" CRYPTINFO=\""), std::string::npos);
  EXPECT_EQ(raw.find("Meier"), std::string::npos);
  EXPECT_NE(raw.find("TEV_XML2_CRYPT_MAC"), std::string::npos);
  size_t d = raw.find(" DATA=\"");
  ASSERT_NE(d, std::string::npos);
  // The search text is 7 characters long, so d + 7 is the first character of the value and the
  // next quote ends it. The blank in front keeps longer attribute names that end in DATA from
  // matching.
  ke_write_file(out.file("sealed.b64"), raw.substr(d + 7, raw.find('"', d + 7) - d - 7) + "\n");
  std::string hex;
  // Decodes the value, opens it with the private key and OAEP padding, and prints the result as
  // hex digits without blanks or line ends.
  ASSERT_EQ(ke_run("openssl base64 -d -A -in '" + out.file("sealed.b64") + "' -out '" +
                       out.file("sealed.bin") + "' && openssl pkeyutl -decrypt -inkey '" +
                       KeRunFixture::privateKey() + "' -pkeyopt rsa_padding_mode:oaep -in '" +
                       out.file("sealed.bin") + "' | od -An -tx1 | tr -d ' \\n'",
                   &hex),
            0);
  // 32 hex digits are a key of 16 bytes.
  EXPECT_EQ(hex.size(), 32u);
}

TEST(RunPackageKeys, CompanyWithoutKeyStillGetsAnEncipheredPackage) {
  // false leaves out addCompanyKey. The package must still open with the test's private key, whose
  // public half lies in the program folder.
  KeRunFixture f(false);
  f.company.addEmployee(1, "Meier", "Anna");
  ASSERT_TRUE(f.writePeriod(2025, 1));
  KeTempDir out;
  const std::string path = out.file("data.ke2");
  ASSERT_EQ(keRunPrepare(f.env(2025, 1), path.c_str(), nullptr, 7, {}, f.st), 0) << f.st.text();
  const std::string raw = ke_read_file(path);
  EXPECT_NE(raw.find(" DATA=\""), std::string::npos);
  EXPECT_EQ(raw.find("Meier"), std::string::npos);
  EXPECT_NE(f.decrypt(path).find("<NAME>Meier</NAME>"), std::string::npos);
}

TEST(RunPackageKeys, MissingServiceKeyFailsClearly) {
  KeRunFixture f;
  ASSERT_TRUE(f.writePeriod(2025, 1));
  // Removes this fixture's own copy; the key pair shared by the test program stays intact for the
  // other tests.
  std::filesystem::remove(f.programDir + "/etc/tev.pub");
  KeTempDir out;
  const std::string path = out.file("data.ke2");
  EXPECT_EQ(keRunPrepare(f.env(2025, 1), path.c_str(), nullptr, 7, {}, f.st), 1);
  EXPECT_NE(f.st.text().find("tev.pub' is missing"), std::string::npos) << f.st.text();
  EXPECT_FALSE(std::filesystem::exists(path));
}

// The queries are stored with state 0 and have to stay so on disk, while protocol and package
// already show 1. The query is added before both periods, so the state is the only difference.
TEST_F(RunPackage, ProtocolOnlyChangesNoFile) {
  quiet(f);
  auto *q = static_cast<l_xml2_el_eau_abfrage *>(l_xml2_el_eau_abfrage_new(nullptr, nullptr));
  q->seqnr = tev_strdup("1");
  q->fl_status = tev_strdup("0");
  tev_xml2_el_list_append(&anna->eau_abfrage_list, q);
  ASSERT_TRUE(f.writePeriod(2025, 1));
  ASSERT_TRUE(f.writePeriod(2025, 2));
  // Taken once the periods are written. The package of the later run goes to the separate folder
  // out and so can't disturb the comparison.
  const auto before = snapshot(f.owner.datHome());
  Prot prot;
  ASSERT_EQ(keRunPrepare(f.env(2025, 2), nullptr, prot.p, 0x47, {}, f.st), 0) << f.st.text();
  EXPECT_EQ(snapshot(f.owner.datHome()), before);
  // The protocol and the package show the queries as sent.
  EXPECT_NE(prot.text().find("|1|0|"), std::string::npos) << prot.text();
  std::string plain = run(2025, 2);
  EXPECT_NE(plain.find("<FL_STATUS>1</FL_STATUS>"), std::string::npos) << plain;
  EXPECT_EQ(snapshot(f.owner.datHome()), before);
}

}  // namespace
