#pragma once
// Fixture data directories for the tests of the stored-data layer: a data
// directory tree with its spool root, the global reference data with the
// shared cipher streams and a key ring, a stand-in main window, and company
// periods written with the program's own writers (saveFirmaXML,
// savePersonalXML, ke_xml_info_wr0, saveNotes).

#include <string>
#include <vector>

#include "ke_tempdir.h"
#include "tevqKesaSpoolOwner.h"

struct Globals;
struct l_xml2_el_firma;
struct l_xml2_el_personal;
struct tev_el_estack;
class tevqKesaSpool;

// An error stack for one test.
struct KeFixtureStack {
  tev_el_estack *s;
  KeFixtureStack();
  ~KeFixtureStack();
  KeFixtureStack(const KeFixtureStack &) = delete;
  KeFixtureStack &operator=(const KeFixtureStack &) = delete;
  operator tev_el_estack *() const { return s; }
  std::string text() const;
  int count() const;
};

// The global reference data with the three shared cipher streams and an empty
// key ring, published as glob; freed and unpublished on destruction.
class KeFixtureGlobals {
 public:
  KeFixtureGlobals();
  ~KeFixtureGlobals();
  KeFixtureGlobals(const KeFixtureGlobals &) = delete;
  KeFixtureGlobals &operator=(const KeFixtureGlobals &) = delete;

  // Gives the company a fresh random data key: its files are enciphered from
  // then on. Returns the key (32 hex digits).
  std::string addCompanyKey(int fkn, const char *name = nullptr);
  Globals *globals() const { return g_; }

 private:
  Globals *g_;
};

// A data directory in a fresh temporary folder (etc, spool25, archive, tmp)
// with its manager, standing in for the main window.
class KeFixtureOwner : public tevqKesaSpoolOwner {
 public:
  KeFixtureOwner();
  ~KeFixtureOwner() override;

  const char *datHome() const override { return home_.c_str(); }
  const char *spoolDir() const override { return spool_dir_.c_str(); }
  long processId() const override { return pid_; }
  int currentFkn() const override { return fkn_; }
  int currentYear() const override { return year_; }
  int currentMo() const override { return mo_; }
  tevqKesaSpool *spool() const override { return spool_; }
  void errMessage(const tev_el_estack *stack) override;

  void setCurrent(int fkn, int year, int mo) {
    fkn_ = fkn;
    year_ = year;
    mo_ = mo;
  }
  void setProcessId(long pid) { pid_ = pid; }
  // Texts handed to errMessage.
  const std::vector<std::string> &messages() const { return messages_; }
  const KeTempDir &dir() const { return dir_; }

 private:
  KeTempDir dir_;
  std::string home_;
  std::string spool_dir_;
  long pid_;
  int fkn_ = 0, year_ = 0, mo_ = 0;
  tevqKesaSpool *spool_;  // owned
  std::vector<std::string> messages_;
};

// A small company with its employees, as a new-period test needs it.
//
// Company: FKN, FIRMA name, BULA "Bayern", BTNR 12345676, address
// "Hauptstr. 1", 80331 München, two health insurers (FL_ZMV_BM "on", import
// marks), wage types 100 "Gehalt" (FL_AUTO_FIX "on", CR_MO set) and 200
// "Zulage" (FL_AUTO_FIX "off"), ignored notices 7, 120, 121 and 300, carry-
// forward values VW and a one-off print text TEXT_U.
class KeFixtureCompany {
 public:
  KeFixtureCompany(int fkn, const char *name);
  ~KeFixtureCompany();
  KeFixtureCompany(const KeFixtureCompany &) = delete;
  KeFixtureCompany &operator=(const KeFixtureCompany &) = delete;

  int fkn() const { return fkn_; }
  l_xml2_el_firma *firma() const { return firma_; }

  // A new employee (owned by the company fixture): PNR, NAME, VNAME, GDAT,
  // EDAT 01.01.2020, leave U_LJ 30.00 and U_VJ 2.00, a fixed wage type 100 of
  // 3000.00 without validity bounds, a one-off payment, a reimbursement and
  // the print text text_u.
  l_xml2_el_personal *addEmployee(int pnr, const char *name, const char *first_name);
  const std::vector<l_xml2_el_personal *> &employees() const { return employees_; }

  // Writes the period folder (year, mo): company file, one master file per
  // employee and the period info. 0, or 1 with lines pushed.
  int writePeriod(const tevqKesaSpool &spool, int year, int mo, tev_el_estack *estack) const;

  // The records are written from then on as a version before 25.0.4, which
  // did not ask for them, left them: the company without state, company
  // number ("Betriebsnummer") and address, its employees without street,
  // postal code, town, birth date and tax class. What is held in memory
  // stays as it is.
  void writeEarlierForm(bool on = true) { earlierForm_ = on; }

 private:
  int fkn_;
  bool earlierForm_ = false;
  l_xml2_el_firma *firma_;                     // owned
  std::vector<l_xml2_el_personal *> employees_;  // owned
};

// Record helpers of the fixtures.
void ke_fixture_set(char **field, const char *value);
// Appends an absence month (YEAR, MO, DAYS) to the employee.
void ke_fixture_add_ufz(l_xml2_el_personal *p, int year, int mo, const char *days);
// Appends a fixed wage type (LA, BETRAG, VALID_FROM, VALID_TO; nulls allowed).
void ke_fixture_add_la2(l_xml2_el_personal *p, const char *la, const char *betrag,
                        const char *valid_from, const char *valid_to);
