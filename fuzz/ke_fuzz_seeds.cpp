// Writes the seed files of the fuzz targets that read documents of the
// program's own writers: each seed is a small record filled by the test
// helper and written by the writer the program uses for that file, or a small
// reference file of the source tree, with the choice byte of its target in
// front.
//
//   ke_fuzz_seeds <source dir> <corpus dir>
//
// Writes <corpus dir>/<target>/<name>; existing files are replaced.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <initializer_list>
#include <vector>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <rnp/rnp.h>
#include <rnp/rnp_err.h>

#include "common_settings.h"
#include "json.h"
#include "ke_xml_config.h"
#include "tevqKesaBackupWorker.h"
#include "common_xml.h"
#include "ke_fixture_company.h"
#include "ke_fixture_import.h"
#include "ke_fixture_pack.h"
#include "ke_fuzz_company.h"
#include "ke_xml_keyring.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_user.h"
#include "ke_xml_angtt.h"
#include "ke_xml_import.h"
#include "ke_xml_info.h"
#include "ke_xml_ke_update.h"
#include "ke_xml_listpack.h"
#include "ke_xml_note.h"
#include "ke_xml_pack.h"
#include "ke_xml_record_fill.h"
#include "ke_xml_ret.h"
#include "pdf_fixture.h"
#include "tev_crypt_stream.h"
#include "tev_mem.h"
#include "tev_pw_kdf.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_diff_prot.h"
#include "tev_xml2_parse.h"
#include "tev_xml2_wr.h"
#include "tevqKesaSpool.h"
#include "tevq_help_doc.h"

namespace fs = std::filesystem;

namespace {

// Both paths are set once in main before any seed writer runs. g_source is only read, for
// reference files and portal fixtures; all output goes below g_corpus.
fs::path g_corpus, g_source;
// The error stack that the writers and fixtures here report to. main creates and frees it, die
// prints it, and restore points it at another stack just before it calls die.
tev_el_estack *g_st = nullptr;

// Ends the process with status 1, so callers need no error path after it. exit does not unwind the
// stack: destructors of the callers' local objects do not run.
[[noreturn]] void die(const std::string &what) {
  fprintf(stderr, "ke_fuzz_seeds: %s\n", what.c_str());
  tev_err_print(g_st, stderr);
  exit(1);
}

// Reads in binary mode, so CR LF, NUL and enciphered bytes arrive unchanged. An empty file gives
// an empty string: the insertion then marks s as failed, but str() still returns its empty buffer.
// A file that cannot be opened ends the run.
std::string slurp(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) die("cannot read " + p.string());
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Stores the bytes as they come. A target that expects a choice byte gets it only if the caller
// put it there with with_byte or wrote it into the text itself. Folders that exist already are no
// error.
void seed(const char *target, const char *name, const std::string &bytes) {
  fs::create_directories(g_corpus / target);
  std::ofstream out(g_corpus / target / name, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) die(std::string("cannot write ") + target + "/" + name);
}

// The cast keeps the low eight bits, so choices above 127 work whether char is signed or not:
// with_byte(0x82, "ab") gives the bytes 82 61 62.
std::string with_byte(int b, const std::string &bytes) {
  return std::string(1, static_cast<char>(b)) + bytes;
}

// Builds the path only and creates nothing; tmp("pack.xml") is ke_seed_pack.xml in the system's
// temp folder. The names are the same in each run, and the caller removes the file after reading
// it back.
fs::path tmp(const char *name) { return fs::temp_directory_path() / (std::string("ke_seed_") + name); }

// A filled record of the table, written plain.
std::string filled(const tev_xml2_el_desc *desc, tev_xml2_fp_new fp_new, tev_xml2_fp_free fp_free) {
  void *rec = fp_new(nullptr, g_st);
  ke_test_fill_record(rec, desc, "1", 1);
  fs::path p = tmp("plain.xml");
  if (tev_xml2_wr(p.c_str(), rec, desc, 0, g_st) != 0) die("tev_xml2_wr");
  // The record can go before the file is read, because the writer has already put its content on
  // disk. fp_free has to be the counterpart of the fp_new that made the record.
  fp_free(rec);
  std::string s = slurp(p);
  fs::remove(p);
  return s;
}

// A filled record written by the data-file writer for a selector.
std::string filled_company(const tev_xml2_el_desc *desc, tev_xml2_fp_new fp_new,
                           tev_xml2_fp_free fp_free, int fkn, unsigned flags) {
  // Same steps as in filled, but commonWriteXML takes the selector fkn in place of a cipher
  // stream: a company number or one of the KE_COMMON_READWRITE_PARSE_FKN_ values. Callers publish
  // company_globals() first, since the shared streams and the key ring live there.
  void *rec = fp_new(nullptr, g_st);
  ke_test_fill_record(rec, desc, "1", 1);
  fs::path p = tmp("company.xml");
  if (commonWriteXML(p.c_str(), rec, desc, fkn, flags, g_st) != 0) die("commonWriteXML");
  fp_free(rec);
  std::string s = slurp(p);
  fs::remove(p);
  return s;
}

void company_files() {
  // Called for its side effect of setting glob. It may be called again at will: the globals are
  // built once and later calls return the same object.
  ke_fuzz::company_globals();
  const int info = KE_COMMON_READWRITE_PARSE_FKN_INFO;
  seed("company_files", "info", with_byte(0, filled_company(ke_xml_info_desc, ke_xml_info_new,
                                                             ke_xml_info_free, info, 0)));
  seed("company_files", "info_whole",
       with_byte(0x80, filled_company(ke_xml_info_desc, ke_xml_info_new, ke_xml_info_free, info,
                                      TEV_XML2_WR_FL_ENCRYPT_ALL)));
  // A period info of an older release: RC4 over everything, no authentication code.
  tev_crypt_stream *rc4 = tev_crypt_stream_new(TEV_CRYPT_STREAM_RC4, 0, g_st);
  // The stream is made and keyed by hand here because commonWriteXML offers no choice of cipher.
  // If it could not be created, the test stops before commonInitCS1 is reached.
  if (!rc4 || commonInitCS1(rc4, commonInfoPassphrase(), g_st) != 0) die("rc4");
  void *rec = ke_xml_info_new(nullptr, g_st);
  ke_test_fill_record(rec, ke_xml_info_desc, "1", 1);
  fs::path p = tmp("legacy.xml");
  if (tev_xml2_wr_crypt(p.c_str(), nullptr, rec, ke_xml_info_desc, TEV_XML2_WR_FL_ENCRYPT_ALL, rc4,
                        g_st) != 0)
    die("legacy");
  // Record and stream are released by hand, each with its own function, once the file is written;
  // the seed is then made from the file alone.
  ke_xml_info_free(rec);
  tev_crypt_stream_free(rc4);
  seed("company_files", "info_legacy", with_byte(0, slurp(p)));
  fs::remove(p);
  seed("company_files", "notes",
       with_byte(1, filled_company(ke_xml_note_box_desc, ke_xml_note_box_new, ke_xml_note_box_free,
                                   ke_fuzz::kCompany, TEV_XML2_WR_FL_ENCRYPT_ALL)));
  // A data package with its change protocol, excluded lists and modules; the
  // company and employee records are left out to keep the seed small.
  auto *pack = static_cast<ke_xml_pack *>(ke_xml_pack_new(nullptr, g_st));
  // The record gets heap copies, not literals. The single ke_xml_pack_free below is the only
  // release for the pack and for what is hung on it here, so nothing appended may be freed
  // separately.
  pack->ke_version = tev_strdup("25.0.4");
  pack->diff_prot = static_cast<struct tev_xml2_diff_prot *>(tev_xml2_diff_prot_new(nullptr, g_st));
  ke_test_fill_record(pack->diff_prot, tev_xml2_diff_prot_desc, "1", 2);
  tev_xml2_el_list_append(&pack->k_ign_list, tev_strdup("000042"));
  tev_xml2_el_list_append(&pack->mod_list, tev_strdup("LOHN"));
  fs::path pp = tmp("pack.xml");
  if (commonWriteXML(pp.c_str(), pack, ke_xml_pack_desc, ke_fuzz::kCompany, 0, g_st) != 0)
    die("pack");
  ke_xml_pack_free(pack);
  seed("company_files", "pack", with_byte(0x82, slurp(pp)));
  fs::remove(pp);
}

void update_index() {
  // Fills an index by hand instead of with the test helper, so that the file names look like real
  // ones. Choice 0 carries the index document, choice 1 a bare file name.
  auto *idx = static_cast<ke_xml_ke_update *>(ke_xml_ke_update_new(nullptr, nullptr));
  idx->version = tev_strdup("25.0.5");
  // The names differ in the letter case of the folder (DATA, data) and of the suffix (.gz, .GZ),
  // and one has no gz suffix at all. Size, checksum and delete flag are the same for the three
  // entries.
  for (const char *name : {"bin/kesa_online25.gz", "DATA/etc/kk15.xml.GZ", "data/doc/x.pdf"}) {
    auto *f = static_cast<ke_xml_ke_update_file *>(ke_xml_ke_update_file_new(nullptr, nullptr));
    f->fname = tev_strdup(name);
    f->size = tev_strdup("1234");
    f->md5 = tev_strdup("d41d8cd98f00b204e9800998ecf8427e");
    f->fl_del = tev_strdup("0");
    // The index takes over the entry, so the loop does not free it; ke_xml_ke_update_free is
    // called once for the whole index.
    tev_xml2_el_list_append(&idx->file_list, f);
  }
  fs::path p = tmp("index.xml");
  if (tev_xml2_wr(p.c_str(), idx, ke_xml_ke_update_desc, 0, g_st) != 0) die("index");
  ke_xml_ke_update_free(idx);
  seed("update_index", "index", with_byte(0, slurp(p)));
  fs::remove(p);
  seed("update_index", "name", with_byte(1, "Data/etc/bg11.xml.gz"));
}

void run_records() {
  // The choice byte tells the target which record type follows: 0, 1 and 2 for the three tables
  // here. Byte and descriptor have to stay paired, or the document is read with the wrong table.
  seed("run_records", "ret", with_byte(0, filled(ke_xml_ret_desc, ke_xml_ret_new, ke_xml_ret_free)));
  seed("run_records", "import",
       with_byte(1, filled(ke_xml_import_desc, ke_xml_import_new, ke_xml_import_free)));
  seed("run_records", "angtt",
       with_byte(2, filled(ke_xml_angtt_desc, ke_xml_angtt_new, ke_xml_angtt_free)));
}

void globals() {
  const fs::path ref = g_source / "data/reference/etc";
  seed("globals", "banken",
       with_byte(0, filled(tev_xml2_cel_banken_desc, tev_xml2_cel_banken_new,
                           tev_xml2_cel_banken_free)));
  // The position in this array is the choice byte: skr03.xml at index 1 is written with byte 1,
  // famt16.xml at index 9 with byte 9. Inserting or moving a name therefore changes the choice of
  // those behind it. The two null entries, 0 and 8, are the choices seeded by hand above and below
  // the loop.
  const char *files[] = {nullptr,      "skr03.xml", "skr04.xml",  "plzagsort.xml", "kk15.xml",
                         "bg11.xml",   "bv13.xml",  "def_la.xml", nullptr,         "famt16.xml"};
  for (int i = 0; i < 10; ++i)
    if (files[i]) seed("globals", files[i], with_byte(i, slurp(ref / files[i])));
  // A settings text with the sections [crypt] and [mnrbg]. The base URL names the loopback host,
  // so a request made with these settings would stay on the machine.
  seed("globals", "kesa.ini",
       with_byte(8, "[crypt]\nINFO_PASSPHRASE=0123456789abcdef0123456789abcdef\n"
                    "DEFAULT_PASSWORD=geheim\n[mnrbg]\nBASE_URL=https://127.0.0.1:1/mnr\n"
                    "TIMEOUT_MS=1000\n"));
}

// Shares reference files with globals() but not the numbering: kk15.xml is choice 4 there and 0
// here, bv13.xml is 6 there and 3 here. Choice 2 takes a bare number as text, not a table.
void insurer_tables() {
  const fs::path ref = g_source / "data/reference/etc";
  seed("mx_insurer_tables", "kk15", with_byte(0, slurp(ref / "kk15.xml")));
  seed("mx_insurer_tables", "bg11", with_byte(1, slurp(ref / "bg11.xml")));
  seed("mx_insurer_tables", "mnr", with_byte(2, "12345678901"));
  seed("mx_insurer_tables", "bv13", with_byte(3, slurp(ref / "bv13.xml")));
}

void listpack() {
  fs::path a = tmp("lohn.pdf"), b = tmp("dta.txt"), pack = tmp("pack.ke2");
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
  // file. process_pack further down can therefore read the complete content; the same holds for
  // the next line.
  std::ofstream(a, std::ios::binary) << "%PDF-1.4\n%\xe4\xfc\n";
  std::ofstream(b, std::ios::binary) << "Ueberweisung\r\n";
  // Each entry is a path, a colon and the description of the list, with fields split by
  // semicolons: type, company, year, month, then a number and quoted texts. The number is left
  // empty here, and the second entry stops after the month.
  std::string sa = a.string() + ":list_vab_pdf;000123;2025;03;;'Lohn'";
  std::string sb = b.string() + ":list_dfu;000123;2025;03";
  // The array only borrows the characters of sa and sb, so both strings must stay alive and
  // unchanged until process_pack returns. The null pointer marks the end of the list.
  const char *files[] = {sa.c_str(), sb.c_str(), nullptr};
  if (process_pack(pack.c_str(), "listpack;000123;2025;03", "key", false, TEV_CRYPT_STREAM_NONE, 0,
                   files, g_st) != 0)
    die("process_pack");
  seed("listpack", "pack", with_byte(1, slurp(pack)));
  // Choice 0 takes the description text alone, without a package around it. Unlike the entries
  // packed above, this one has its number filled in and carries two quoted texts.
  seed("listpack", "userdata", with_byte(0, "list_vab_pdf;000123;2025;03;1;'Lohn';'Maerz'"));
  fs::remove(a);
  fs::remove(b);
  fs::remove(pack);
}

void pdf() {
  // These seeds are the bare PDF without a choice byte, so the first byte of the input is the
  // first byte of the document.
  seed("pdf", "one_page", pdf_fixture_pages({"Lohn"}));
  // The second document differs from the first in version, line ends and page count. Lines ended
  // by CR LF shift the byte offsets compared with the default form.
  PdfFixtureOptions crlf;
  crlf.version = "1.7";
  crlf.eol = "\r\n";
  seed("pdf", "two_pages_crlf", pdf_fixture_pages({"A", "B"}, crlf));
}

void mnr_online() {
  // The length has to be given: built from the literal alone, the string would end at the first
  // NUL byte and be empty. The next seed needs it for the same reason, as it starts with a NUL
  // too.
  seed("mnr_online", "ok", std::string("\0\0", 2));
  seed("mnr_online", "not_by_wages",
       std::string("\0\1", 2) + "{\"message\":\"Mitgliedsnummer nicht nach Entgelten\"}");
  // The first byte is 1 here and 0 in the two seeds above, which makes this input a settings text
  // instead of an answer. CA_BUNDLE and PROXY are present but have no value.
  seed("mnr_online", "settings",
       with_byte(1, "[mnrbg]\nBASE_URL=https://127.0.0.1:1/mnr\nCA_BUNDLE=\nPROXY=\n"
                    "CONNECT_TIMEOUT_MS=1000\nTIMEOUT_MS=2000\n"));
}

void widget_texts() {
  auto *doc = static_cast<tevq_help_doc *>(tevq_help_doc_new(nullptr, nullptr));
  // Columns are id, text and href, and a null pointer leaves the field unset. The first item has a
  // text and no href; the second has no text, and its href names the id of the first.
  const char *items[][3] = {{"lohn", "Lohnart", nullptr}, {"la", nullptr, "lohn"}};
  for (auto &it : items) {
    auto *i = static_cast<tevq_help_item *>(tevq_help_item_new(nullptr, nullptr));
    i->id = tev_strdup(it[0]);
    if (it[1]) i->text = tev_strdup(it[1]);
    if (it[2]) i->href = tev_strdup(it[2]);
    tev_xml2_el_list_append(&doc->item_list, i);
  }
  fs::path p = tmp("help.xml");
  if (tev_xml2_wr(p.c_str(), doc, tevq_help_doc_desc, 0, g_st) != 0) die("help");
  tevq_help_doc_free(doc);
  seed("widget_texts", "help", with_byte(0, slurp(p)));
  fs::remove(p);
  // Covers a comment line, a negative coordinate, and both kinds of line end, LF after the first
  // two lines and CR LF after the last.
  seed("widget_texts", "hints", with_byte(1, "# window rectangles\ndlg: 10 20 300 200\n"
                                             "other: -5 1000 640 480\r\n"));
}

void pem() {
  // A new key pair is made in each run, so the two pem seeds change from run to run, unlike those
  // copied from the source tree. Both come from this one pair.
  EVP_PKEY *k = EVP_RSA_gen(1024);
  if (!k) die("EVP_RSA_gen");
  for (bool priv : {false, true}) {
    BIO *b = BIO_new(BIO_s_mem());
    // The null cipher and null password make OpenSSL write the private key as unencrypted PEM,
    // which can be read back without a password prompt.
    int ok = priv ? PEM_write_bio_PrivateKey(b, k, nullptr, nullptr, 0, nullptr, nullptr)
                  : PEM_write_bio_PUBKEY(b, k);
    if (!ok) die("PEM_write");
    char *bytes = nullptr;
    // The call hands out a pointer into the BIO's own buffer, not a copy and not NUL-terminated.
    // The string is therefore built with the length n, and before BIO_free.
    long n = BIO_get_mem_data(b, &bytes);
    seed("pem", priv ? "private" : "public", with_byte(priv ? 1 : 0, std::string(bytes, n)));
    BIO_free(b);
  }
  EVP_PKEY_free(k);
}

// Texts joined by NUL bytes, as the typed-text target splits its input.
std::string fields(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string &p : parts) {
    // The address test is what recognises the first part; out.empty() alone could not, as leading
    // parts may be empty. For {"", "a"} the second round finds out still empty, but p is not the
    // first part, so the result is NUL followed by a, two fields as given.
    if (!out.empty() || &p != parts.begin()) out += '\0';
    out += p;
  }
  return out;
}

void typed_text() {
  seed("typed_text", "stnr", fields({"181/815/08155", "9181"}));
  seed("typed_text", "email", "lohn.buero@example.de");
  seed("typed_text", "version", fields({"25.0.4b3", "25.0.4"}));
  // The umlauts are single Latin-1 bytes. The literal is split after \xfc because the following d
  // is a hex digit and would be taken into the escape; before the l of the first word no split is
  // needed. The address seed splits before its e for the same reason.
  seed("typed_text", "name", fields({"M\xfcller-L\xfc" "denscheidt", "D"}));
  seed("typed_text", "address", fields({"Hauptstra\xdf" "e 1a", "A"}));
  // The empty middle part is kept, so two NUL bytes stand next to each other and the date remains
  // the third field.
  seed("typed_text", "svnr", fields({"65170839J003", "", "17.08.1939"}));
}


// An employee of the control-check seeds: absences of July 2024 and a
// refund entry of continued pay for some of them.
void control_check_employee(l_xml2_el_personal *p) {
  ke_fixture_set(&p->sex, "W");
  // The text is read by day of the month: the v marks fill the first five places, 1 to 5 July, the
  // same span as the from and to dates of the refund entry below. Change both together to keep
  // them matching.
  ke_fixture_add_ufz(p, 2024, 7, "vvvvv..........................");
  auto *e = static_cast<l_xml2_el_personal_erst *>(l_xml2_el_personal_erst_new(nullptr, nullptr));
  ke_fixture_set(&e->seqnr, "1");
  ke_fixture_set(&e->art, "1");
  ke_fixture_set(&e->from, "01.07.2024");
  ke_fixture_set(&e->to, "05.07.2024");
  // The employee's list takes over the entry. The employee itself belongs to the company fixture,
  // so neither is freed here.
  tev_xml2_el_list_append(&p->erst_list, e);
}

// The control check reads the company and employee files of a period: a
// company without key, so that the data-file writer writes them plain.
void control_check() {
  ke_fuzz::company_globals();
  KeFixtureOwner owner;
  KeFixtureCompany company(2, "Pruef GmbH");
  control_check_employee(company.addEmployee(1, "Muster", "Erika"));
  if (company.writePeriod(*owner.spool(), 2024, 7, g_st) != 0) die("writePeriod");
  const std::string dir = owner.spool()->dirName(2, 2024, 7);
  const std::string firma = slurp(tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, dir.c_str()));
  const std::string personal =
      slurp(tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 1, 0, 0, dir.c_str()));
  // A NUL byte can separate the two documents because it cannot occur inside plain XML. This
  // relies on the files being written without encipherment.
  const std::string docs = firma + std::string(1, '\0') + personal;
  // Kind, year (2005 + 19), month (1 + 6) and flag choices in front.
  seed("control_check", "period_2024_07", std::string("\x00\x13\x06\x00", 4) + docs);
  seed("control_check", "new_calc_2024_07", std::string("\x01\x13\x06\x00", 4) + docs);
  // Byte 0x11 is 17, so the year is 2005 + 17 = 2022, and 0x07 gives month 1 + 7 = 8. The period
  // asked for thus lies before the July 2024 of the documents, and the last byte has its four low
  // bits set. The explicit length 4 keeps literals that contain NUL bytes whole.
  seed("control_check", "back_calc_flags_2022_08", std::string("\xfe\x11\x07\x0f", 4) + docs);
}

// An import file as the target's plain choice reads it: the package read
// with the import key and written plain.
std::string import_plain(const fs::path &path, bool data_pack) {
  // data_pack decides on descriptor, constructor and, at the end, the free function. rec is a void
  // pointer, so the compiler would not notice if the three stopped matching.
  const tev_xml2_el_desc *desc = data_pack ? ke_xml_pack_desc : ke_xml_listpack_desc;
  void *rec = data_pack ? ke_xml_pack_new(nullptr, g_st) : ke_xml_listpack_new(nullptr, g_st);
  tev_crypt_stream *cs = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES, TEV_CRYPT_STREAM_FL_KEYGEN, g_st);
  // Creation, keying and reading are chained, so a failing step keeps the next from running. The
  // stream is local to this call; the shared ones in the globals keep their state.
  if (!cs || commonInitCS1(cs, ke_fuzz::kImportKey, g_st) != 0 ||
      tev_xml2_parse_crypt(path.c_str(), rec, desc, TEV_XML2_PARSE_FL_MAC_ALL, cs, 0, g_st) != 0)
    die("import_plain read");
  tev_crypt_stream_free(cs);
  // Must differ from the name import_file uses, since that package file still exists while this
  // function runs and is removed by the caller.
  fs::path plain = tmp("import_plain.xml");
  if (tev_xml2_wr(plain.c_str(), rec, desc, 0, g_st) != 0) die("import_plain write");
  if (data_pack)
    ke_xml_pack_free(rec);
  else
    ke_xml_listpack_free(rec);
  std::string bytes = slurp(plain);
  fs::remove(plain);
  return bytes;
}

// Import files: data packages of a company period and list packages, all
// enciphered with the import key, as the exporting program writes them
// (choice byte 0), and the same packages plain (1 data, 2 list package).
void import_file() {
  Globals *g = ke_fuzz::company_globals();
  // The globals are one object for the whole process, so this entry would be seen by the writers
  // that run later. It is needed while the packages are made and taken out again at the end of the
  // function.
  keyringAddFirma(g->keyring, ke_fuzz::kImportCompany, ke_fuzz::kImportKey, "Import GmbH");
  KeFixtureCompany company(ke_fuzz::kImportCompany, "Import GmbH");
  company.addEmployee(1, "Muster", "Max");
  fs::path p = tmp("import.ke2");
  // A period, and a period with a new calculation of a month before it
  // (refused in a data directory without that month).
  for (bool recalc : {false, true}) {
    // Each round builds a new pack for March 2025 from the same company. The second also gets an
    // entry for month 2, the earlier month the comment above speaks of.
    ke_xml_pack *pack = ke_fixture_data_pack_new(company, 2025, 3);
    if (recalc) ke_fixture_data_pack_add_nb(pack, 1, "NE", 2, nullptr);
    // Both rounds, and the list packages below, write to the same path. Each package therefore has
    // to be turned into its seeds before the next write replaces it.
    if (ke_fixture_data_pack_write(p.string(), pack, "exp25", ke_fuzz::kImportCompany, 2025, 3,
                                   g_st) != 0)
      die("data package");
    ke_xml_pack_free(pack);
    const std::string name = recalc ? "data_exp25_recalc" : "data_exp25";
    seed("import_file", name.c_str(), with_byte(0, slurp(p)));
    // Seeds come in pairs: the enciphered file under choice 0, and the same content run through
    // import_plain with the choice that names its kind, 1 here and 2 for list packages.
    seed("import_file", (name + "_plain").c_str(), with_byte(1, import_plain(p, true)));
  }
  const int fkn = ke_fuzz::kImportCompany;
  // Each list pairs an encoded description with its content. Company, period and number agree with
  // the description of the package itself; the misc_pdf entry uses the second encoder because it
  // also carries a title.
  const std::vector<ke_fixture_list> lists = {
      {ke_xml_listpack_encode_userdata("list_vab_pdf", fkn, 2025, 3, 1), "%PDF-1.4 Abrechnung"},
      {ke_xml_listpack_encode_userdata2("misc_pdf", fkn, 2025, 3, 1, "Brief"), "%PDF-1.4 Brief"},
  };
  if (ke_fixture_list_pack_write(p.string(), ke_xml_listpack_encode_userdata("listpack", fkn, 2025,
                                                                             3, 1),
                                 ke_fuzz::kImportKey, lists, g_st) != 0)
    die("list package");
  seed("import_file", "listpack", with_byte(0, slurp(p)));
  seed("import_file", "listpack_plain", with_byte(2, import_plain(p, false)));
  // In this variant the number is 0 for the list and for the package, where the package above uses
  // 1 for both.
  const std::vector<ke_fixture_list> kkpre = {
      {ke_xml_listpack_encode_userdata("list_vab_pdf", fkn, 2025, 3, 0), "%PDF-1.4 Vorlauf"}};
  if (ke_fixture_list_pack_write(p.string(), ke_xml_listpack_encode_userdata("listpack_kkpre", fkn,
                                                                             2025, 3, 0),
                                 ke_fuzz::kImportKey, kkpre, g_st) != 0)
    die("list package kkpre");
  seed("import_file", "listpack_kkpre", with_byte(0, slurp(p)));
  seed("import_file", "listpack_kkpre_plain", with_byte(2, import_plain(p, false)));
  fs::remove(p);
  keyringDelFirma(g->keyring, ke_fuzz::kImportCompany);
}

// The password-enciphered own files, with the choice byte of the target.
void own_files() {
  Globals *g = ke_fuzz::company_globals();
  KeFixtureOwner owner;
  const std::string home = owner.datHome();
  fs::create_directories(home + "/etc/users10");
  auto *user = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, nullptr));
  user->name = tev_strdup(ke_fuzz::kUser);
  user->keyring_key = tev_strdup(ke_fuzz::kKeyringKey);
  user->fullname = tev_strdup("Fuzz Tester");
  user->last_fkn = tev_strdup("1");
  if (userSave(home.c_str(), user, ke_fuzz::kUserPassword, g->cs_wr, false, g_st) != 0)
    die("userSave");
  // The path is asked from userFname with the login name the record was saved under, so that the
  // seed is the file userSave has just written.
  seed("own_files", "user", with_byte(0, slurp(userFname(home.c_str(), ke_fuzz::kUser))));
  // The older form: keyed with the password itself, no derivation in the header.
  {
    auto *older = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, nullptr));
    older->name = tev_strdup(ke_fuzz::kUser);
    older->fullname = tev_strdup("Fuzz Tester");
    // In this form the key-ring key sits in a nested access record; in the user saved above and in
    // the clear one below it is a field of the user record itself.
    older->access = static_cast<ke_xml_user_access *>(ke_xml_user_access_new(nullptr, nullptr));
    older->access->keyring_key = tev_strdup(ke_fuzz::kKeyringKey);
    fs::path op = tmp("user_md5.xml");
    // Keys the shared write stream with the raw password bytes, without the terminating NUL. This
    // replaces whatever key the stream had from userSave, and keyringSave is later handed the same
    // stream.
    if (tev_crypt_stream_init(g->cs_wr, ke_fuzz::kUserPassword,
                              static_cast<unsigned>(strlen(ke_fuzz::kUserPassword))) != 0 ||
        tev_xml2_wr_crypt_nons(op.c_str(), older, ke_xml_user_desc, TEV_XML2_WR_FL_MAC_ALL,
                               g->cs_wr, g_st) != 0)
      die("older user file");
    ke_xml_user_free(older);
    seed("own_files", "user_md5", with_byte(0, slurp(op)));
    fs::remove(op);
  }
  // A user file an earlier release wrote in the clear, key-ring key at the top.
  auto *clear = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, nullptr));
  clear->name = tev_strdup(ke_fuzz::kUser);
  clear->keyring_key = tev_strdup(ke_fuzz::kKeyringKey);
  fs::path cp = tmp("user_clear.xml");
  if (tev_xml2_wr(cp.c_str(), clear, ke_xml_user_desc, 0, g_st) != 0) die("clear user");
  ke_xml_user_free(clear);
  seed("own_files", "user_clear", with_byte(0, slurp(cp)));
  fs::remove(cp);
  ke_xml_user_free(user);
  // The key ring of the user with company 1 and a user entry.
  auto *ring = static_cast<ke_xml_keyring *>(ke_xml_keyring_new(nullptr, nullptr));
  // keyringSave is given no login name, so the ring has to carry it. It must be the name passed to
  // keyringFname below, where the written file is looked up.
  ring->user_name = tev_strdup(ke_fuzz::kUser);
  keyringAddFirma(ring, ke_fuzz::kCompany, ke_fuzz::kCompanyKey, "Fuzz GmbH");
  if (keyringSave(home.c_str(), ring, ke_fuzz::kKeyringKey, g->cs_wr, g_st) != 0)
    die("keyringSave");
  ke_xml_keyring_free(ring);
  seed("own_files", "keyring", with_byte(1, slurp(keyringFname(home.c_str(), ke_fuzz::kUser))));
  // Archived lists under the company key and under the key of a cut-off change.
  std::string a = ke_fixture_archive_list(*owner.spool(), ke_fuzz::kCompany, 2025, 3, 1, "misc_pdf",
                                          "%PDF-1.4 Brief", ke_fuzz::kCompanyKey, g_st);
  if (a.empty()) die("archive list");
  seed("own_files", "archive_list", with_byte(2, slurp(a)));
  a = ke_fixture_archive_list(*owner.spool(), ke_fuzz::kCompany, 2025, 3, 1, "list_sepa",
                              "<Document/>", ke_fuzz::kCompanyNewKey, g_st);
  if (a.empty()) die("archive list new key");
  seed("own_files", "archive_list_new_key", with_byte(2, slurp(a)));
  // Company files of a period: enciphered with the company key, and plain
  // (written before the company had a key).
  for (int fkn : {ke_fuzz::kCompany, 3}) {
    // Number 1 is in the key ring and number 3 is not, which decides between enciphered and plain.
    // The seed name follows from the same number, so a key added for company 3 would make
    // firma_plain untrue.
    KeFixtureCompany company(fkn, "Fuzz GmbH");
    if (company.writePeriod(*owner.spool(), 2025, 3, g_st) != 0) die("writePeriod");
    const std::string dir = owner.spool()->dirName(fkn, 2025, 3);
    seed("own_files", fkn == ke_fuzz::kCompany ? "firma" : "firma_plain",
         with_byte(3, slurp(tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, dir.c_str()))));
  }
}

// Command lines as the sibling payroll program and the desktop start the
// program (arguments joined by NUL bytes), and the data directory's file
// names as fileName writes them.
void command_line() {
  // Built with a count because a string made from the literal "\0" would be empty and the
  // arguments would run together.
  const std::string nul(1, '\0');
  // Nine arguments, options and their values as separate fields. There is no NUL after the last
  // one, so a splitter sees no empty argument at the end.
  seed("command_line", "run_mode",
       "-o" + nul + "/opt/kesa" + nul + "-O" + nul + "/srv/kedat" + nul + "-m" + nul +
           "e;4711;03/2025;ret.xml" + nul + "-r" + nul + "/tmp/ret.xml" + nul + "-t");
  // Here -D comes after the -- mark, which by common command-line convention ends the options,
  // next to a path that is a plain argument.
  seed("command_line", "import_files",
       "-dx3" + nul + "-Mnachricht" + nul + "--" + nul + "/home/lohn/pack1.ke2" + nul + "-D");
  std::string names;
  const int kinds[] = {SPOOL_FT_PERSONAL, SPOOL_FT_PERSONAL_NEU, SPOOL_FT_PERSONAL_NACH,
                       SPOOL_FT_PERSONAL_BASE, SPOOL_FT_PERSONAL_LSUM, SPOOL_FT_FIRMA,
                       SPOOL_FT_INFO, SPOOL_FT_NOTES, SPOOL_FT_LOCK};
  for (int kind : kinds) {
    if (!names.empty()) names += nul;
    names += tevqKesaSpool::fileName(kind, 42, 3, 2025, "/srv/kedat/spool25/004711/202503");
  }
  // The file names are followed by one more field, the company folder that also appears in the
  // path they were built with.
  seed("command_line", "file_names", names + nul + "004711");
}
// Answers of the document server as the transfer layer writes them.
void transfer_json() {
  json::Object user;
  user["email"] = json::Value("lohn@example.de");
  user["id"] = json::Value(17);
  user["active"] = json::Value(true);
  user["rate"] = json::Value(0.25);
  json::Array firms;
  json::Object firm;
  firm["fkn"] = json::Value("004711");
  // Holds characters JSON has to escape (quote, backslash, newline, control character 1) and
  // two-byte UTF-8 letters. The literal is split before its last e, which would otherwise be read
  // as part of the hex escape.
  firm["firmSecret"] = json::Value("a\"b\\c\n\x01 Gr\xc3\xbc\xc3\x9f" "e");
  firm["periods"] = json::Value(json::Array());
  firm["id"] = json::Value();
  firms.push_back(json::Value(firm));
  user["firms"] = json::Value(firms);
  seed("transfer_json", "user", json::write(json::Value(user)));
  json::Array list;
  // Gives the numbers -2000, -1000, 0, 1000 and 2000, so negative values and zero are included; an
  // empty object follows as the last element.
  for (int i = -2; i < 3; ++i) list.push_back(json::Value(i * 1000));
  list.push_back(json::Value(json::Object()));
  seed("transfer_json", "array", json::write(json::Value(list)));
  seed("transfer_json", "escapes", "{\"t\":\"\\u00fc\\ud83d\\ude00\\/\\b\\f\\r\\t\",\"n\":-1.5e3}");
}

// A message to the role key or under a password (low iteration count), as
// the portal sends key_enc and data_enc.
std::string portal_encrypt(rnp_ffi_t ffi, const std::string &plain, const char *fingerprint,
                           const char *password) {
  // All handles start as null because the clean-up at the end runs for each of them, also when an
  // early step failed and the later ones were never created.
  rnp_input_t in = nullptr;
  rnp_output_t out = nullptr;
  rnp_op_encrypt_t op = nullptr;
  rnp_key_handle_t key = nullptr;
  std::string result;
  // The chain stops at the first failing call. The false argument lets the input read from plain
  // without copying, which works because plain outlives the operation.
  bool ok = rnp_input_from_memory(&in, reinterpret_cast<const uint8_t *>(plain.data()),
                                  plain.size(), false) == RNP_SUCCESS &&
            rnp_output_to_memory(&out, 0) == RNP_SUCCESS &&
            rnp_op_encrypt_create(&op, ffi, in, out) == RNP_SUCCESS &&
            rnp_op_encrypt_set_armor(op, true) == RNP_SUCCESS &&
            rnp_op_encrypt_set_cipher(op, "AES256") == RNP_SUCCESS;
  // A fingerprint selects the public-key form and wins over a password; with a null fingerprint
  // the password must be given. The two callers pass exactly one of them.
  if (ok && fingerprint)
    ok = rnp_locate_key(ffi, "fingerprint", fingerprint, &key) == RNP_SUCCESS && key &&
         rnp_op_encrypt_add_recipient(op, key) == RNP_SUCCESS;
  else if (ok)
    ok = rnp_op_encrypt_add_password(op, password, "SHA256", 1024, "AES256") == RNP_SUCCESS;
  if (ok && rnp_op_encrypt_execute(op) == RNP_SUCCESS) {
    uint8_t *buf = nullptr;
    size_t len = 0;
    // The buffer still belongs to the output object, as no copy is asked for. Its bytes are
    // therefore taken into result before rnp_output_destroy.
    if (rnp_output_memory_get_buf(out, &buf, &len, false) == RNP_SUCCESS)
      result.assign(reinterpret_cast<char *>(buf), len);
  }
  rnp_key_handle_destroy(key);
  rnp_op_encrypt_destroy(op);
  rnp_output_destroy(out);
  rnp_input_destroy(in);
  // An empty result is the one sign of failure for all the steps above, checked only after the
  // handles are released. Armored output has header lines, so a successful run is not empty even
  // for an empty text.
  if (result.empty()) die("rnp encrypt");
  return result;
}

// A role of the portal fixtures with its password, a document password to
// the role key and a document under that password.
void portal_keys() {
  const fs::path dir = g_source / "testsupport" / "portal";
  // Line ends at the end of the file are cut off below, as they would otherwise count as part of
  // the password. The fingerprint is treated alike, so that rnp_locate_key gets only its digits.
  std::string password = slurp(dir / "password.txt");
  while (!password.empty() && (password.back() == '\n' || password.back() == '\r')) password.pop_back();
  std::string fpr = slurp(dir / "role3.fpr");
  while (!fpr.empty() && (fpr.back() == '\n' || fpr.back() == '\r')) fpr.pop_back();
  // Only the public half is loaded into RNP, which is enough to encrypt. The secret half goes into
  // the seed as text.
  const std::string sec = slurp(dir / "role3.sec.asc"), pub = slurp(dir / "role3.pub.asc");
  rnp_ffi_t ffi = nullptr;
  if (rnp_ffi_create(&ffi, "GPG", "GPG") != RNP_SUCCESS) die("rnp_ffi_create");
  rnp_input_t in = nullptr;
  if (rnp_input_from_memory(&in, reinterpret_cast<const uint8_t *>(pub.data()), pub.size(), true) !=
          RNP_SUCCESS ||
      rnp_load_keys(ffi, "GPG", in, RNP_LOAD_SAVE_PUBLIC_KEYS) != RNP_SUCCESS)
    die("rnp_load_keys");
  // The input can go at once, since the loaded keys are now held by ffi, which has to live until
  // both messages are made.
  rnp_input_destroy(in);
  const std::string docPassword = "0123456789abcdef0123456789abcdef";
  // Two layers: this message carries the document password to the role key, the next one is the
  // document under that password. Opening the document thus takes the role's secret key first.
  const std::string keyEnc = portal_encrypt(ffi, docPassword, fpr.c_str(), nullptr);
  const std::string dataEnc =
      portal_encrypt(ffi, std::string("KE_PACK2\0\x01\x02 Dokument", 20), nullptr, docPassword.c_str());
  rnp_ffi_destroy(ffi);
  const std::string sep = "\n%%\n";
  seed("portal_keys", "role", sec + sep + pub + sep + password + sep + keyEnc + sep + dataEnc + sep +
                                  docPassword);
  // Keys and messages are the same as in the first seed; only the role password and the document
  // password at the end are replaced by a wrong one.
  seed("portal_keys", "wrong_password", sec + sep + pub + sep + "falsch" + sep + keyEnc + sep +
                                            dataEnc + sep + "falsch");
}

// Archive folders as the list import leaves them, and a documents folder,
// as records of the lists-tree target.
void lists_tree() {
  KeFixtureOwner owner;
  const std::string arch = std::string(owner.datHome()) + "/archive";
  // One row per archived list: company, year, month, list number, then type and content. The rows
  // cover two companies, several months and a number of -1, and are all enciphered with the same
  // key.
  struct List {
    int fkn, year, mo, n;
    const char *type, *content;
  } lists[] = {{ke_fuzz::kCompany, 2025, 3, 1, "list_vab_pdf", "%PDF-1.4 Abrechnung"},
               {ke_fuzz::kCompany, 2025, 3, 2, "misc_pdf", "%PDF-1.4 Brief"},
               {ke_fuzz::kCompany, 2025, 3, -1, "list_vab_pdf", "%PDF-1.4 Vorlauf"},
               {ke_fuzz::kCompany, 2025, 4, 1, "list_rn_pdf", "%PDF-1.4 Rechnung"},
               {10, 2024, 12, 1, "list_sepa", "<Document/>"}};
  for (const List &l : lists)
    if (ke_fixture_archive_list(*owner.spool(), l.fkn, l.year, l.mo, l.n, l.type, l.content,
                                ke_fuzz::kCompanyKey, g_st)
            .empty())
      die("archive list");
  std::string records;
  // Record layout: one byte path length, the path, two bytes content length with the low byte
  // first, the content. doc/liesmich.txt with Hinweise becomes 10, the 16 path characters, 08 00
  // and the text; a content of 300 bytes would have the length bytes 2C 01. A path has to be
  // shorter than 256 bytes.
  auto record = [&](const std::string &path, const std::string &content) {
    records += static_cast<char>(path.size());
    records += path;
    records += static_cast<char>(content.size() & 0xFF);
    records += static_cast<char>(content.size() >> 8);
    records += content;
  };
  std::vector<fs::path> files;
  for (const auto &e : fs::recursive_directory_iterator(arch))
    if (e.is_regular_file()) files.push_back(e.path());
  // A directory iterator promises no order, so sorting keeps the sequence of the records
  // independent of the file system.
  std::sort(files.begin(), files.end());
  for (const fs::path &f : files) {
    std::string content = slurp(f);
    // The length field has two bytes, so 65535 is the largest content a record can describe; more
    // would be cut and the following records read from the wrong place.
    if (content.size() > 0xFFFF) die("archive list too large");
    record(fs::relative(f, arch).string(), content);
  }
  // The only record whose path ends in a slash: it has no file name and a content length of 0.
  record("000010/202501/", "");
  record("doc/Handbuch.pdf", "%PDF-1.4 Handbuch");
  // Shares the full name of the PDF before it, with .kedesc added, and holds a descriptive text
  // ended by CR LF.
  record("doc/Handbuch.pdf.kedesc", "Handbuch zum Programm\r\n");
  record("doc/liesmich.txt", "Hinweise");
  seed("lists_tree", "archive", records);
}

// A backup archive as the backup writes it: one company with a period and
// an archived list, the key ring under the backup password, the
// configuration's module tail.
void restore() {
  ke_fuzz::company_globals();
  KeFixtureOwner owner;
  const std::string home = owner.datHome();
  fs::create_directories(home + "/etc");
  fs::create_directories(home + "/tmp");
  KeFixtureCompany company(ke_fuzz::kCompany, "Fuzz GmbH");
  company.addEmployee(1, "Muster", "Max");
  if (company.writePeriod(*owner.spool(), 2025, 3, g_st) != 0) die("writePeriod");
  if (ke_fixture_archive_list(*owner.spool(), ke_fuzz::kCompany, 2025, 3, 1, "list_vab_pdf",
                              "%PDF-1.4 Abrechnung", ke_fuzz::kCompanyKey, g_st)
          .empty())
    die("archive list");
  {
    // The enclosing block closes and flushes the configuration file before the backup starts to
    // read the data directory.
    std::ofstream out(home + "/etc/config10.xml", std::ios::binary);
    out << filled_company(ke_xml_config_desc, ke_xml_config_new, ke_xml_config_free,
                          KE_COMMON_READWRITE_PARSE_FKN_CONFIG, 0);
  }
  const fs::path zip = tmp("backup.zip");
  // Takes away an archive an interrupted run may have left under this fixed name, so that the
  // backup starts without one. A missing file is no error here.
  fs::remove(zip);
  tevqKesaBackupWorker worker(nullptr, ke_fuzz::kBackupPassword);
  tevqKesaBackupJob job;
  job.datHome = home;
  job.fname = zip.string();
  tevqKesaBackupCompany c;
  c.fkn = "000001";
  c.name = "Fuzz GmbH";
  c.dataKey = ke_fuzz::kCompanyKey;
  c.inKeyring = true;
  // The company is added before setJob, so that the worker gets a complete job; changes made to
  // job afterwards should not be counted on.
  job.companies.push_back(c);
  worker.setJob(job);
  if (worker.backup() != 0) {
    // The worker keeps its own error stack, and die prints g_st. The pointer is switched so that
    // the reason of the failed backup is shown; as die does not return, it need not be put back.
    g_st = worker.estack();
    die("backup");
  }
  seed("restore", "backup", slurp(zip));
  fs::remove(zip);
}

}  // namespace

int main(int argc, char **argv) {
  // Wrong usage returns 2, whereas a failed seed ends with 1 through die, so a calling script can
  // tell them apart.
  if (argc != 3) {
    fprintf(stderr, "usage: ke_fuzz_seeds <source dir> <corpus dir>\n");
    return 2;
  }
  // Seeds of user files at the lowest derivation cost: each fuzz input that
  // keeps the parameters costs one derivation.
  tev_pw_kdf_set_write_cost(8, 1, 1);
  g_source = argv[1];
  g_corpus = argv[2];
  // Has to stand before the first writer, as they all pass g_st on. If one of them fails, the run
  // ends there: the seeds written so far stay in the corpus and the later calls are not made.
  g_st = tev_err_new();
  company_files();
  update_index();
  run_records();
  globals();
  insurer_tables();
  listpack();
  pdf();
  mnr_online();
  widget_texts();
  pem();
  typed_text();
  control_check();
  import_file();
  own_files();
  command_line();
  transfer_json();
  portal_keys();
  lists_tree();
  restore();
  tev_err_free(g_st);
  return 0;
}
