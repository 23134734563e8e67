#pragma once
// What the data directory reads of the main window: the data directory and its
// spool root, the process id, the current company and period, the
// data-directory manager and the way an internal error reaches the user. The
// main window implements it; tests hand a fake.

struct tev_el_estack;
class tevqKesaSpool;

class tevqKesaSpoolOwner {
 public:
  virtual ~tevqKesaSpoolOwner() = default;

  // The data directory (KE_DAT_HOME); null or empty before it is known.
  virtual const char *datHome() const = 0;
  // The spool root "<data directory>/spool25".
  virtual const char *spoolDir() const = 0;
  virtual long processId() const = 0;

  // The current company and payroll period.
  virtual int currentFkn() const = 0;
  virtual int currentYear() const = 0;
  virtual int currentMo() const = 0;

  // The data-directory manager (owned by the main window).
  virtual tevqKesaSpool *spool() const = 0;

  // Shows an internal failure ("Ooops! interner fehler bei:\n%s" in the
  // program). The default prints the stack to the error output.
  virtual void errMessage(const tev_el_estack *stack);
};
