#pragma once
// The run results of the current company: the results file "list_ret.ke2"
// that a payroll run leaves in the company's archive, read for the period
// before the current one (the last run before it) or for the current period.
// The file is deciphered into memory and parsed from there: no plain copy of
// the results is ever written. Answers the look-ups of the pages that show
// returned values (vacation days taken, insurance number, month data with its
// ELStAM status, eAU answers, accident-insurer data of a year).

#include <functional>
#include <string>

struct ke_xml_info;
struct ke_xml_keyring;
struct ke_xml_ret;
struct ke_xml_ret_bg;
struct ke_xml_ret_personal;
struct ke_xml_ret_personal_mo;
struct ke_xml_ret_personal_mo_elstam;
struct tev_el_estack;
struct xml2_list;
class tevqKesaSpoolOwner;

class tevqKesaRet {
 public:
  // The period info of the current period (null when none).
  using InfoSource = std::function<const ke_xml_info *()>;

  // owner: company number, period and data directory; info: the period info.
  // The key ring is the logged-in user's (glob) unless setKeyring names one.
  tevqKesaRet(tevqKesaSpoolOwner *owner, InfoSource info);
  ~tevqKesaRet();
  tevqKesaRet(const tevqKesaRet &) = delete;
  tevqKesaRet &operator=(const tevqKesaRet &) = delete;

  // Batch run: results come from the plain file given on the command line
  // ("-r"; empty: none) and are never looked up in the archive.
  void setBatch(bool batch, std::string retFile);
  void setKeyring(ke_xml_keyring *keyring) { keyring_ = keyring; }

  bool isLoaded() const { return ret_ != nullptr; }
  void clear();
  // current false: results of the last run before the current period; true:
  // of the current period. 0 on success (also with nothing to load), 1 on a
  // failure with lines on estack (then nothing stays loaded).
  int sync(bool current, tev_el_estack *estack);
  // Parses a plain results file; 0, or 1 (cleared) with lines on estack.
  int ldFile(const char *path, tev_el_estack *estack);
  // Parses plain results held in memory; 0, or 1 (cleared).
  int ldBuffer(const std::string &text, tev_el_estack *estack);

  // Company and run sequence number of the loaded results (0 when none).
  int fkn() const { return fkn_; }
  int seqnr() const { return seqnr_; }
  // The path of the results file of the last successful archive load.
  const std::string &loadedPath() const { return path_; }

  // Vacation days taken; 0 without entry, and when runningYear is set in January.
  double ugen(int pnr, bool runningYear) const;
  const char *svnr(int pnr) const;
  const ke_xml_ret_personal_mo *personalMo(int pnr, int mo) const;
  const ke_xml_ret_personal_mo_elstam *personalMoElstam(int pnr, int mo) const;
  const xml2_list *personalEauAntwortList(int pnr) const;
  const ke_xml_ret_bg *bgJahr(const char *bn, int year) const;
  const ke_xml_ret *results() const { return ret_; }

 private:
  const ke_xml_ret_personal *personal(int pnr) const;

  tevqKesaSpoolOwner *owner_;
  InfoSource info_;
  ke_xml_keyring *keyring_ = nullptr;
  bool batch_ = false;
  std::string retFile_;
  ke_xml_ret *ret_ = nullptr;
  int fkn_ = 0;
  int seqnr_ = 0;
  std::string path_;
};
