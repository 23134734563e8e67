// Period info and notes files: round trips, the plain period-info reader and
// the order of notes in the written file.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "ke_account.h"
#include "ke_fixture_company.h"
#include "ke_xml_info.h"
#include "ke_xml_note.h"
#include "tev_mem.h"
#include "tev_xml2_cel.h"
#include "tevqKesaSpool.h"

namespace fs = std::filesystem;

namespace {

void set_info_note(char **field, const char *value) { ke_fixture_set(field, value); }

// Makes a note that is not yet completed. It belongs to nobody until it is appended to a list;
// freeing the box then releases it.
ke_xml_note *note(const char *id, const char *year, const char *mo, const char *text) {
  auto *n = static_cast<ke_xml_note *>(ke_xml_note_new(nullptr, nullptr));
  set_info_note(&n->id, id);
  set_info_note(&n->year, year);
  set_info_note(&n->mo, mo);
  set_info_note(&n->text, text);
  set_info_note(&n->fl_complete, "off");
  return n;
}

TEST(PeriodInfo, WriteAndLoadBack) {
  KeTempDir dir;
  const std::string path = dir.file("info.xml");
  auto *info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
  set_info_note(&info->fkn, "4711");
  set_info_note(&info->zr_year, "2025");
  // Month 13 is a valid period and has to survive the round trip like a calendar month.
  set_info_note(&info->zr_mo, "13");
  set_info_note(&info->create, "01.12.2025 10:00:00");
  set_info_note(&info->is_final, "1");
  set_info_note(&info->seqnr, "3");
  // The umlaut and the sharp s are single Latin-1 bytes. The literal is split before the e because
  // a hex escape takes in all hex digits that follow, so \xdfe would be read as one value. The
  // characters <&> check that markup in a text is escaped on writing and restored on loading.
  set_info_note(&info->tev_msg, "Gr\xfc\xdf" "e <&>");
  // The caller gives only action and number; the time stamp checked after loading is added by the
  // call itself.
  ke_xml_info_log_add(info, "create", "0");
  ke_xml_info_log_add(info, "run", "1");
  tev_xml2_el_list_append(&info->mod_list, tev_strdup("bav"));
  tev_xml2_el_list_append(&info->mod_list, tev_strdup("kuerzung_nach_kalendertagen"));
  // A header of another type is replaced.
  info->tev_xml2_main = static_cast<tev_xml2_cel_main *>(tev_xml2_cel_main_new(nullptr, nullptr));
  set_info_note(&info->tev_xml2_main->type, "KE_FIRMA");

  KeFixtureStack st;
  ASSERT_EQ(ke_xml_info_wr0(path.c_str(), info, st), 0) << st.text();
  ke_xml_info_free(info);
  // The type is looked up in the raw file as well, so the check does not rest on the reader alone.
  EXPECT_NE(ke_read_file(path).find("TYPE=\"KE_INFO\""), std::string::npos);
  std::string out;
  // xmllint returns 0 for well-formed XML. Its messages are redirected into the output so that a
  // failure shows them; the program has to be installed where the test runs.
  EXPECT_EQ(ke_run("xmllint --noout '" + path + "' 2>&1", &out), 0) << out;

  // Starts at -1, which neither outcome gives, so the check proves that the loader sets it: 0 when
  // a file was there, 1 when it was missing.
  int nodata = -1;
  ke_xml_info *back = ke_xml_info_load(path.c_str(), &nodata, st);
  ASSERT_NE(back, nullptr) << st.text();
  EXPECT_EQ(nodata, 0);
  EXPECT_STREQ(back->fkn, "4711");
  EXPECT_STREQ(back->zr_mo, "13");
  EXPECT_STREQ(back->is_final, "1");
  EXPECT_STREQ(back->tev_msg, "Gr\xfc\xdf" "e <&>");
  EXPECT_STREQ(back->tev_xml2_main->type, "KE_INFO");
  ASSERT_EQ(tev_xml2_el_list_count(back->log_list), 2);
  // Log entries come back in the order they were added, so the second is "run".
  auto *second = static_cast<ke_xml_info_log *>(back->log_list->next->v);
  EXPECT_STREQ(second->action, "run");
  EXPECT_STREQ(second->seqnr, "1");
  ASSERT_NE(second->timestamp, nullptr);
  // Ten characters for the date, one blank and eight for the time make 19.
  EXPECT_EQ(strlen(second->timestamp), 19u);  // dd.mm.yyyy hh:mm:ss
  ASSERT_EQ(tev_xml2_el_list_count(back->mod_list), 2);
  EXPECT_STREQ(static_cast<char *>(back->mod_list->next->v), "kuerzung_nach_kalendertagen");

  // A record without header gets one.
  ke_xml_info_free(back);
  auto *bare = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
  ASSERT_EQ(ke_xml_info_wr(path.c_str(), bare, 0, st), 0) << st.text();
  // The header is added to the caller's own record, not just to the written file.
  ASSERT_NE(bare->tev_xml2_main, nullptr);
  EXPECT_STREQ(bare->tev_xml2_main->type, "KE_INFO");
  ke_xml_info_free(bare);
}

TEST(PeriodInfo, MissingUnreadableAndBrokenFiles) {
  KeTempDir dir;
  KeFixtureStack st;
  int nodata = -1;
  EXPECT_EQ(ke_xml_info_load(dir.file("info.xml").c_str(), &nodata, st), nullptr);
  // Null alone does not tell a missing file from a broken one. Callers need nodata: 1 with an
  // empty error stack means there is no file, 0 with an error means it could not be used.
  EXPECT_EQ(nodata, 1);
  EXPECT_EQ(st.count(), 0) << "a missing file is no error";

  // A folder in its place cannot be read as a file.
  fs::create_directories(dir.file("dir/info.xml"));
  nodata = -1;
  EXPECT_EQ(ke_xml_info_load(dir.file("dir/info.xml").c_str(), &nodata, st), nullptr);
  EXPECT_EQ(nodata, 0);
  EXPECT_GT(st.count(), 0);

  KeFixtureStack st2;
  // The root element is never closed, so the file can be read but parsing fails.
  ke_write_file(dir.file("bad.xml"), "<TEV_XML2_MAIN><FKN>1</FKN>");
  nodata = -1;
  EXPECT_EQ(ke_xml_info_load(dir.file("bad.xml").c_str(), &nodata, st2), nullptr);
  EXPECT_EQ(nodata, 0);
  EXPECT_NE(st2.text().find("tev_xml2_parse_f() fails"), std::string::npos) << st2.text();

  // A failed write keeps the old file (in a folder the account may not
  // write: as an unprivileged account, root writes anywhere).
  const std::string ro = dir.file("ro");
  fs::create_directories(ro);
  ke_write_file(ro + "/info.xml", "old");
  std::string why;
  // The body reports through its return value and the text put in w, which is printed only if the
  // check fails.
  EXPECT_TRUE(ke_unprivileged_run({dir.str()}, [&](std::string *w) {
    // Without write permission on the folder no file can be created, renamed or removed in it,
    // though info.xml can still be read.
    chmod(ro.c_str(), 0500);
    auto *info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
    KeFixtureStack st3;
    const int rc = ke_xml_info_wr0((ro + "/info.xml").c_str(), info, st3);
    // The permission is given back before anything else, so that the folder's content can be
    // deleted again.
    chmod(ro.c_str(), 0700);
    ke_xml_info_free(info);
    *w = "rc " + std::to_string(rc) + ": " + st3.text();
    // Both halves are needed: the write must report 1, and the old content must be untouched.
    return rc == 1 && ke_read_file(ro + "/info.xml") == "old";
  }, &why)) << why;
}

// Notes of a company with a key: one file in the company folder, enciphered
// as a whole, notes ordered by year and month.
TEST(Notes, RoundTripInTheCompanyFolder) {
  KeFixtureGlobals globals;
  globals.addCompanyKey(4711, "Test GmbH");
  KeFixtureOwner owner;
  const tevqKesaSpool &spool = *owner.spool();
  KeFixtureStack st;
  // Year and month 0 give the company folder itself instead of a period folder.
  const std::string company_dir = spool.dirName(4711, 0, 0);
  // The folder has to exist before saving, because saveNotes fails when the directory is missing.
  ASSERT_EQ(spool.mkdir(company_dir.c_str(), st), 0);
  const std::string path = tevqKesaSpool::fileName(SPOOL_FT_NOTES, 0, 0, 0, company_dir.c_str());
  EXPECT_EQ(path, std::string(owner.spoolDir()) + "/004711/notes.xml");

  auto *box = static_cast<ke_xml_note_box *>(ke_xml_note_box_new(nullptr, nullptr));
  box->note_firma = static_cast<ke_xml_note_firma *>(ke_xml_note_firma_new(nullptr, nullptr));
  set_info_note(&box->note_firma->id_seqnr, "2");
  // The later note is appended first, so the order found after loading can only come from sorting.
  tev_xml2_el_list_append(&box->note_firma->note_list, note("2", "2025", "3", "Firmennotiz"));
  tev_xml2_el_list_append(&box->note_firma->note_list, note("1", "2024", "12", "Alt"));
  auto *pn = static_cast<ke_xml_note_personal *>(ke_xml_note_personal_new(nullptr, nullptr));
  set_info_note(&pn->pnr, "17");
  set_info_note(&pn->id_seqnr, "3");
  tev_xml2_el_list_append(&pn->note_list, note("1", "2025", "13", "Dreizehnter"));
  // The line break mark is ordinary text here. Its ampersand must be escaped in the file, so that
  // the same characters come back and are not taken for an XML entity.
  tev_xml2_el_list_append(&pn->note_list, note("2", "2025", "2", "Zeile 1&tev_nl;Zeile 2"));
  tev_xml2_el_list_append(&pn->note_list, note("3", "2024", "5", "Vorjahr"));
  tev_xml2_el_list_append(&box->note_personal_list, pn);

  ASSERT_EQ(saveNotes(path.c_str(), 4711, box, st), 0) << st.text();
  // The caller's lists keep their order.
  EXPECT_STREQ(static_cast<ke_xml_note *>(pn->note_list->v)->id, "1");
  ke_xml_note_box_free(box);

  const std::string raw = ke_read_file(path);
  EXPECT_EQ(raw.find("Firmennotiz"), std::string::npos) << "enciphered as a whole";
  // The element name must be missing too, which shows that the structure is hidden and not just
  // the texts.
  EXPECT_EQ(raw.find("NOTE_PERSONAL"), std::string::npos);

  ke_xml_note_box *back = loadNotes(path.c_str(), 4711, st);
  ASSERT_NE(back, nullptr) << st.text();
  ASSERT_NE(back->note_firma, nullptr);
  EXPECT_STREQ(back->note_firma->id_seqnr, "2");
  ASSERT_EQ(tev_xml2_el_list_count(back->note_firma->note_list), 2);
  EXPECT_STREQ(static_cast<ke_xml_note *>(back->note_firma->note_list->v)->text, "Alt");
  ASSERT_EQ(tev_xml2_el_list_count(back->note_personal_list), 1);
  auto *pback = static_cast<ke_xml_note_personal *>(back->note_personal_list->v);
  EXPECT_STREQ(pback->pnr, "17");
  // Months are ordered as numbers. Compared as text, "13" would come before "2" and the order
  // would be 3, 1, 2.
  const char *order[] = {"3", "2", "1"};  // 05/2024, 02/2025, 13/2025
  int i = 0;
  for (xml2_list *n = pback->note_list; n; n = n->next, ++i)
    EXPECT_STREQ(static_cast<ke_xml_note *>(n->v)->id, order[i]);
  EXPECT_STREQ(static_cast<ke_xml_note *>(pback->note_list->next->v)->text,
               "Zeile 1&tev_nl;Zeile 2");
  ke_xml_note_box_free(back);

  // Without the company's key the file cannot be read.
  KeFixtureStack st2;
  EXPECT_EQ(loadNotes(path.c_str(), 4712, st2), nullptr);
  // Null is not the only sign of failure: the reason is also put on the error stack.
  EXPECT_NE(st2.text().find("commonParseXML() fails"), std::string::npos) << st2.text();
}

// A record saved without its last note number is still readable: the number
// becomes the highest note number it holds.
TEST(Notes, RecordWithoutLastNumberStaysReadable) {
  KeFixtureGlobals globals;
  KeTempDir dir;
  const std::string path = dir.file("notes.xml");
  auto *box = static_cast<ke_xml_note_box *>(ke_xml_note_box_new(nullptr, nullptr));
  box->note_firma = static_cast<ke_xml_note_firma *>(ke_xml_note_firma_new(nullptr, nullptr));
  tev_xml2_el_list_append(&box->note_firma->note_list, note("7", "2025", "1", "a"));
  // The highest number is found by value, so 12 beats 7, although "7" is the greater text. Neither
  // note_firma nor the personnel record below gets a last number.
  tev_xml2_el_list_append(&box->note_firma->note_list, note("12", "2025", "2", "b"));
  auto *pn = static_cast<ke_xml_note_personal *>(ke_xml_note_personal_new(nullptr, nullptr));
  set_info_note(&pn->pnr, "17");
  tev_xml2_el_list_append(&box->note_personal_list, pn);
  KeFixtureStack st;
  ASSERT_EQ(saveNotes(path.c_str(), 99, box, st), 0) << st.text();
  EXPECT_EQ(box->note_firma->id_seqnr, nullptr) << "the caller's record is left as it is";
  ke_xml_note_box_free(box);
  ke_xml_note_box *back = loadNotes(path.c_str(), 99, st);
  ASSERT_NE(back, nullptr) << st.text();
  EXPECT_STREQ(back->note_firma->id_seqnr, "12");
  // A personnel record without notes gets 0, so its number is set as well.
  EXPECT_STREQ(static_cast<ke_xml_note_personal *>(back->note_personal_list->v)->id_seqnr, "0");
  ke_xml_note_box_free(back);
}

TEST(Notes, PlainFileWithoutKeyAndFailures) {
  KeFixtureGlobals globals;
  KeTempDir dir;
  const std::string path = dir.file("notes.xml");
  auto *box = static_cast<ke_xml_note_box *>(ke_xml_note_box_new(nullptr, nullptr));
  box->note_firma = static_cast<ke_xml_note_firma *>(ke_xml_note_firma_new(nullptr, nullptr));
  set_info_note(&box->note_firma->id_seqnr, "1");
  tev_xml2_el_list_append(&box->note_firma->note_list, note("1", "2025", "1", "Klartext"));
  KeFixtureStack st;
  ASSERT_EQ(saveNotes(path.c_str(), 99, box, st), 0) << st.text();
  ke_xml_note_box_free(box);
  // No key was added for company 99, so the notes are written as readable text and load again
  // without one.
  EXPECT_NE(ke_read_file(path).find("Klartext"), std::string::npos);
  ke_xml_note_box *back = loadNotes(path.c_str(), 99, st);
  ASSERT_NE(back, nullptr) << st.text();
  ke_xml_note_box_free(back);

  // Unlike a missing period info, a missing notes file is an error and leaves a message on the
  // stack.
  EXPECT_EQ(loadNotes(dir.file("missing.xml").c_str(), 99, st), nullptr);
  EXPECT_NE(st.text().find("commonParseXML() fails"), std::string::npos);
  KeFixtureStack st2;
  auto *empty = static_cast<ke_xml_note_box *>(ke_xml_note_box_new(nullptr, nullptr));
  // Saving does not create the missing folders but returns 1. The box still belongs to the caller
  // after the failure and is freed below.
  EXPECT_EQ(saveNotes(dir.file("no/such/dir/notes.xml").c_str(), 99, empty, st2), 1);
  EXPECT_NE(st2.text().find("commonWriteXML() fails"), std::string::npos);
  ke_xml_note_box_free(empty);
}

}  // namespace
