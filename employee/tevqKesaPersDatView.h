#pragma once
// What the entry/exit date wizard needs of the data directory, for one
// company and its current period: which periods exist, which employee files
// lie where, the dates of a file, and the few file operations it carries
// out. tevqKesaPersDatSpoolView is the real one over the main window; the
// planners and the executor see only this, so that they can be tried on any
// folder.

#include <optional>
#include <string>
#include <vector>

class tevqKesaIf;
struct ke_xml_personal;
struct tev_el_estack;
struct tev_file_stamp;

class tevqKesaPersDatView {
 public:
  virtual ~tevqKesaPersDatView() = default;

  // The current company and period (the month may exceed 12).
  virtual int fkn() const = 0;
  virtual int year() const = 0;
  virtual int mo() const = 0;

  // --- periods and files -------------------------------------------------------
  virtual bool periodExists(int year, int mo) const = 0;
  // The period before (year, mo); false when there is none.
  virtual bool prevPeriod(int year, int mo, int *pyear, int *pmo) const = 0;
  // Path of the employee's main file in the folder of period (year, mo).
  virtual std::string mainFile(int pnr, int year, int mo) const = 0;
  virtual bool fileExists(const std::string &path) const = 0;
  // The employee's newest file covering month mo of year, searched in the
  // periods startMo down to 1 of year; empty when none.
  virtual std::string newestFile(int pnr, int mo, int startMo, int year) const = 0;
  // Path of a recalculation file (kind SPOOL_FT_PERSONAL_NEU, _NACH, _BASE) of
  // month fmo/fyear in the current period folder.
  virtual std::string recalcFile(int kind, int pnr, int fmo, int fyear) const = 0;
  virtual std::string currentDir() const = 0;
  // The plain files of the current period folder, by name ignoring case: 0,
  // or 1 with a line pushed.
  virtual int listCurrent(std::vector<std::string> *names, tev_el_estack *st) const = 0;

  // --- records -------------------------------------------------------------------
  struct Dates {
    std::optional<std::string> edat, adat;
    bool isDel = false;
    bool byWizard = false;  // cr_by_dat_wizard "1"
  };
  // Reads the employee file at path: 0, or 1 with lines pushed.
  virtual int readDates(const std::string &path, Dates *out, tev_el_estack *st) = 0;
  // Rewrites the file with new dates: edat/adat replaced when given, ADAT
  // removed with delAdat. 0, or 1 with lines pushed.
  virtual int patchDates(const std::string &path, const char *edat, const char *adat,
                         bool delAdat, tev_el_estack *st) = 0;
  // Marks the file as made by the wizard (cr_by_dat_wizard "1").
  virtual int markByWizard(const std::string &path, tev_el_estack *st) = 0;
  // Deletes the file: 0, or the errno of the failure.
  virtual int removeFile(const std::string &path) = 0;
  // Saves the open employee window: 0, or 1 with lines pushed.
  virtual int saveWindow(tev_el_estack *st) = 0;
  // Creates the recalculation file of kind (SPOOL_FT_PERSONAL_NEU or _NACH)
  // for month mo/year from the employee's newest file (a new calculation with
  // its base file), marked as made by the wizard. 0, or 1 with lines pushed.
  virtual int createMonth(int pnr, int mo, int year, int kind, tev_el_estack *st) = 0;
};

// The data directory of the main window's current company and period.
class tevqKesaPersDatSpoolView : public tevqKesaPersDatView {
 public:
  explicit tevqKesaPersDatSpoolView(tevqKesaIf *kesa) : kesa_(kesa) {}

  int fkn() const override;
  int year() const override;
  int mo() const override;
  bool periodExists(int year, int mo) const override;
  bool prevPeriod(int year, int mo, int *pyear, int *pmo) const override;
  std::string mainFile(int pnr, int year, int mo) const override;
  bool fileExists(const std::string &path) const override;
  std::string newestFile(int pnr, int mo, int startMo, int year) const override;
  std::string recalcFile(int kind, int pnr, int fmo, int fyear) const override;
  std::string currentDir() const override;
  int listCurrent(std::vector<std::string> *names, tev_el_estack *st) const override;
  int readDates(const std::string &path, Dates *out, tev_el_estack *st) override;
  int patchDates(const std::string &path, const char *edat, const char *adat, bool delAdat,
                 tev_el_estack *st) override;
  int markByWizard(const std::string &path, tev_el_estack *st) override;
  int removeFile(const std::string &path) override;
  int saveWindow(tev_el_estack *st) override;
  int createMonth(int pnr, int mo, int year, int kind, tev_el_estack *st) override;

  tevqKesaIf *kesa() const { return kesa_; }

 private:
  // Writes doc back to path while it is still the version of stamp; a file
  // that another program changed since is left as it is, and the clerk is
  // told who changed it when. 0, or 1 with lines pushed on st.
  int writeChecked(const std::string &path, ke_xml_personal *doc, tev_file_stamp *stamp,
                   tev_el_estack *st);

  tevqKesaIf *kesa_;  // the main window, not owned
};
