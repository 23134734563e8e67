/*
 * Builds a company with its own data and program folders and turns finished packages back into
 * comparable text. Tests fill the company in memory, save it with writePeriod and pass the result
 * of env to the code under test. decrypt then opens the package with the private key whose public
 * half the constructor stored as tev.pub, and masks what differs from run to run, so that golden
 * can supply a fixed text to compare with.
 */
#include "ke_run_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <regex>

#include <gtest/gtest.h>

#include "common_xml.h"
#include "globals.h"
#include "ke_tempdir.h"
#include "ke_xml_info.h"
#include "ke_xml_personal.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tev_xml2_crypt.h"
#include "tevqKesaSpool.h"

namespace {

// One key pair for the whole test program (RSA key generation takes time).
struct KeyPair {
  // Declared first, since priv and pub are built from it in order of declaration.
  KeTempDir dir;
  std::string priv = dir.file("priv.pem");
  std::string pub = dir.file("tev.pub");
  bool ok;
  KeyPair() {
    ok = ke_run("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out '" + priv +
                "' 2>/dev/null && openssl pkey -in '" + priv + "' -pubout -out '" + pub +
                "'") == 0;
  }
};

KeyPair &keys() {
  // Created at the first call and kept until the program ends, so the key files outlive each
  // fixture.
  static KeyPair k;
  return k;
}

}  // namespace

KeRunFixture::KeRunFixture(bool companyKey) {
  if (companyKey) g.addCompanyKey(kFkn, "Muster GmbH");
  programDir = owner.dir().file("prog");
  std::filesystem::create_directories(programDir + "/etc");
  // Reported before the copy, which throws if the public key was not made.
  EXPECT_TRUE(keys().ok) << "openssl genpkey";
  std::filesystem::copy_file(keys().pub, programDir + "/etc/tev.pub");
  info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
}

KeRunFixture::~KeRunFixture() { ke_xml_info_free(info); }

std::string KeRunFixture::privateKey() { return keys().priv; }

keRunEnv KeRunFixture::env(int year, int mo) {
  // Also moves the owner to this period. The result points into the fixture and must not outlive
  // it.
  owner.setCurrent(kFkn, year, mo);
  keRunEnv e;
  e.fkn = kFkn;
  e.year = year;
  e.mo = mo;
  e.owner = &owner;
  e.log = &log;
  e.info = info;
  e.programDir = programDir.c_str();
  return e;
}

bool KeRunFixture::writePeriod(int year, int mo) {
  int rc = company.writePeriod(*owner.spool(), year, mo, st);
  EXPECT_EQ(rc, 0) << st.text();
  return rc == 0;
}

std::string KeRunFixture::periodDir(int year, int mo) const {
  return owner.spool()->dirName(kFkn, year, mo);
}

std::string KeRunFixture::personalPath(int year, int mo, int pnr) const {
  return tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 0, 0, periodDir(year, mo).c_str());
}

// The caller frees the result; it is null if the file can't be read.
ke_xml_personal *KeRunFixture::readPersonal(int year, int mo, int pnr) {
  ke_xml_personal *d = personalParse(personalPath(year, mo, pnr).c_str(), kFkn, st);
  EXPECT_NE(d, nullptr) << st.text();
  return d;
}

bool KeRunFixture::writePersonalAs(l_xml2_el_personal *p, const std::string &path,
                                   const char *type) {
  int rc = savePersonalXML(p, path.c_str(), kFkn, type, st);
  EXPECT_EQ(rc, 0) << st.text();
  return rc == 0;
}

std::string KeRunFixture::decrypt(const std::string &path) {
  KeTempDir tmp;
  const std::string out = tmp.file("plain.xml");
  KeFixtureStack s;
  if (tev_xml2_decrypt(path.c_str(), out.c_str(), ("rsakey:" + keys().priv).c_str(), 0, 0,
                       nullptr, 0, s) != 0) {
    ADD_FAILURE() << s.text();
    return {};
  }
  std::string text = ke_read_file(out);
  // Keeps the opening text and replaces the value up to the next quote or tag:
  // "<KE_OS>abc</KE_OS>" becomes "<KE_OS>#</KE_OS>".
  static const std::regex variable(
      "(CREATED=\"| DATA=\"|<COMPLETE>|<TIMESTAMP>|<KE_OS>|<KE_BUILD>)[^\"<]*");
  static const std::regex mac("<TEV_XML2_CRYPT_MAC[^>]*>[^<]*");
  text = std::regex_replace(text, variable, "$1#");
  return std::regex_replace(text, mac, "<TEV_XML2_CRYPT_MAC>#");
}

std::string KeRunFixture::golden(const std::string &name, const std::string &actual) {
  const std::string path = std::string(KE_TEST_DATA_DIR) + "/" + name;
  const char *update = getenv("KE_UPDATE_GOLDEN");
  // Writes before reading, so in update mode the comparison passes whatever actual holds.
  if (update && *update == '1') ke_write_file(path, actual);
  return ke_read_file(path);
}
