/*
 * Builds change protocols line by line for the renderer tests and supplies the environment they
 * are rendered in. Each builder call appends one line to the same protocol and returns the
 * builder, so the order of the chained calls is the order of the lines. Nesting exists only as the
 * level number: 0 for a section, 1 for its fields and lists, 2 for a list's elements, 3 for their
 * fields. take() ends the building by handing the protocol over.
 */
#include "ke_diff_prot_fixture.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "ke_tempdir.h"
#include "mx_const.h"
#include "tev_xml2_diff_prot.h"

void keProtDeleter::operator()(struct tev_xml2_diff_prot *p) const { tev_xml2_diff_prot_free(p); }

keProtBuilder::keProtBuilder()
    : prot_(static_cast<struct tev_xml2_diff_prot *>(tev_xml2_diff_prot_new(nullptr, nullptr))) {}

keProtBuilder &keProtBuilder::section(const char *name, const char *kind) {
  tev_xml2_diff_prot_add(prot_.get(), 0, name, nullptr, "1", kind, nullptr);
  return *this;
}
// Differs from field() only in the "1" after the name, which marks the line as a key; headlines
// carry their "1" one argument later.
keProtBuilder &keProtBuilder::key(int level, const char *name, const char *value, const char *old) {
  tev_xml2_diff_prot_add(prot_.get(), level, name, "1", nullptr, value, old);
  return *this;
}
keProtBuilder &keProtBuilder::field(int level, const char *name, const char *value,
                                    const char *old) {
  tev_xml2_diff_prot_add(prot_.get(), level, name, nullptr, nullptr, value, old);
  return *this;
}
keProtBuilder &keProtBuilder::list(const char *name) {
  tev_xml2_diff_prot_add(prot_.get(), 1, name, nullptr, "1", nullptr, nullptr);
  return *this;
}
keProtBuilder &keProtBuilder::element(const char *name, const char *kind) {
  tev_xml2_diff_prot_add(prot_.get(), 2, name, nullptr, "1", kind, nullptr);
  return *this;
}
// Without a former surname the name line has no old value, so the employee counts as not renamed.
keProtBuilder &keProtBuilder::employee(const char *headline, const char *kind, const char *pnr,
                                       const char *surname, const char *firstName,
                                       const char *oldSurname) {
  section(headline, kind);
  key(1, "Personalnummer", pnr);
  key(1, "Name", surname, oldSurname);
  key(1, "Vorname", firstName);
  return *this;
}
// The day string has one character for each day, starting with the first: "..uuu" followed by dots
// is leave from the 3rd to the 5th. It belongs below a list() headline, as the element is on level
// 2.
keProtBuilder &keProtBuilder::absence(const char *kind, const char *year, const char *mo,
                                      const char *days) {
  element("Urlaubs/Fehlzeit", kind);
  key(3, "Jahr", year);
  key(3, "Monat", mo);
  field(3, "Tage", days);
  return *this;
}
// Leaves the builder without a protocol, so no further line may be added afterwards.
keProtPtr keProtBuilder::take() { return std::move(prot_); }

const mx_const *ke_test_const2025() {
  // Loaded on the first call and freed at program end; callers borrow the pointer and must not
  // free it.
  static std::unique_ptr<mx_const, void (*)(mx_const *)> c(mx_const_init(2025, nullptr, 0),
                                                            mx_const_free);
  return c.get();
}

keDiffProtEnv ke_test_env(int mo) {
  keDiffProtEnv env;
  env.year = 2025;
  env.mo = mo;
  env.mxConst = ke_test_const2025();
  // Any wage type other than 100 gets an empty text.
  env.laText = [](int la) { return la == 100 ? std::string("Gehalt") : std::string(); };
  return env;
}

keProtPtr ke_test_protocol() {
  keProtBuilder b;
  b.section("Firma", "upd")
      .key(1, "Firmenkennummer", "123456")
      .key(1, "Firma", "Müller & Söhne <GmbH>")
      .field(1, "Ort", "Berlin", "Bonn")
      .list("Lohnarten")
      .element("Lohnart", "ins")
      .key(3, "Lohnart", "100")
      .field(3, "Name", "Gehalt; fest");
  b.employee("Personal", "upd", "1", "Schmidt", "Anna", "Schmitt")
      .field(1, "Personalgruppe", "109", "101")
      .field(1, "Kirchensteuer", "on", "off")
      .field(1, "Satznr. (intern)", "77")
      .list("Urlaubs/Fehlzeiten")
      .absence("upd", "2025", "3", "...............................")
      .absence("upd", "2025", "4", "..uuu..........................")
      .absence("upd", "2024", "12", "u..............................")
      .list("Lohnarten")
      .element("Lohnart", "ins")
      .key(3, "Lohnart", "100")
      .field(3, "Betrag", "1.000,00")
      .field(3, "Andruck Lohnvorgabeliste", "on");
  b.employee("Personal", "upd", "5", "Meier", "Jo");
  b.employee("Personal", "upd", "7", "Kurz", "Eva").field(1, "Bemerkung", "a;b \"c\"");
  // Stands after employee 7 although it belongs to employee 1, so renderers that keep the stored
  // order can be told from those that sort.
  b.employee("Personal Neuberechnung 03.2025", "upd", "1", "Schmidt", "Anna")
      .field(1, "Steuerklasse", "*", "3")
      .field(1, "Kirchensteuer", "*", "on")
      .field(1, "Kinder", "1", "0");
  return b.take();
}

void ke_expect_golden(const std::string &text, const char *name) {
  std::string path = std::string(KE_TEST_DATA_DIR) + "/" + name;
  // In update mode nothing is compared: the test passes once the file is written, so the new
  // content has to be looked at by hand.
  if (std::getenv("KE_UPDATE_GOLDEN")) {
    ASSERT_TRUE(ke_write_file(path, text));
    return;
  }
  EXPECT_EQ(text, ke_read_file(path)) << "golden file " << path;
}
