// Import of data and list packages written by the program's own writers:
// opening with the company key and the checks of a package, the new period
// built beside the old one, refusals that leave the data directory as it
// was, and list packages landing in the archive.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <strings.h>
#include <vector>

#include "common_xml.h"
#include "data_access_fixture.h"
#include "firma_files.h"
#include "globals.h"
#include "ke_fixture_company.h"
#include "ke_fixture_import.h"
#include "ke_fixture_pack.h"
#include "ke_imp_data.h"
#include "ke_imp_env.h"
#include "ke_imp_listpack.h"
#include "ke_imp_open.h"
#include "ke_tempdir.h"
#include "ke_xml_firma.h"
#include "ke_xml_info.h"
#include "ke_xml_keyring.h"
#include "ke_xml_listpack.h"
#include "ke_xml_note.h"
#include "ke_xml_pack.h"
#include "ke_xml_personal.h"
#include "ke_xml_user.h"
#include "ke_xml_text_value.h"
#include "personal_files.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_crypt.h"
#include "tev_xml2_wr.h"
#include "tevqKesaSpool.h"

namespace fs = std::filesystem;

namespace {

// Default company number of the packages, periods and keyring entries below. Cases that need a
// foreign company use 4712 instead.
constexpr int kFkn = 4711;

// Every file below dir with its bytes.
std::map<std::string, std::string> snapshot(const std::string &dir) {
  // Keys are paths relative to dir. A directory gets the value "<dir>", so even an empty folder
  // left behind makes two snapshots differ, and size() counts folders as well as files.
  std::map<std::string, std::string> files;
  // A missing directory gives an empty map, the same result as an empty directory. Tests that care
  // about the difference check fs::exists themselves.
  if (!fs::exists(dir)) return files;
  for (const auto &e : fs::recursive_directory_iterator(dir)) {
    std::string rel = e.path().lexically_relative(dir).string();
    files[rel] = e.is_regular_file() ? ke_read_file(e.path().string()) : "<dir>";
  }
  return files;
}

// A failed read returns the error text in angle brackets, so a comparison with the expected name
// fails and shows the cause. The error stack is local, so such a failure leaves nothing in the
// fixture's own stack.
std::string firmaName(const std::string &periodDir, int fkn) {
  KeFixtureStack st;
  std::string path = tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, periodDir.c_str());
  const char *name = firmaNameXML(path.c_str(), fkn, st);
  return name ? name : "<" + st.text() + ">";
}

// Runs the whole path of an import in temporary directories: write() makes a package in out,
// keImpOpen() checks it and fills a keImpOpened, and doImp() or imp_listpack() brings its content
// into the data directory of owner. The callbacks in env take the place of the user interface:
// they answer from the fields below and count or collect what they were asked. The keyring in glob
// is shared by the writing helpers and the import, so a helper that changes it has to put it back.
class Imp : public ::testing::Test {
 public:
  void SetUp() override {
    fs::create_directories(std::string(owner.datHome()) + "/etc/users10");
    ke_fixture_login(globals.globals(), "tester");
    env.owner = &owner;
    // Reads the same set that activateModule fills, so a module the import switches on counts as
    // active from then on, for that company only.
    env.moduleActive = [this](const char *m, int fkn) { return modules.count({m, fkn}) > 0; };
    env.activateModule = [this](const char *m, int fkn, tev_el_estack *) {
      modules.insert({m, fkn});
      return 0;
    };
    // As the main window does it: a company without entry gets its first
    // key, another key re-enciphers the company.
    env.setNewKey = [this](int fkn, const char *key, const char *name, bool *created,
                           tev_el_estack *st) {
      *created = false;
      // Three outcomes: no entry adds the first key, the same key does nothing, and another key
      // re-enciphers the company. created is true only in the first, and it is set before
      // addFirstKey runs, so it is true even when that call fails.
      ke_xml_key_firma *e = keyringGetFirma(glob->keyring, fkn);
      if (!e) {
        *created = true;
        return owner.spool()->addFirstKey(fkn, key, name, st);
      }
      if (keyringSameKey(e->data_key, key)) return 0;
      return owner.spool()->setNewKey(fkn, nullptr, key, st);
    };
    // The counter separates a question answered with no from a question never asked; the return
    // code of the import alone would not show that.
    env.confirmRekey = [this](int) {
      ++rekeyAsked;
      return rekeyAnswer;
    };
    env.askReplaceNotes = [this] {
      ++notesAsked;
      return notesAnswer;
    };
    // The text is copied into a std::string, so the tests can read it after the import has
    // returned.
    env.refuse = [this](const char *text) { refusals.push_back(text); };
    // newPack() and existingPeriod() both take their employees from this company object. An
    // employee added later in a test appears only in what is written or packed after that.
    company.addEmployee(1, "Muster", "Max");
    company.addEmployee(2, "Beispiel", "Erika");
  }
  // The hook is set through a free function and not through the fixture, so it would outlive the
  // test. Clearing it here also covers a test that an ASSERT ends before its own reset; otherwise
  // imports in later tests would stop too.
  void TearDown() override { keImpSetStagedHook(nullptr); }

  tevqKesaSpool &spool() { return *owner.spool(); }
  // Year and month 0 name the folder of the company itself; a real year and month name one period
  // in it.
  std::string companyDir() { return spool().dirName(kFkn, 0, 0); }
  std::string periodDir(int year, int mo) { return spool().dirName(kFkn, year, mo); }

  // Writes pack as the exporting program did, with the company key key, and
  // frees it.
  std::string write(ke_xml_pack *pack, const char *type, const std::string &key,
                    int fkn = kFkn, int year = 2025, int mo = 3) {
    std::string path = out.file("pack" + std::to_string(++seq) + ".ke2");
    // The pack writer is given no key, so the wanted key is put into the keyring for the time of
    // the writing. The old key is copied first because deleting the entry ends the life of the
    // string it points to.
    ke_xml_key_firma *e = keyringGetFirma(glob->keyring, fkn);
    std::string saved = e && e->data_key ? e->data_key : "";
    keyringDelFirma(glob->keyring, fkn);
    keyringAddFirma(glob->keyring, fkn, key.c_str(), "");
    // An EXPECT and not an ASSERT, since the function returns a value and must still restore the
    // keyring and free the pack after a failure.
    EXPECT_EQ(ke_fixture_data_pack_write(path, pack, type, fkn, year, mo, st), 0) << st.text();
    keyringDelFirma(glob->keyring, fkn);
    // A company that had no entry before has none afterwards, which the tests of a fresh data
    // directory rely on. A restored entry gets its key back with an empty name.
    if (!saved.empty()) keyringAddFirma(glob->keyring, fkn, saved.c_str(), "");
    ke_xml_pack_free(pack);
    return path;
  }
  // A period of the company in the data directory under the key key.
  void existingPeriod(const std::string &key, int year, int mo) {
    // An entry that is already there stays, so a second call with a different key does not change
    // the key of the company.
    if (!keyringGetFirma(glob->keyring, kFkn))
      keyringAddFirma(glob->keyring, kFkn, key.c_str(), "Alt GmbH");
    ASSERT_EQ(spool().newZr(kFkn, year, mo, st), 0) << st.text();
    ASSERT_EQ(company.writePeriod(spool(), year, mo, st), 0) << st.text();
    spool().sync();
  }
  ke_xml_pack *newPack(int year = 2025, int mo = 3) {
    return ke_fixture_data_pack_new(company, year, mo);
  }

  // Members are built in this order and destroyed in reverse: the globals exist before owner and
  // are still there when owner and env go away.
  KeFixtureGlobals globals;
  KeFixtureOwner owner;
  KeFixtureStack st;
  KeFixtureCompany company{kFkn, "Import GmbH"};
  KeTempDir out;
  keImpEnv env;
  std::set<std::pair<std::string, int>> modules;
  std::vector<std::string> refusals;
  int rekeyAsked = 0, notesAsked = 0;
  // By default the user agrees to a new key and declines to replace notes. Tests that need the
  // other answer set it before the import.
  bool rekeyAnswer = true, notesAnswer = false;
  // Numbers the files in out, so a later package of the same test does not overwrite an earlier
  // one.
  int seq = 0;
  const std::string key = test_random_key();
};

TEST_F(Imp, DataPackageImportsIntoAFreshDataDirectory) {
  ke_xml_pack *pack = newPack();
  // Names a module in the package; the import has to switch it on through env.activateModule,
  // which is checked at the end through modules.
  tev_xml2_el_list_append(&pack->info->mod_list, tev_strdup("dat_home_tmp"));
  pack->note_box = static_cast<ke_xml_note_box *>(ke_xml_note_box_new(nullptr, nullptr));
  pack->note_box->note_firma =
      static_cast<ke_xml_note_firma *>(ke_xml_note_firma_new(nullptr, nullptr));
  // The package brings notes while the company has none yet. They must be stored without a
  // question, hence notesAsked stays 0 below.
  pack->note_box->note_firma->id_seqnr = tev_strdup("0");
  std::string path = write(pack, "exp25", key);

  keImpOpened o;
  ASSERT_EQ(keImpOpen(path.c_str(), key.c_str(), false, &o, st), 0) << st.text();
  // The return value of keImpOpen() only says that the check ran; the verdict on the package is in
  // fileError and keyWrong. A refused package also returns 0.
  ASSERT_EQ(o.fileError, KE_IMP_FILE_OK) << o.reason;
  ASSERT_TRUE(o.pack);
  EXPECT_FALSE(o.keyWrong);
  EXPECT_EQ(o.type, "exp25");
  EXPECT_EQ(o.fkn, kFkn);
  EXPECT_EQ(o.year, 2025);
  EXPECT_EQ(o.mo, 3);

  ASSERT_EQ(doImp(env, o.pack, key.c_str(), "exp25", kFkn, st), 0) << st.text();
  EXPECT_TRUE(spool().exists(kFkn, 2025, 3));
  // write() left no entry for the company, so this one can only come from the import.
  ke_xml_key_firma *e = keyringGetFirma(glob->keyring, kFkn);
  ASSERT_TRUE(e);
  EXPECT_STREQ(e->data_key, key.c_str());
  EXPECT_EQ(firmaName(periodDir(2025, 3), kFkn), "Import GmbH");
  for (int pnr : {1, 2}) {
    std::string p = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 0, 0, periodDir(2025, 3).c_str());
    ke_xml_personal *pp = personalParse(p.c_str(), kFkn, st);
    ASSERT_TRUE(pp && pp->personal) << st.text();
    // The stored files carry "exp" in their header, not the type "exp25" of the package they came
    // from.
    EXPECT_STREQ(pp->tev_xml2_main->userdata, "exp");
    EXPECT_STREQ(pp->personal->name, pnr == 1 ? "Muster" : "Beispiel");
    ke_xml_personal_free(pp);
  }
  ke_xml_info *info = spool().loadInfo(kFkn, 2025, 3, st);
  ASSERT_TRUE(info) << st.text();
  ASSERT_TRUE(info->log_list);
  EXPECT_STREQ(static_cast<ke_xml_info_log *>(info->log_list->v)->action, "import");
  EXPECT_STREQ(info->tev_xml2_main->userdata, "exp");
  ke_xml_info_free(info);
  EXPECT_EQ(modules.count({"dat_home_tmp", kFkn}), 1u);
  EXPECT_TRUE(fs::exists(tevqKesaSpool::fileName(SPOOL_FT_NOTES, 0, 0, 0, companyDir().c_str())));
  EXPECT_EQ(notesAsked, 0);
  EXPECT_STREQ(spool().firmaName(kFkn), "Import GmbH");
  // Nothing of the build is left beside the periods.
  for (const auto &d : fs::directory_iterator(companyDir()))
    EXPECT_NE(d.path().filename().string()[0], '.') << d.path();
}

// Each case writes a package (or file) and says what opening it gives.
struct OpenCase {
  const char *name;
  // Called inside the loop, right before the package is opened, and given the fixture as an
  // argument so the lambdas need no capture.
  std::function<std::string(Imp &)> make;
  int fileError;
  // Separate from fileError: with a wrong key the file itself counts as KE_IMP_FILE_OK, and still
  // no pack is handed out.
  bool keyWrong;
};

// A package the exporting program could not have written: enciphered but
// without authentication code, or with the older cipher.
std::string write_raw(Imp &t, ke_xml_pack *pack, bool aes, unsigned flags) {
  // The fixed name is reused by each call, so a package has to be opened before the next one is
  // written.
  std::string path = t.out.file("raw.ke2");
  pack->tev_xml2_main = commonNewHeader(KE_PACK_TYPE);
  // The header must name the same type, company and month as a sound package, so that the refusal
  // comes from the encipherment and not from the header. The pack owns the string and frees it,
  // hence the copy.
  pack->tev_xml2_main->userdata =
      tev_strdup(ke_xml_listpack_encode_userdata("exp25", kFkn, 2025, 3, 0));
  tev_crypt_stream *cs = aes ? glob->cs_wr : glob->cs;
  // The key goes straight into the stream, so unlike write() this needs no change to the keyring.
  EXPECT_EQ(commonInitCS1(cs, t.key.c_str(), t.st), 0);
  EXPECT_EQ(tev_xml2_wr_crypt(path.c_str(), nullptr, pack, ke_xml_pack_desc, flags, cs, t.st), 0)
      << t.st.text();
  ke_xml_pack_free(pack);
  return path;
}

// Changes one character of the enciphered text in the middle of the file.
std::string tamper(const std::string &path) {
  std::string bytes = ke_read_file(path);
  size_t mid = bytes.size() / 2;
  for (size_t i = mid; i < bytes.size(); ++i) {
    char &c = bytes[i];
    // The ranges end at Y and y so that the next character is still a letter: 'Y' becomes 'Z',
    // while 'Z' would become '['. The damage thus lies in the content and not in the form of the
    // text.
    if ((c >= 'A' && c <= 'Y') || (c >= 'a' && c <= 'y')) {
      ++c;
      break;
    }
  }
  ke_write_file(path, bytes);
  return path;
}

TEST_F(Imp, OpeningRefusesEveryUnsoundPackage) {
  const std::vector<OpenCase> cases = {
      {"sound", [](Imp &t) { return t.write(t.newPack(), "exp25", t.key); }, KE_IMP_FILE_OK,
       false},
      {"wrong key",
       [](Imp &t) { return t.write(t.newPack(), "exp25", test_random_key()); },
       KE_IMP_FILE_OK, true},
      {"tampered", [](Imp &t) { return tamper(t.write(t.newPack(), "exp25", t.key)); },
       KE_IMP_FILE_INVALID, false},
      {"no authentication code",
       [](Imp &t) { return write_raw(t, t.newPack(), true, TEV_XML2_WR_FL_ENCRYPT_ALL); },
       KE_IMP_FILE_NO_MAC, false},
      {"older cipher",
       [](Imp &t) { return write_raw(t, t.newPack(), false, TEV_XML2_WR_FL_ENCRYPT_ALL); },
       KE_IMP_FILE_INVALID, false},
      {"foreign company in the header",
       [](Imp &t) { return t.write(t.newPack(), "exp25", t.key, 4712); }, KE_IMP_FILE_INVALID,
       false},
      {"other month in the header",
       [](Imp &t) { return t.write(t.newPack(), "exp25", t.key, kFkn, 2025, 4); },
       KE_IMP_FILE_INVALID, false},
      {"foreign company record",
       [](Imp &t) {
         ke_xml_pack *p = t.newPack();
         // The header still says 4711 while the company record inside says 4712, so only a
         // comparison of the two can find this.
         ke_xml_set_text(&p->firma->fkn, "004712");
         return t.write(p, "exp25", t.key);
       },
       KE_IMP_FILE_INVALID, false},
      {"list type on a data package",
       [](Imp &t) { return t.write(t.newPack(), "listpack", t.key); }, KE_IMP_FILE_INVALID,
       false},
      {"unknown type", [](Imp &t) { return t.write(t.newPack(), "bogus", t.key); },
       KE_IMP_FILE_INVALID, false},
      {"first formats", [](Imp &t) { return t.write(t.newPack(), "exp2", t.key); },
       KE_IMP_FILE_TOO_OLD, false},
      {"newer format", [](Imp &t) { return t.write(t.newPack(), "exp26", t.key); },
       KE_IMP_FILE_TOO_NEW, false},
      {"personnel number that names no file",
       [](Imp &t) {
         ke_xml_pack *p = t.newPack();
         // A personnel number becomes part of a file name, and "../1" would lead out of the
         // period's folder.
         ke_xml_set_text(&static_cast<l_xml2_el_personal *>(p->personal_list->v)->pnr, "../1");
         return t.write(p, "exp25", t.key);
       },
       KE_IMP_FILE_INVALID, false},
      {"recalculation of another type",
       [](Imp &t) {
         ke_xml_pack *p = t.newPack();
         ke_fixture_data_pack_add_nb(p, 1, "XX", 2, nullptr);
         return t.write(p, "exp25", t.key);
       },
       KE_IMP_FILE_INVALID, false},
      {"no XML",
       [](Imp &t) {
         std::string p = t.out.file("plain.ke2");
         ke_write_file(p, "PK\3\4 not a package");
         return p;
       },
       KE_IMP_FILE_INVALID, false},
  };
  // The existing period has the same company, month and key as the sound package, so anything that
  // opening wrote there would show in the final comparison.
  existingPeriod(key, 2025, 3);
  // The packages are written to out, which lies outside the data directory, so making them does
  // not disturb this snapshot.
  const auto before = snapshot(owner.datHome());
  for (const OpenCase &c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = c.make(*this);
    keImpOpened o;
    ASSERT_EQ(keImpOpen(path.c_str(), key.c_str(), false, &o, st), 0) << st.text();
    EXPECT_EQ(o.fileError, c.fileError) << o.reason;
    EXPECT_EQ(o.keyWrong, c.keyWrong);
    // A pack is handed out only when both verdicts are good. The wrong key shows why both count:
    // fileError is KE_IMP_FILE_OK there, yet pack must be null.
    EXPECT_EQ(o.pack != nullptr, c.fileError == KE_IMP_FILE_OK && !c.keyWrong);
    if (c.fileError == KE_IMP_FILE_INVALID || c.fileError == KE_IMP_FILE_NO_MAC) {
      EXPECT_FALSE(o.reason.empty());
    }
    if (c.fileError != KE_IMP_FILE_OK) {
      EXPECT_STRNE(keImpErrText(c.fileError), "");
    }
  }
  keImpOpened o;
  // A missing file is not an error of the call either: it returns 0 and sets notExists.
  ASSERT_EQ(keImpOpen(out.file("missing.ke2").c_str(), key.c_str(), false, &o, st), 0);
  EXPECT_TRUE(o.notExists);
  EXPECT_EQ(snapshot(owner.datHome()), before);
}

TEST_F(Imp, AFailedImportLeavesTheExistingPeriodAsItWas) {
  // Added before both the period and the package are made, so both start with three employees; the
  // package loses the third further down.
  company.addEmployee(3, "Alt", "Anna");
  existingPeriod(key, 2025, 3);
  const auto before = snapshot(companyDir());
  ke_xml_pack *pack = newPack();
  ke_xml_set_text(&pack->firma->firma, "Neu GmbH");
  // The new period has no employee 3.
  xml2_list *third = pack->personal_list->next->next;
  // Cut off before it is freed. Otherwise the pack would keep a pointer to the freed element, and
  // write() would run over it when writing and again when freeing the pack.
  pack->personal_list->next->next = nullptr;
  tev_xml2_el_list_free(third, l_xml2_el_personal_free);
  std::string path = write(pack, "exp25", key);

  keImpOpened o;
  ASSERT_EQ(keImpOpen(path.c_str(), key.c_str(), false, &o, st), 0) << st.text();
  ASSERT_TRUE(o.pack) << o.reason;
  // A nonzero result stops the import when the new period is fully built but not yet swapped in,
  // the last moment at which the old one must still be whole.
  keImpSetStagedHook([](const char *) { return 1; });
  EXPECT_EQ(doImp(env, o.pack, key.c_str(), "exp25", kFkn, st), 1);
  EXPECT_NE(st.text().find("stopped before the swap"), std::string::npos) << st.text();
  EXPECT_EQ(snapshot(companyDir()), before);
  EXPECT_TRUE(spool().exists(kFkn, 2025, 3));

  keImpSetStagedHook(nullptr);
  tev_err_clear(st);
  // The package is opened anew rather than importing the tree that the failed run has already
  // worked on.
  ASSERT_EQ(keImpOpen(path.c_str(), key.c_str(), false, &o, st), 0) << st.text();
  ASSERT_EQ(doImp(env, o.pack, key.c_str(), "exp25", kFkn, st), 0) << st.text();
  EXPECT_EQ(firmaName(periodDir(2025, 3), kFkn), "Neu GmbH");
  // The new period takes the place of the old one and is not merged into it: employee 3, known
  // only to the old period, has no file any more.
  EXPECT_FALSE(fs::exists(tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 3, 0, 0, periodDir(2025, 3).c_str())));
  EXPECT_EQ(rekeyAsked, 0);
}

TEST_F(Imp, FailureTakesBackTheKeyEntryAndTheNewCompany) {
  std::string path = write(newPack(), "exp25", key);
  keImpOpened o;
  ASSERT_EQ(keImpOpen(path.c_str(), key.c_str(), false, &o, st), 0) << st.text();
  ASSERT_TRUE(o.pack) << o.reason;
  keImpSetStagedHook([](const char *) { return 1; });
  EXPECT_EQ(doImp(env, o.pack, key.c_str(), "exp25", kFkn, st), 1);
  EXPECT_FALSE(keyringGetFirma(glob->keyring, kFkn));
  // The entry must be gone from the saved keyring as well as from the one in memory, so the
  // keyring is loaded again from the data directory. The loaded copy belongs to the test.
  ke_xml_keyring *saved = keyringLoad(owner.datHome(), "tester", glob->user->keyring_key,
                                      glob->cs_rd, st);
  ASSERT_TRUE(saved) << st.text();
  EXPECT_FALSE(keyringGetFirma(saved, kFkn));
  ke_xml_keyring_free(saved);
  EXPECT_FALSE(fs::exists(companyDir()));
  // With year and month 0 this asks for the company itself, not for one of its periods.
  EXPECT_FALSE(spool().exists(kFkn, 0, 0));
}

TEST_F(Imp, RefusalsChangeNothing) {
  existingPeriod(key, 2025, 3);
  const auto before = snapshot(owner.datHome());
  {
    // A new calculation of a month whose period is missing.
    ke_xml_pack *pack = newPack();
    // Month 1 is the month calculated anew, but only March exists, so the import has no January to
    // work on and the refusal names 01/2025.
    ke_fixture_data_pack_add_nb(pack, 1, "NE", 1, nullptr);
    std::string path = write(pack, "exp25", key);
    keImpOpened o;
    ASSERT_EQ(keImpOpen(path.c_str(), key.c_str(), false, &o, st), 0) << st.text();
    ASSERT_TRUE(o.pack) << o.reason;
    // The value 2 stands for an import that was refused or declined, 1 for one that failed.
    EXPECT_EQ(doImp(env, o.pack, key.c_str(), "exp25", kFkn, st), 2);
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_NE(refusals[0].find("01/2025"), std::string::npos);
  }
  {
    // Another key, and the user says no to re-keying.
    std::string other = test_random_key();
    // write() puts the company's own key back afterwards, so doImp() meets the old key in the
    // keyring and has to ask.
    std::string path = write(newPack(), "exp25", other);
    keImpOpened o;
    ASSERT_EQ(keImpOpen(path.c_str(), other.c_str(), false, &o, st), 0) << st.text();
    ASSERT_TRUE(o.pack) << o.reason;
    rekeyAnswer = false;
    EXPECT_EQ(doImp(env, o.pack, other.c_str(), "exp25", kFkn, st), 2);
    EXPECT_EQ(rekeyAsked, 1);
    EXPECT_STREQ(keyringGetFirma(glob->keyring, kFkn)->data_key, key.c_str());
  }
  {
    // The first export formats are not imported (command line).
    ke_xml_pack *pack = newPack();
    // The pack goes to doImp() without keImpOpen() and without a key, so doImp() has to reject the
    // type by itself.
    EXPECT_EQ(doImp(env, pack, nullptr, "exp", kFkn, st), 1);
    EXPECT_NE(st.text().find("unbekanntes Import Format 'exp'"), std::string::npos);
    // This pack came from no keImpOpened, and doImp() does not take it over, so the test frees it.
    ke_xml_pack_free(pack);
  }
  EXPECT_EQ(snapshot(owner.datHome()), before);
}

TEST_F(Imp, AChangedKeyReenciphersTheCompanyAfterAsking) {
  // February is stored under the old key, while the package brings March under another one.
  existingPeriod(key, 2025, 2);
  std::string other = test_random_key();
  std::string path = write(newPack(), "exp25", other);
  keImpOpened o;
  ASSERT_EQ(keImpOpen(path.c_str(), other.c_str(), false, &o, st), 0) << st.text();
  ASSERT_TRUE(o.pack) << o.reason;
  ASSERT_EQ(doImp(env, o.pack, other.c_str(), "exp25", kFkn, st), 0) << st.text();
  EXPECT_EQ(rekeyAsked, 1);
  EXPECT_STREQ(keyringGetFirma(glob->keyring, kFkn)->data_key, other.c_str());
  // The keyring now holds only the new key, so February can be read only if its files were
  // enciphered again.
  EXPECT_EQ(firmaName(periodDir(2025, 2), kFkn), "Import GmbH");
  EXPECT_EQ(firmaName(periodDir(2025, 3), kFkn), "Import GmbH");
}

TEST_F(Imp, RecalculationsTakeTheirFieldsFromThePackage) {
  existingPeriod(key, 2025, 2);
  ke_xml_pack *pack = newPack();
  // Back calculations of February on the imported master files; a new
  // calculation of February on February's master file.
  ke_fixture_data_pack_add_nb(pack, 1, "NA", 2, "0.00");
  ke_fixture_data_pack_add_nb(pack, 2, "NA", 2, "1200.00");
  // "NE" with month 1 needs January's period at import time; without it the import is refused, as
  // in RefusalsChangeNothing. It is enough that January is written before doImp() runs.
  ke_fixture_data_pack_add_nb(pack, 2, "NE", 1, "300.00");
  std::string path = write(pack, "exp25", key);
  // January's period holds employee 2 for the new calculation's base.
  ASSERT_EQ(company.writePeriod(spool(), 2025, 1, st), 0) << st.text();
  spool().sync();
  keImpOpened o;
  ASSERT_EQ(keImpOpen(path.c_str(), key.c_str(), false, &o, st), 0) << st.text();
  ASSERT_TRUE(o.pack) << o.reason;
  ASSERT_EQ(doImp(env, o.pack, key.c_str(), "exp25", kFkn, st), 0) << st.text();
  const struct {
    int pnr, kind, mo;
    // The value expected in the stored file. The "0.00" given for employee 1 must come out as no
    // value at all, hence nullptr, while the other amounts arrive unchanged.
    const char *jbtr;
  } files[] = {
      {1, SPOOL_FT_PERSONAL_NACH, 2, nullptr},
      {2, SPOOL_FT_PERSONAL_NACH, 2, "1200.00"},
      {2, SPOOL_FT_PERSONAL_NEU, 1, "300.00"},
  };
  for (const auto &f : files) {
    // Month and year in the file name are those of the recalculated month, but the file lies in
    // the folder of the imported period: employee 2's January calculation is found in the folder
    // of March.
    std::string p = tevqKesaSpool::fileName(f.kind, f.pnr, f.mo, 2025, periodDir(2025, 3).c_str());
    ke_xml_personal *pp = personalParse(p.c_str(), kFkn, st);
    ASSERT_TRUE(pp && pp->personal) << p << st.text();
    if (f.jbtr)
      EXPECT_STREQ(pp->personal->jbtr, f.jbtr) << p;
    else
      EXPECT_EQ(pp->personal->jbtr, nullptr) << p;
    ke_xml_personal_free(pp);
  }
}

// --- list packages -------------------------------------------------------------

class ImpList : public Imp {
 protected:
  // Builds the header string of a package or of one entry, for March 2025 throughout. n is the
  // run, and a text selects the second encoding, which carries a title.
  std::string ud(const char *type, int fkn = kFkn, int n = 1, const char *text = nullptr) {
    return text ? ke_xml_listpack_encode_userdata2(type, fkn, 2025, 3, n, text)
                : ke_xml_listpack_encode_userdata(type, fkn, 2025, 3, n);
  }
  std::string listPack(const std::vector<ke_fixture_list> &files, int n = 1,
                       const char *type = "listpack") {
    std::string path = out.file("list" + std::to_string(++seq) + ".ke2");
    // The key is handed to the writer directly, so the keyring stays untouched and a company
    // without an entry remains without one.
    EXPECT_EQ(ke_fixture_list_pack_write(path, ud(type, kFkn, n), key, files, st), 0)
        << st.text();
    return path;
  }
  int import(const std::string &path, const char *name = nullptr) {
    keImpOpened o;
    EXPECT_EQ(keImpOpen(path.c_str(), key.c_str(), false, &o, st), 0) << st.text();
    EXPECT_TRUE(o.listpack) << o.reason;
    // The missing list package has already been reported; -1 differs from the codes the tests
    // expect and avoids passing on a null pointer.
    if (!o.listpack) return -1;
    return imp_listpack(env, o.listpack, key.c_str(), name, o.type.c_str(), o.fkn, o.year, o.mo,
                        o.n, st);
  }
  // Archived files are enciphered with the company key, so the content is compared through a
  // deciphered copy in out.
  std::string plain(const std::string &path) {
    std::string dst = out.file("plain" + std::to_string(++seq));
    EXPECT_EQ(tev_xml2_decrypt(path.c_str(), dst.c_str(), key.c_str(), 1, 0, nullptr, 0, st), 0)
        << st.text();
    return ke_read_file(dst);
  }
  // Tests use this path to check that no archive folder exists, so asking for it must not create
  // one.
  std::string archive(int n) { return spool().archiveDir(kFkn, 2025, 3, n, false); }
};

// One rule for a package without authentication code, list or data
// package: refused unless the feature module "imp_w_mac" is on, and then
// opened with the fact told.
TEST_F(ImpList, APackageWithoutAuthenticationCodeOpensOnlyWithTheModule) {
  const std::string lists = listPack({{ud("list_sepa"), "sepa"}});
  const std::string data = write(newPack(), "exp25", key);
  for (const std::string &written : {lists, data}) {
    const std::string bare = out.file("bare" + std::to_string(++seq) + ".ke2");
    const std::string bytes = ke_read_file(written);
    // If nothing was cut out, bare would equal the written package and the cases for a missing
    // code would test the wrong file.
    ASSERT_NE(ke_fixture_without_mac(bytes), bytes) << "no authentication code found";
    ASSERT_TRUE(ke_write_file(bare, ke_fixture_without_mac(bytes)));
    const struct {
      const std::string *path;
      bool module;
      int fileError;
      // True only for a package that was opened in spite of the missing code. A refused one
      // reports the fact through fileError alone.
      bool macMissing;
    } cases[] = {
        {&written, false, KE_IMP_FILE_OK, false},
        {&written, true, KE_IMP_FILE_OK, false},
        {&bare, false, KE_IMP_FILE_NO_MAC, false},
        {&bare, true, KE_IMP_FILE_OK, true},
    };
    for (const auto &c : cases) {
      SCOPED_TRACE(*c.path + (c.module ? " with the module" : " without the module"));
      keImpOpened o;
      ASSERT_EQ(keImpOpen(c.path->c_str(), key.c_str(), c.module, &o, st), 0) << st.text();
      EXPECT_EQ(o.fileError, c.fileError) << o.reason;
      EXPECT_EQ(o.macMissing, c.macMissing);
      // Which pointer is set depends on the package: listpack for the first round, pack for the
      // second.
      EXPECT_EQ(o.pack || o.listpack, c.fileError == KE_IMP_FILE_OK);
    }
  }
  EXPECT_NE(std::string(keImpErrText(KE_IMP_FILE_NO_MAC)).find("Authentifizierungscode"),
            std::string::npos);
}

TEST_F(ImpList, ListPackageLandsInTheArchive) {
  existingPeriod(key, 2025, 3);
  std::string path = listPack({{ud("list_vab_pdf"), "%PDF-1.4 Abrechnung"},
                               {ud("list_sepa"), "<Document>SEPA</Document>"}});
  ASSERT_EQ(import(path), 0) << st.text();
  EXPECT_EQ(plain(archive(1) + "/list_vab_pdf.ke2"), "%PDF-1.4 Abrechnung");
  EXPECT_EQ(plain(archive(1) + "/list_sepa.ke2"), "<Document>SEPA</Document>");
  // Exactly one file for each entry, with no temporary file or subfolder beside them.
  EXPECT_EQ(snapshot(archive(1)).size(), 2u);
}

TEST_F(ImpList, MiscellaneousDocumentsAreReplacedNotCopied) {
  existingPeriod(key, 2025, 3);
  ASSERT_EQ(import(listPack({{ud("misc_pdf", kFkn, 1, "Brief"), "eins"}})), 0) << st.text();
  ASSERT_EQ(import(listPack({{ud("misc_pdf", kFkn, 1, "Brief"), "zwei"}})), 0) << st.text();
  // Both packages carry the title "Brief", so the second import writes to the same file instead of
  // adding misc_pdf_1.
  EXPECT_EQ(snapshot(archive(1)).size(), 1u);
  EXPECT_EQ(plain(archive(1) + "/misc_pdf_0.ke2"), "zwei");
  // Different titles in one run are numbered in turn. Run 2 stands in both the package header and
  // the entries, because an entry of another run would be refused.
  ASSERT_EQ(import(listPack({{ud("misc_pdf", kFkn, 2, "A"), "a"},
                             {ud("misc_pdf", kFkn, 2, "B"), "b"}},
                            2)),
            0)
      << st.text();
  EXPECT_EQ(plain(archive(2) + "/misc_pdf_0.ke2"), "a");
  EXPECT_EQ(plain(archive(2) + "/misc_pdf_1.ke2"), "b");
}

// An entry that cannot be stored (its name is too long for the folder)
// fails the import before the stored copy that another entry replaces is
// removed; the folder stays as it was.
TEST_F(ImpList, FailedEntryKeepsTheCopyItWouldReplace) {
  existingPeriod(key, 2025, 3);
  ASSERT_EQ(import(listPack({{ud("misc_pdf", kFkn, 1, "Brief"), "eins"}})), 0) << st.text();
  const auto before = snapshot(archive(1));
  keImpOpened o;
  ASSERT_EQ(keImpOpen(listPack({{ud("misc_pdf", kFkn, 1, "Brief"), "zwei"},
                                {ud("list_sepa"), "sepa"}}).c_str(),
                      key.c_str(), false, &o, st),
            0)
      << st.text();
  ASSERT_TRUE(o.listpack) << o.reason;
  // The entry is changed after opening, since keImpOpen() would already refuse an unknown type. It
  // is the second entry, so the one that replaces "Brief" comes before the failure.
  auto *second = static_cast<ke_xml_listpack_el *>(o.listpack->p_list->next->v);
  tev_free(second->userdata);
  // With 300 characters the type makes a file name longer than the 255 bytes that common file
  // systems allow.
  second->userdata = tev_strdup(ud(std::string(300, 'x').c_str()).c_str());
  EXPECT_EQ(imp_listpack(env, o.listpack, key.c_str(), nullptr, o.type.c_str(), o.fkn, o.year,
                         o.mo, o.n, wd_err_anchor()),
            1);
  // The expected error was put on the global stack and not on st, so it is removed from there.
  tev_err_clear(wd_err_anchor());
  EXPECT_EQ(snapshot(archive(1)), before);
  EXPECT_EQ(plain(archive(1) + "/misc_pdf_0.ke2"), "eins");
}

TEST_F(ImpList, EntriesMustBelongToThePackage) {
  existingPeriod(key, 2025, 3);
  const struct {
    const char *name;
    std::string entryUserdata;
  } cases[] = {
      {"foreign company", ud("list_vab_pdf", 4712)},
      {"other run", ud("list_vab_pdf", kFkn, 2)},
      {"unknown type", ud("list_nothing")},
      {"package type", ud("exp25")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The bad entry follows a sound one: a single wrong entry refuses the whole package, and the
    // sound one is not archived either.
    std::string path = listPack({{ud("list_sepa"), "ok"}, {c.entryUserdata, "x"}});
    keImpOpened o;
    ASSERT_EQ(keImpOpen(path.c_str(), key.c_str(), false, &o, st), 0) << st.text();
    EXPECT_EQ(o.fileError, KE_IMP_FILE_INVALID);
    EXPECT_FALSE(o.listpack);
  }
  EXPECT_FALSE(fs::exists(archive(1)));
}

TEST_F(ImpList, ACompanyWithoutKeyNeedsItsName) {
  std::string path = listPack({{ud("list_vab_pdf"), "pdf"}});
  // The missing name is reported before anything is stored, so the caller can ask for it and call
  // again with the same package.
  EXPECT_EQ(import(path), KE_IMP_LP_NEED_NAME);
  EXPECT_FALSE(keyringGetFirma(glob->keyring, kFkn));
  EXPECT_FALSE(fs::exists(archive(1)));
  ASSERT_EQ(import(path, "Neue Firma"), 0) << st.text();
  ke_xml_key_firma *e = keyringGetFirma(glob->keyring, kFkn);
  ASSERT_TRUE(e);
  EXPECT_STREQ(e->name, "Neue Firma");
  EXPECT_STREQ(e->data_key, key.c_str());
  EXPECT_EQ(plain(archive(1) + "/list_vab_pdf.ke2"), "pdf");
}

}  // namespace

namespace {

// Older formats go through the conversion folder, which never stays behind;
// a format the conversion cannot read fails with the old period kept.
TEST_F(Imp, OlderFormatsAreConvertedOnTheWay) {
  existingPeriod(key, 2025, 3);
  const auto before = snapshot(companyDir());
  const struct {
    const char *type;
    // The failing type has to come first: the comparison with before holds only until the second
    // case replaces the period.
    int rc;
  } cases[] = {{"exp20", 1}, {"exp5", 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.type);
    ke_xml_pack *pack = newPack();
    // The type doubles as the company name, so the name read back later proves that the period
    // comes from this package.
    ke_xml_set_text(&pack->firma->firma, c.type);
    std::string path = write(pack, c.type, key);
    keImpOpened o;
    ASSERT_EQ(keImpOpen(path.c_str(), key.c_str(), false, &o, st), 0) << st.text();
    ASSERT_TRUE(o.pack) << o.reason;
    EXPECT_EQ(doImp(env, o.pack, key.c_str(), c.type, kFkn, wd_err_anchor()), c.rc);
    tev_err_clear(wd_err_anchor());
    if (c.rc != 0) {
      EXPECT_EQ(snapshot(companyDir()), before);
    } else {
      EXPECT_EQ(firmaName(periodDir(2025, 3), kFkn), c.type);
      // The conversion folder lies inside the period's folder and would otherwise become part of
      // the imported period.
      EXPECT_FALSE(fs::exists(periodDir(2025, 3) + "/ke_conv"));
      EXPECT_TRUE(fs::exists(
          tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 2, 0, 0, periodDir(2025, 3).c_str())));
    }
    // Names with a leading dot are leftovers of the build; neither the failed nor the successful
    // import may leave one.
    for (const auto &d : fs::directory_iterator(companyDir()))
      EXPECT_NE(d.path().filename().string()[0], '.') << d.path();
  }
}

}  // namespace

namespace {

// The company's notes are replaced only when the user says so; either way
// the period is imported.
TEST_F(Imp, NotesOfThePackageReplaceTheCompanysOnlyWhenAnswered) {
  existingPeriod(key, 2025, 2);
  ASSERT_EQ(ke_fixture_notes(spool(), kFkn, "alte Notiz", 1, st), 0) << st.text();
  const std::string notes = tevqKesaSpool::fileName(SPOOL_FT_NOTES, 0, 0, 0, companyDir().c_str());
  // The raw bytes are kept, so a no must leave the file itself untouched and not merely its notes
  // equal.
  const std::string old = ke_read_file(notes);
  // No comes first, because after a yes the old notes would be gone and there would be nothing
  // left to compare.
  for (bool answer : {false, true}) {
    SCOPED_TRACE(answer);
    notesAnswer = answer;
    ke_xml_pack *pack = newPack();
    pack->note_box = static_cast<ke_xml_note_box *>(ke_xml_note_box_new(nullptr, nullptr));
    pack->note_box->note_firma =
        static_cast<ke_xml_note_firma *>(ke_xml_note_firma_new(nullptr, nullptr));
    // The stored notes have the number 1, so reading back 7 or 1 tells which of the two survived.
    pack->note_box->note_firma->id_seqnr = tev_strdup("7");
    std::string path = write(pack, "exp25", key);
    keImpOpened o;
    ASSERT_EQ(keImpOpen(path.c_str(), key.c_str(), false, &o, st), 0) << st.text();
    ASSERT_TRUE(o.pack) << o.reason;
    ASSERT_EQ(doImp(env, o.pack, key.c_str(), "exp25", kFkn, st), 0) << st.text();
    EXPECT_TRUE(spool().exists(kFkn, 2025, 3));
    ke_xml_note_box *box = loadNotes(notes.c_str(), kFkn, st);
    ASSERT_TRUE(box && box->note_firma) << st.text();
    EXPECT_STREQ(box->note_firma->id_seqnr, answer ? "7" : "1");
    ke_xml_note_box_free(box);
    if (!answer) {
      EXPECT_EQ(ke_read_file(notes), old);
    }
  }
  // One question for each of the two imports: the first answer is not remembered for the second.
  EXPECT_EQ(notesAsked, 2);
}

}  // namespace
