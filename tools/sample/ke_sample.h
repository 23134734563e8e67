#pragma once
// A complete data directory written with the program's own writers: the
// folders of a data directory, the reference files of the build in its etc
// folder, the built-in administrator "ke" (user file with the installation's
// default password and its key ring), and companies with employees in a
// payroll period, enciphered with the company's key from that key ring.
// Used by the sample generator ke_make_sample and by the main program's tests.

#include <string>
#include <vector>

struct tev_el_estack;

// An employee. The fields after the name go into the record of a complete
// company (ke_sample_company::complete); empty ones stay unset.
struct ke_sample_employee {
  int pnr;
  std::string name;
  std::string first_name;
  std::string sex;                        // SEX: "M" or "W"
  std::string birth_date = "15.06.1980";  // GDAT
  std::string svnr;                       // SVNR: insurance number
  std::string tax_id;                     // STIDNR: tax identification number
  std::string street, postal_code, town;  // ADR
  std::string tax_class;                  // STKL
  std::string salary;                     // monthly salary (wage type 100)
  // Pay-out account (transfer): IBAN, BIC, bank code, account number.
  std::string iban, bic, blz, account;
  // ADAT: the exit date of one who has left (IS_DEL set: the list of those
  // who left shows him); empty for one still employed.
  std::string left;
  // A correction of an earlier period (a recalculation file of his record
  // for that month), 0: none.
  int recalc_mo = 0, recalc_year = 0;
};

struct ke_sample_company {
  int fkn;
  std::string name;
  int year;
  int mo;
  std::vector<ke_sample_employee> employees;
  // Every company has a state, a company number and an address (in Munich).
  // With the master data of a real company besides: legal form, bank, tax
  // office, health insurer 1 and accident insurer 1, wage type 100
  // "Gehalt"; its employees in person group 101 (employee subject to social
  // insurance), insured with health insurer 1, paid their salary by
  // transfer.
  bool complete = false;
  // Written as a version before 25.0.4, which did not ask for them, left
  // the records: the company without state, company number and address,
  // its employees without street, postal code, town, birth date and tax
  // class (also where complete gives them).
  bool earlier_form = false;
  // How far the period's run went: still open, completed by a provisional
  // run, completed by a final run (the first run of the period), or taken
  // over by an import of t.e.v.'s data (no run number).
  enum class Run { Open, Provisional, Final, Imported };
  Run run = Run::Open;
};

struct ke_sample_user {
  std::string name;
  std::string fullname;
  std::string password;  // empty: the installation's default password
  std::vector<int> companies;  // companies whose keys the user's key ring holds
};

// The sample of the README: company 100 "Muster GmbH" in Munich with two
// employees in 01/2025 whose control check finds no errors, user "ke"
// without a password of its own.
ke_sample_company ke_sample_default_company();

// The sample as a clerk has it a month later: the default company in
// 02/2025, the first employee with a correction of 01/2025 (the previous
// month within the year, which the program lets a clerk make after
// January), and a third employee who left on 31.01.2025. The window walk
// looks at it.
ke_sample_company ke_sample_walk_company();

class ke_sample_writer {
 public:
  // dataDir: the data directory to create (its parent must exist);
  // referenceDir: the build's reference folder (with etc/); programDir: the
  // program directory whose installation settings give the passphrases (may
  // be empty: the defaults).
  ke_sample_writer(std::string dataDir, std::string referenceDir, std::string programDir = {});
  ~ke_sample_writer();
  ke_sample_writer(const ke_sample_writer &) = delete;
  ke_sample_writer &operator=(const ke_sample_writer &) = delete;

  // The folders (etc, etc/users10, spool25, tmp, archive, mail, backup) and
  // the reference files. 0, or 1 with lines pushed.
  int writeFolders(tev_el_estack *estack);
  // A company with its period (company file, employee master files, period
  // info); its key is added to every user written afterwards.
  int writeCompany(const ke_sample_company &company, tev_el_estack *estack);
  // A user file with its key ring holding the keys of the companies given.
  int writeUser(const ke_sample_user &user, tev_el_estack *estack);

  // The data key of a company written (32 hex digits), empty when unknown.
  std::string companyKey(int fkn) const;

 private:
  struct Impl;
  Impl *d_;  // owned
};

// The whole default sample: folders, the default company (or the walk's,
// ke_sample_walk_company) and the user "ke".
int ke_sample_write_default(const std::string &dataDir, const std::string &referenceDir,
                            tev_el_estack *estack, bool walk = false);

// Writes a small online-help folder of our own into etc/hilfe of the data
// directory; 0, or 1 with a line on estack.
int ke_sample_write_help(const std::string &dataDir, tev_el_estack *estack);
