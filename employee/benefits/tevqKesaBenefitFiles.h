#pragma once
// What the benefit wizards share around the employee files of the current
// period: the folder lister, the scan of one employee's files, the guard
// that keeps a writing wizard closed, and the save of new fixed wage types
// (company wage types first, then the employee's master file).

#include <string>
#include <vector>

class QString;
class QWidget;
class tevqKesaIf;
class tevqKesaWizard;
struct ke_xml_personal;
struct tev_el_estack;
struct tev_file_stamp;

// The application's error stack (the process-wide one without an application).
tev_el_estack *tevqKesaBenefitErrStack();

// The plain files of a folder sorted by name with letter case ignored (ties
// by bytes), so that "the last file read" is the same on every system.
// 0, or 1 with a line pushed on estack.
int tevqKesaBenefitListDir(const char *dir, std::vector<std::string> *names,
                           tev_el_estack *estack);

// One file of the current employee in the period folder.
struct tevqKesaBenefitFile {
  std::string path;
  int kind;  // tevqKesaSpoolFileType
};
// Bits of file kinds a scan leaves out.
enum : unsigned {
  TEVQ_BENEFIT_SKIP_BASE = 1u << 3,  // SPOOL_FT_PERSONAL_BASE
  TEVQ_BENEFIT_SKIP_RECALC = (1u << 1) | (1u << 2) | (1u << 3),  // NEU, NACH, BASE
};
// The employee files of pnr in the current period folder, in lister order,
// without the kinds of skip. 0, or 1 with a line pushed.
int tevqKesaBenefitScan(tevqKesaIf *kesa, int pnr, unsigned skip,
                        std::vector<tevqKesaBenefitFile> *files, tev_el_estack *estack);

// The master file of employee pnr in the current period, read and logged
// (the caller frees it with ke_xml_personal_free); *path is its path, and
// stamp (may be null) gets the version read, for savePersonalXMLChecked.
// Null with a line pushed when it cannot be read or holds no employee record.
ke_xml_personal *tevqKesaBenefitReadMaster(tevqKesaIf *kesa, int pnr, std::string *path,
                                           tev_el_estack *estack,
                                           tev_file_stamp *stamp = nullptr);

// True when a wizard that writes the current employee's files may open;
// otherwise the reason has been shown and false is returned: no employee
// selected, a period that cannot be changed, an employee marked deleted, a
// person group the user may not edit, or an unreadable master file.
bool tevqKesaBenefitGuard(tevqKesaIf *kesa);

// A fixed wage type to be added: number and amount text ("%.2f").
struct tevqKesaBenefitLa {
  int la;
  std::string betrag;
};
// Adds the wage types to the current employee from the current period on:
// saves the open windows, reads the master file, adds the wage types the
// company lacks (from the default table of the year) and writes the company,
// then appends the entries to the master file's LA2_LIST and writes it, and
// lets the open employee windows reload. Other files of the employee (wage
// sums, recalculations) are left alone. 0, or 1 with the reason on the
// application's error stack (where names the caller).
int tevqKesaBenefitSaveLa(tevqKesaIf *kesa, const std::vector<tevqKesaBenefitLa> &las,
                          const char *where);

// --- frames of the wizards -------------------------------------------------------

// Opening set-up of a wizard frame that chooses its own page order: the
// finish button reads "Weiter" until the last page, then size and caption.
void tevqKesaBenefitWizardSetUp(tevqKesaWizard *w, int width, int height, const QString &caption);
// The page the frame leaves in showPage(page): null on the first show (*shown
// is set then). A page that brings itself forward (a field's input check) is
// shown again as it is, and *again is set: the frame has nothing more to do.
QWidget *tevqKesaBenefitLeavingPage(tevqKesaWizard *w, QWidget *page, bool *shown, bool *again);
// A save at accept failed: reports "<where>: <call>() fails" with the error
// stack; the caller keeps the wizard open, so that the user may mend the
// cause and save again.
void tevqKesaBenefitSaveFailed(const char *call, const char *where);
