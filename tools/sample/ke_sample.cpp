/*
 * Writes a data directory the program can open: folders with reference files, a company's period
 * with its employees, and a user whose keyring opens it. The writer puts its own Globals in place
 * of the global glob while it lives, so that the program's save functions work on the sample's
 * keyring. The calls build on each other: writeFolders() makes the places, writeCompany() draws a
 * key and saves the records, and writeUser() hands the keys drawn so far to a user.
 * ke_sample_write_default() runs them in this order and stops at the first failure.
 */
#include "ke_sample.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <openssl/rand.h>
#include <system_error>

#include "common_settings.h"
#include "common_xml.h"
#include "firma_files.h"
#include "globals.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_bg.h"
#include "ke_xml_firma_kk.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_info.h"
#include "ke_xml_keyring.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "personal_files.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevqKesaSpool.h"

namespace fs = std::filesystem;

namespace {

// Reference files of the data directory's etc folder.
const char *const kDataEtcFiles[] = {KE_GLOBALS_BANKEN, KE_GLOBALS_SKR03, KE_GLOBALS_SKR04,
                                     KE_GLOBALS_KK, KE_GLOBALS_BG, KE_GLOBALS_BV};

// Draws 16 random bytes and returns them as text. An empty string means that the random generator
// failed; writeCompany() tests for it before it stores anything.
std::string random_key() {
  unsigned char b[16];
  if (RAND_bytes(b, sizeof b) != 1) return {};
  return tev_crypt_stream_md5_hex(b);
}

std::string num(int v) { return std::to_string(v); }

// Maps an empty string to null, so that a value missing from the sample record leaves the field
// unset instead of present but empty.
void set(char **field, const std::string &value) {
  ke_xml_set_text(field, value.empty() ? nullptr : value.c_str());
}

// Returns a new node that belongs to the caller; the callers hang it into a company record or one
// of its parts, which then holds it.
tev_xml2_cel_adr *address(const char *street, const char *postal_code, const char *town) {
  auto *adr = static_cast<tev_xml2_cel_adr *>(tev_xml2_cel_adr_new(nullptr, nullptr));
  ke_xml_set_text(&adr->str, street);
  ke_xml_set_text(&adr->plz, postal_code);
  ke_xml_set_text(&adr->ort, town);
  return adr;
}

// What the company window asks of every company: state, company number
// (with its check digit) and an address in Munich.
void identifyFirma(l_xml2_el_firma *firma) {
  ke_xml_set_text(&firma->bula, "Bayern");
  ke_xml_set_text(&firma->btnr, "12345676");
  // The default company may already carry an address, so the old node is released before the
  // pointer is overwritten.
  tev_xml2_cel_adr_free(firma->adr);
  firma->adr = address("Hauptstr. 1", "80331", "München");
}

// The master data of a company in Munich beyond its identity: legal form,
// bank, tax office, health insurer 1 and accident insurer 1 (both in the
// shipped insurer tables) with its default hazard tariff.
void completeFirma(l_xml2_el_firma *firma) {
  // The legal-form list of the constants is a stand-in without a GmbH of its
  // own: a placeholder form whose plausibility rule a two-word name meets.
  ke_xml_set_text(&firma->rf, "171-01");
  tev_xml2_cel_bank_free(firma->bank);
  firma->bank = static_cast<tev_xml2_cel_bank *>(tev_xml2_cel_bank_new(nullptr, nullptr));
  // The four bank fields have to agree: a German IBAN is DE, two check digits, the bank code in
  // eight digits and the account in ten, here 37040044 and 0532013000.
  ke_xml_set_text(&firma->bank->iban, "DE89370400440532013000");
  ke_xml_set_text(&firma->bank->bic, "COBADEFFXXX");
  ke_xml_set_text(&firma->bank->blz, "37040044");
  ke_xml_set_text(&firma->bank->konto, "0532013000");
  l_xml2_el_firma_famt_free(firma->famt);
  firma->famt = static_cast<l_xml2_el_firma_famt *>(l_xml2_el_firma_famt_new(nullptr, nullptr));
  ke_xml_set_text(&firma->famt->name, "Finanzamt München");
  ke_xml_set_text(&firma->famt->stnr, "181/815/08155");
  ke_xml_set_text(&firma->famt->nr, "9181");
  firma->famt->adr = address("Deroystr. 18", "80335", "München");
  auto *kk = static_cast<l_xml2_el_firma_kk *>(l_xml2_el_firma_kk_new(nullptr, nullptr));
  // completePersonal() refers to this insurer by the number 1, so the two values have to be
  // changed together.
  ke_xml_set_text(&kk->nr, "1");
  ke_xml_set_text(&kk->bn, "99999901");
  ke_xml_set_text(&kk->name, "Ersatzkasse");
  ke_xml_set_text(&kk->u1_erst, "80");
  kk->adr = address("Beispielweg 1", "10115", "Musterstadt");
  tev_xml2_el_list_append(&firma->kk_list, kk);
  auto *bg = static_cast<l_xml2_el_firma_bg2 *>(l_xml2_el_firma_bg2_new(nullptr, nullptr));
  ke_xml_set_text(&bg->nr, "1");
  ke_xml_set_text(&bg->bn, "15087927");
  ke_xml_set_text(&bg->unr, "120600874536001");  // with its check digit
  ke_xml_set_text(&bg->pin, "24680");
  // The tariff entry hangs below the accident insurer and repeats its bn; fl_default marks it as
  // the one that applies by default.
  auto *gts = static_cast<l_xml2_el_firma_bg2_gts *>(l_xml2_el_firma_bg2_gts_new(nullptr, nullptr));
  ke_xml_set_text(&gts->nr, "1");
  ke_xml_set_text(&gts->bn, "15087927");
  ke_xml_set_text(&gts->gts, "0100");
  ke_xml_set_text(&gts->fl_default, "on");
  tev_xml2_el_list_append(&bg->gts_list, gts);
  tev_xml2_el_list_append(&firma->bg2_list, bg);
  // The monthly salary: subject to social insurance, cut by the insured days.
  auto *la = static_cast<l_xml2_el_firma_la *>(l_xml2_el_firma_la_new(nullptr, nullptr));
  // The employees' fixed pay names this wage type by its number; completePersonal() writes the
  // same "100" into la.
  ke_xml_set_text(&la->la, "100");
  ke_xml_set_text(&la->name, "Gehalt");
  ke_xml_set_text(&la->attr_val, "2");
  ke_xml_set_text(&la->fl_auto_fix, "on");
  ke_xml_set_text(&la->fl_bg, "on");
  tev_xml2_el_list_append(&firma->la_list, la);
}

// An employee subject to social insurance in all branches (person group
// 101, contribution groups 1111), full-time office work, tax class from the
// record, insured with health insurer 1.
void completePersonal(l_xml2_el_personal *p, const ke_sample_employee &e) {
  ke_xml_set_text(&p->pgrp, "101");
  set(&p->sex, e.sex);
  set(&p->svnr, e.svnr);
  set(&p->stidnr, e.tax_id);
  set(&p->stkl, e.tax_class);
  ke_xml_set_text(&p->famstd, "Ledig");
  ke_xml_set_text(&p->kz_elstam, "2");
  // The address is created only when the default record has none, and an existing one is filled in
  // place, unlike the company's, which is replaced.
  if (!p->adr) p->adr = static_cast<tev_xml2_cel_adr *>(tev_xml2_cel_adr_new(nullptr, nullptr));
  set(&p->adr->str, e.street);
  set(&p->adr->plz, e.postal_code);
  set(&p->adr->ort, e.town);
  ke_xml_set_text(&p->kk, "1");
  ke_xml_set_text(&p->kv, "allgemeiner Beitrag");
  ke_xml_set_text(&p->rv, "voller Beitrag");
  ke_xml_set_text(&p->av, "Arbeitslosenversicherung");
  ke_xml_set_text(&p->pv, "Pflegeversicherung");
  ke_xml_set_text(&p->ang_tt1_2010, "11101");
  ke_xml_set_text(&p->ang_tt2_2010, "1111");
  // An employee without a salary gets no fixed pay entry at all, rather than one with an empty
  // amount.
  if (!e.salary.empty()) {
    auto *pay =
        static_cast<l_xml2_el_personal_la2 *>(l_xml2_el_personal_la2_new(nullptr, nullptr));
    ke_xml_set_text(&pay->seqnr, "1");
    ke_xml_set_text(&pay->la, "100");
    set(&pay->betrag, e.salary);
    tev_xml2_el_list_append(&p->la2_list, pay);
  }
  // The payment method and the bank belong together: without an IBAN both stay as the default
  // record has them.
  if (!e.iban.empty()) {
    ke_xml_set_text(&p->za, "Überweisung");
    tev_xml2_cel_bank_free(p->ausz_bank);
    p->ausz_bank = static_cast<tev_xml2_cel_bank *>(tev_xml2_cel_bank_new(nullptr, nullptr));
    set(&p->ausz_bank->iban, e.iban);
    set(&p->ausz_bank->bic, e.bic);
    set(&p->ausz_bank->blz, e.blz);
    set(&p->ausz_bank->konto, e.account);
  }
}

}  // namespace

// State shared by the write calls. keys maps a company number to the key drawn for it;
// writeCompany() fills it, and writeUser() and companyKey() read it.
struct ke_sample_writer::Impl {
  std::string data, reference, program;
  Globals *g = nullptr;     // owned; published as glob while writing
  Globals *saved = nullptr;  // the glob before
  std::map<int, std::string> keys;
  tevqKesaSpool *spool = nullptr;  // owned
};

// The values are given by position, so they depend on the order of the fields in the structures.
// For each employee the IBAN has to contain the bank code and account that follow it: DE02
// 50010517 0137075030 for the first.
ke_sample_company ke_sample_default_company() {
  ke_sample_company c{100, "Muster GmbH", 2025, 1, {}};
  c.complete = true;
  // Insurance numbers and tax ids with valid check digits.
  c.employees.push_back({1, "Mustermann", "Max", "M", "15.06.1980", "65150680M016",
                         "47382159075", "Sendlinger Str. 12", "80331", "München", "1",
                         "3500.00", "DE02500105170137075030", "INGDDEFFXXX", "50010517",
                         "0137075030"});
  c.employees.push_back({2, "Beispiel", "Erika", "W", "12.08.1985", "65120885B515",
                         "51936278411", "Rosental 5", "80331", "München", "1", "2800.00",
                         "DE02120300000000202051", "BYLADEM1001", "12030000", "0000202051"});
  return c;
}

ke_sample_company ke_sample_walk_company() {
  ke_sample_company c = ke_sample_default_company();
  c.mo = 2;
  // A month above 0 makes writeCompany() save this employee a second time, as a correction of
  // 01/2025 inside the folder of 02/2025.
  c.employees.front().recalc_mo = 1;
  c.employees.front().recalc_year = 2025;
  // Taken as a copy, not a reference: push_back() below may move the vector's elements, which
  // would leave a reference to the last one dangling. Fields not set here keep the values of
  // employee 2.
  ke_sample_employee left = c.employees.back();
  left.pnr = 3;
  left.name = "Altmann";
  left.first_name = "Otto";
  // The last day before the sample's month 02/2025, so the employee is already gone in the period
  // shown. A date here also makes writeCompany() set the mark is_del.
  left.left = "31.01.2025";
  c.employees.push_back(left);
  return c;
}

// Sets up the environment the save functions expect, with cipher streams and an empty keyring, and
// then makes it the global one. The settings are loaded only when a program directory is given.
ke_sample_writer::ke_sample_writer(std::string dataDir, std::string referenceDir,
                                   std::string programDir)
    : d_(new Impl) {
  d_->data = std::move(dataDir);
  d_->reference = std::move(referenceDir);
  d_->program = std::move(programDir);
  d_->g = newGlobals();
  tev_el_estack *st = tev_err_new();
  if (!d_->program.empty()) commonSettingsLoad(d_->program.c_str(), st);
  d_->g->cs = tev_crypt_stream_new(TEV_CRYPT_STREAM_RC4, TEV_CRYPT_STREAM_FL_KEYGEN, st);
  d_->g->cs_wr = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES,
                                      TEV_CRYPT_STREAM_FL_KEYGEN | TEV_CRYPT_STREAM_FL_ENCRYPT, st);
  d_->g->cs_rd = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES, 0, st);
  tev_err_free(st);
  d_->g->keyring = static_cast<ke_xml_keyring *>(ke_xml_keyring_new(nullptr, nullptr));
  // The previous glob is kept for the destructor. Writers that overlap therefore have to end in
  // reverse order, the last one made first.
  d_->saved = glob;
  glob = d_->g;
  d_->spool = new tevqKesaSpool(nullptr, (d_->data + "/spool25").c_str());
}

ke_sample_writer::~ke_sample_writer() {
  delete d_->spool;
  // glob is put back before the Globals are freed, so it does not point to released memory. If
  // someone else has replaced it meanwhile, it is left alone.
  if (glob == d_->g) glob = d_->saved;
  freeGlobals(d_->g);
  if (!d_->program.empty()) commonSettingsReset();
  delete d_;
}

// Returns an empty string for a company that writeCompany() has not written.
std::string ke_sample_writer::companyKey(int fkn) const {
  auto it = d_->keys.find(fkn);
  return it == d_->keys.end() ? std::string() : it->second;
}

int ke_sample_writer::writeFolders(tev_el_estack *estack) {
  std::error_code ec;
  // Creating the users' folder also creates its parent etc, which the copy loop below needs.
  // Folders that exist already are no error.
  for (const char *sub : {"etc/" KE_USERS_DIR, "spool25", "tmp", "archive", "mail", "backup"}) {
    fs::create_directories(d_->data + "/" + sub, ec);
    if (ec) {
      tev_err_push(estack, -1, "%s: %s/%s: %s", TEV_LOC, d_->data.c_str(), sub,
                   ec.message().c_str());
      return 1;
    }
  }
  for (const char *name : kDataEtcFiles) {
    std::string from = d_->reference + "/etc/" + name, to = d_->data + "/etc/" + name;
    // Existing files are replaced, so a repeated call brings the reference tables back to the
    // state of the reference folder.
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      tev_err_push(estack, -1, "%s: %s: %s", TEV_LOC, from.c_str(), ec.message().c_str());
      return 1;
    }
  }
  return ke_sample_write_help(d_->data, estack);
}

// Writes one period of a company: its record, one file for each employee, one more for a
// correction, and last the period's info file. It returns at the first failure and leaves the
// files written up to then.
int ke_sample_writer::writeCompany(const ke_sample_company &c, tev_el_estack *estack) {
  std::string key = random_key();
  if (key.empty()) {
    tev_err_push(estack, -1, "%s: RAND_bytes() fails", TEV_LOC);
    return 1;
  }
  d_->keys[c.fkn] = key;
  // Has to come before the save calls, which are given only the company number and not the key.
  keyringAddFirma(d_->g->keyring, c.fkn, key.c_str(), c.name.c_str());

  std::string dir = d_->spool->dirName(c.fkn, c.year, c.mo);
  if (d_->spool->mkdir(dir.c_str(), estack) != 0) return 1;
  l_xml2_el_firma *firma = firmaNewDefault(nullptr);
  ke_xml_set_text(&firma->fkn, num(c.fkn).c_str());
  ke_xml_set_text(&firma->firma, c.name.c_str());
  if (!c.earlier_form) identifyFirma(firma);
  if (c.complete) completeFirma(firma);
  std::string path = tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, dir.c_str());
  int rc = saveFirmaXML(firma, path.c_str(), c.fkn, estack);
  // Freed before the result is tested, so that the record is released on the error path as well.
  l_xml2_el_firma_free(firma);
  if (rc != 0) {
    tev_err_push(estack, -1, "%s: saveFirmaXML() fails", TEV_LOC);
    return 1;
  }
  for (const ke_sample_employee &e : c.employees) {
    l_xml2_el_personal *p = personalNewDefault(false, c.year, true);
    ke_xml_set_text(&p->pnr, num(e.pnr).c_str());
    ke_xml_set_text(&p->name, e.name.c_str());
    ke_xml_set_text(&p->vname, e.first_name.c_str());
    if (!c.earlier_form) set(&p->gdat, e.birth_date);
    ke_xml_set_text(&p->edat, "01.01.2020");
    if (c.complete) completePersonal(p, e);
    // Has to follow completePersonal(), because it takes away again what that or the default
    // record has set: tax class, street, postal code and town.
    if (c.earlier_form) {
      ke_xml_set_text(&p->stkl, nullptr);
      if (p->adr)
        for (char **field : {&p->adr->str, &p->adr->plz, &p->adr->ort}) ke_xml_set_text(field, nullptr);
    }
    if (!e.left.empty()) {
      set(&p->adat, e.left);
      ke_xml_set_text(&p->is_del, "1");
    }
    path = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, e.pnr, 0, 0, dir.c_str());
    rc = savePersonalXML(p, path.c_str(), c.fkn, nullptr, estack);
    // The correction is written from the same record after the regular file is saved; the other
    // way round the regular file would lack the fixed pay. A failed first save skips it and is
    // reported below.
    if (rc == 0 && e.recalc_mo > 0) {
      // A recalculation holds no fixed pay (the program's copy keeps only
      // hourly rates, which the sample has none of): its amounts are
      // entered for the month.
      tev_xml2_el_list_free(p->la2_list, l_xml2_el_personal_la2_free);
      // Without this the record would still point to the freed list, and freeing the record would
      // release it a second time.
      p->la2_list = nullptr;
      // Month and year of the correction go into the file name only, while the folder stays that
      // of the current period: a correction of 1/2025 lies in the folder of 02/2025.
      path = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL_NACH, e.pnr, e.recalc_mo, e.recalc_year,
                                     dir.c_str());
      rc = savePersonalXML(p, path.c_str(), c.fkn, KE_PERSONAL_NACH_TYPE, estack);
    }
    l_xml2_el_personal_free(p);
    if (rc != 0) {
      tev_err_push(estack, -1, "%s: savePersonalXML() fails", TEV_LOC);
      return 1;
    }
  }
  auto *info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
  ke_xml_set_text(&info->fkn, num(c.fkn).c_str());
  ke_xml_set_text(&info->zr_year, num(c.year).c_str());
  ke_xml_set_text(&info->zr_mo, num(c.mo).c_str());
  ke_xml_info_log_add(info, "create", "0");
  // An open period gets none of these marks and an imported one only ke_export. The other states
  // count as complete with run number 1, and Final adds is_final on top.
  if (c.run == ke_sample_company::Run::Imported) {
    ke_xml_set_text(&info->ke_export, "05.02.2025 10:00");
  } else if (c.run != ke_sample_company::Run::Open) {
    ke_xml_set_text(&info->complete, "05.02.2025 10:00");
    ke_xml_set_text(&info->seqnr, "1");
    if (c.run == ke_sample_company::Run::Final) ke_xml_set_text(&info->is_final, "1");
  }
  path = tevqKesaSpool::fileName(SPOOL_FT_INFO, 0, 0, 0, dir.c_str());
  // Enciphered with the period-info passphrase, as the program writes it.
  info->tev_xml2_main = commonNewHeader(KE_XML_INFO_TYPE);
  rc = commonWriteXML(path.c_str(), info, ke_xml_info_desc, KE_COMMON_READWRITE_PARSE_FKN_INFO, 0,
                      estack);
  ke_xml_info_free(info);
  if (rc != 0) tev_err_push(estack, -1, "%s: commonWriteXML() fails", TEV_LOC);
  return rc;
}

// Builds a chain of keys: the password opens the user file, that file holds the random keyring
// key, and the keyring opened with it holds the company keys. The same ring_key must therefore go
// into the user record and into keyringSave().
int ke_sample_writer::writeUser(const ke_sample_user &u, tev_el_estack *estack) {
  std::string ring_key = random_key();
  auto *user = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, nullptr));
  ke_xml_set_text(&user->name, u.name.c_str());
  ke_xml_set_text(&user->fullname, u.fullname.c_str());
  user->access = static_cast<ke_xml_user_access *>(ke_xml_user_access_new(nullptr, nullptr));
  ke_xml_set_text(&user->access->keyring_key, ring_key.c_str());
  // An empty password in the sample stands for the program's default password, so the user file is
  // enciphered in either case.
  std::string password = u.password.empty() ? commonDefaultPassword() : u.password;
  int rc = userSave(d_->data.c_str(), user, password.c_str(), d_->g->cs_wr, true, estack);
  ke_xml_user_free(user);
  if (rc != 0) {
    tev_err_push(estack, -1, "%s: userSave() fails", TEV_LOC);
    return 1;
  }
  auto *ring = static_cast<ke_xml_keyring *>(ke_xml_keyring_new(nullptr, nullptr));
  ke_xml_set_text(&ring->user_name, u.name.c_str());
  // The password the user file is enciphered with (the default password for
  // a user without one of their own).
  ke_xml_set_text(&ring->user_password, password.c_str());
  for (int fkn : u.companies) {
    auto it = d_->keys.find(fkn);
    // A company without a key in the map is passed over silently, so writeCompany() has to run
    // before the user who should open it is written.
    if (it != d_->keys.end()) keyringAddFirma(ring, fkn, it->second.c_str(), "");
  }
  rc = keyringSave(d_->data.c_str(), ring, ring_key.c_str(), d_->g->cs_wr, estack);
  ke_xml_keyring_free(ring);
  if (rc != 0) tev_err_push(estack, -1, "%s: keyringSave() fails", TEV_LOC);
  return rc;
}

int ke_sample_write_default(const std::string &dataDir, const std::string &referenceDir,
                            tev_el_estack *estack, bool walk) {
  // The writer lives until the function returns; its destructor then puts the caller's glob back,
  // on failure too. Partly written data stays on disk for the caller to remove.
  ke_sample_writer w(dataDir, referenceDir);
  ke_sample_company c = walk ? ke_sample_walk_company() : ke_sample_default_company();
  if (w.writeFolders(estack) != 0 || w.writeCompany(c, estack) != 0 ||
      w.writeUser({"ke", "Administrator", "", {c.fkn}}, estack) != 0)
    return 1;
  return 0;
}
