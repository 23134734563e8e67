#pragma once
// The base of every data-import filter: a filter reads one file format into
// the import list (an in-memory ke_xml_pack with INFO and PERSONAL_LIST),
// the base checks that list against the open company, period and employee
// files (validate) and merges it into the employee files (process).
//
// Files are read as bytes: CR LF and LF line ends alike.

#include <cstdio>
#include <string>
#include <unordered_map>

#include <QString>

struct ke_xml_pack;
struct mx_const;
struct l_xml2_el_personal;
struct l_xml2_el_personal_ufz;
struct l_xml2_el_personal_ums;
struct tev_el_estack;
class tevqKesaIf;

class tevqKesaDataImpFilter {
 public:
  tevqKesaDataImpFilter(tevqKesaIf *kesa, tev_el_estack *estack, const char *fname);
  virtual ~tevqKesaDataImpFilter();
  tevqKesaDataImpFilter(const tevqKesaDataImpFilter &) = delete;
  tevqKesaDataImpFilter &operator=(const tevqKesaDataImpFilter &) = delete;

  // The format parser: reads the open file from its start, sets found when
  // the whole file was read as this format and fills the list.
  virtual int match(FILE *fp, bool &found) = 0;
  // Rich-text description of the format.
  virtual QString description() const = 0;
  // The format as a clerk knows it, named when a file is not recognised;
  // empty when the filter serves none of the current company's files.
  virtual QString formatName() const = 0;
  // Merges the list into the employee files of the current period.
  virtual int process(int &changed, int &created, int &imported);

  void setFilename(const char *fname);
  const char *filename() const { return fname_.empty() ? nullptr : fname_.c_str(); }
  // Recognition: opens the file (regular files only) and runs the parser.
  // 0 when the run went through (found tells the result), non-zero on failure.
  int match(bool &found, const char *fname);
  // Checks the list: one "<li>...</li>" per finding in messages, ok cleared
  // for each; non-zero only when an employee file cannot be read.
  int validate(bool &ok, QString &messages);
  // The entry of the personnel number, or null.
  l_xml2_el_personal *persLookup(int pnr) const;

  // The period the parsers read dates against and the payroll constants of
  // its year: the main window's, unless set here (parsers then run without
  // a main window, as the fuzz targets do).
  void setPeriod(int year, int mo, mx_const *constants);
  // The company the filters that serve certain companies only compare
  // with: the main window's, unless set here.
  void setCompany(int fkn);
  int periodFkn() const;
  int periodYear() const;
  int periodMo() const;
  mx_const *periodConst() const;

  // The import list of the last successful recognition (null: none).
  ke_xml_pack *list() const { return mp_; }
  tev_el_estack *estack() const { return estack_; }

  // The longest line (without its line end) the parsers take.
  static constexpr int kMaxLine = 511;

 protected:
  // The entry of pnr, created (PNR as written) when missing.
  l_xml2_el_personal *persLookupOrAdd(int pnr, const char *pnrText);
  // Appends a turnover to the entry (empty values stay absent; LA padded
  // to three digits).
  static l_xml2_el_personal_ums *addUms(l_xml2_el_personal *p, const char *la,
                                        const char *betrag, const char *std,
                                        const char *zuschlag, const char *kost,
                                        const char *kotr);
  // The entry's absence month of year/mo, created with 31 "." when missing.
  static l_xml2_el_personal_ufz *ufzMonth(l_xml2_el_personal *p, int year, int mo);

  // The list being filled (made when there is none).
  ke_xml_pack *pack();
  // A turnover or day-count record of the CSV layouts, already split: "T"
  // (any case with tAnyCase) with 5 fields, "U" with 8, untagged with 7.
  // False when the record breaks a field rule (personnel number 1..999999,
  // wage type digits, amount and hours decimal numbers, one of them given).
  bool csvRecord(char **fields, int n, bool tAnyCase);

  // Reads one line into line (line end removed). 1: a line, 0: end of file,
  // -1: the line is longer than kMaxLine (the rest of it is skipped).
  static int readLine(FILE *fp, std::string &line);
  // readLine() for a parser, counting lineNo: 1 a line, 0 end of file. An
  // overlong line pushes "<where>: line too long" and its parse error and
  // gives -1.
  int nextLine(FILE *fp, std::string &line, int &lineNo, const char *where) const;
  // Pushes "<where>: parse error at line #<at>" and returns 0, a parser's
  // result for a file not of its format.
  int parseError(const char *where, int at) const;

  tevqKesaIf *kesa;

 private:
  void dropList();
  void newList();

  std::string fname_;
  bool periodSet_ = false, fknSet_ = false;
  int fkn_ = 0;
  int year_ = 0, mo_ = 0;
  mx_const *const_ = nullptr;  // not owned
  tev_el_estack *estack_;  // not owned
  ke_xml_pack *mp_ = nullptr;
  std::unordered_map<int, l_xml2_el_personal *> index_;
};

// A personnel number field: digits only, 1 to 999999; -1 otherwise.
int keImpPnr(const char *text);
// Digits only and not empty.
bool keImpDigits(const char *text);
// A decimal number with "," or "." as separator, returned with "." (empty
// text: empty result); false when it is not such a number.
bool keImpDecimal(const char *text, std::string &out);
