#pragma once
// The re-entry dialog of a left employee ("Wiedereintritt"). It belongs to
// the import layer, which sits above the employee layer and registers its
// dialog here with install at start. Until it does, a small dialog of this
// layer stands in: a personnel-number field, the number suggestion when one
// is set (installPnrSuggestion), and "Personalnummer beibehalten"
// only when re-use is allowed (module "reuse_pnr").

class QDialog;
class QWidget;
class tevqKesaIf;
struct pers_userdata;

class tevqKesaPersCpPersonalIf {
 public:
  virtual ~tevqKesaPersCpPersonalIf() = default;
  // The dialog was built completely.
  virtual bool isValid() const = 0;
  // The dialog to run modally (tevq_execDialog); accepted when the user confirmed.
  virtual QDialog *dialog() = 0;
  // The user kept the personnel number (only offered with re-use allowed).
  virtual bool reusePnr() const = 0;
  // The employee copied to the number entered: a new row (owned by the
  // caller) with a copy of the record under that number, without entry
  // date, exit date and IS_DEL; nothing is written. Null on failure, with
  // lines on the application's error stack.
  virtual pers_userdata *cp() = 0;
};

namespace tevqKesaPersCpPersonal {
using Factory = tevqKesaPersCpPersonalIf *(*)(tevqKesaIf *kesa, int pnr, const char *name,
                                              bool reuseAllowed, QWidget *parent);
// The first number of a free range chosen by the user, 0 when none.
using PnrSuggestion = int (*)(tevqKesaIf *kesa, QWidget *parent);

// Registers the import layer's dialog (null: the stand-in).
void install(Factory factory);
// Replaces the number suggestion the stand-in offers (default: the
// suggestion dialog over the company's periods; null: none).
void installPnrSuggestion(PnrSuggestion suggestion);
PnrSuggestion pnrSuggestion();

// A new dialog for the left employee pnr (name: "NAME, VNAME"), owned by
// the caller.
tevqKesaPersCpPersonalIf *create(tevqKesaIf *kesa, int pnr, const char *name, bool reuseAllowed,
                                 QWidget *parent);
}  // namespace tevqKesaPersCpPersonal
