#pragma once
// The computing service's side of a run, as the stand-in does it: the run
// descriptor of the upload (six header lines and the package in Base64), the
// package deciphered with the service's private key (the company key comes
// out of the sealed DATA attribute), what it says of the company and its
// employees, and the answer: a list package enciphered with the company key
// holding one pay slip PDF for each employee and a bank list. No payroll is
// computed: the pay slips show the gross amounts the run carries and say
// that they are test prints.

#include <string>
#include <utility>
#include <vector>

struct KeServiceEmployee {
  int pnr = 0;
  std::string name;  // "Name, Vorname", or "Personalnummer <pnr>" when the run has none
  // Wage type ("100 Gehalt") and amount ("3000.00") of each fixed wage
  // type and one-off payment of the run.
  std::vector<std::pair<std::string, std::string>> amounts;
  std::string total;  // sum of the amounts, "%.2f"
  std::string iban, bic;
};

struct KeServiceRun {
  int fkn = 0, year = 0, month = 0;
  int n = 1;               // the run's number in its period (SEQNR of the period info)
  std::string firma;       // company name
  std::string transferName;  // the run's name at the service ("000100_012025.ke2")
  std::string email;       // return address of the descriptor
  std::string key;         // the company key, 32 hexadecimal digits
  std::vector<KeServiceEmployee> employees;
};

// Splits a run descriptor into its header (into *run) and the package bytes.
bool ke_service_read_descriptor(const std::string &descriptor, KeServiceRun *run,
                                std::string *package, std::string *error);
// Deciphers the package file with the private key (PEM file) and reads the
// company key, company, period, run number and employees into *run.
bool ke_service_read_package(const std::string &packagePath, const std::string &privateKey,
                             KeServiceRun *run, std::string *error);

// The pay slip of one employee and the bank list of the run (PDF files).
std::string ke_service_pay_slip(const KeServiceRun &run, const KeServiceEmployee &employee);
std::string ke_service_bank_list(const KeServiceRun &run);

// The list package's file name: "<fkn>_<yyyymm>_<n>.ke2".
std::string ke_service_package_name(const KeServiceRun &run);
// Writes the run's list package into the folder dir (made when missing).
// Returns its path, or "" with *error set.
std::string ke_service_write_list_package(const KeServiceRun &run, const std::string &dir,
                                          std::string *error);

// The whole answer to an uploaded descriptor: read, decipher, write the list
// package into dir. Returns its path, or "" with *error set.
std::string ke_service_answer_run(const std::string &descriptor, const std::string &privateKey,
                                  const std::string &dir, std::string *error);
