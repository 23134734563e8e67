#pragma once
// The windows of the other parts of the program that the main window's
// commands open (settings, notes, imports and exports, renames, backup and
// restore, wizards, the data-directory move, the update), behind one small
// interface. The commands of the working state only say which window and
// read back what it reports; the parts that own the windows implement it as
// they are built. Until then tevqKesaWindowsStandIn answers, and tests hand
// in a recording stub.

#include <string>

#include <QPointer>

#include "tevq_kesa_abst.h"

class QWidget;
class tevqKesaLV;
class tevqKesaDevelopWikiLoad;
class tevqKesaState;

enum class tevqKesaWindow {
  Login,                  // change of user (the login dialog)
  DiffProt,               // change protocol
  Import,                 // import dialog for packages of the computing service (files: list)
  ImportWizard,           // import wizard (module "ass_import")
  Config,                 // settings
  NoteView,               // notes
  Abst,                   // sum reconciliation (one instance, not modal; shown again)
  DataImp,                // data import
  DataImpDel,             // deletes the imported turnovers of the period
  KundeQuellmarkUndo,     // undoes the customer master-data import of the period
  ImportAssistent,        // CSV import assistant
  ImportAssistentDelete,  // deletes what the assistant created
  DataExp,                // data export
  Hign,                   // suppressed notices
  DevelopWikiLoad,        // developer tool (one instance, not modal)
  KeUpdate,               // online update (the update dialog and its updater start)
  Backup,                 // backup
  Restore,                // restore
  StartWizard,            // first-start wizard (choice: 1 new company, 3 import, 4 restore)
  SepaWizard,             // conversion of bank accounts to IBAN and BIC
  FknRename,              // new company number (fkn)
  ZrRename,               // new period of the current period folder (year, mo)
  MvData,                 // data-directory move dialog (path, pathOnly)
  UpdaterMove,            // starts the updater in data-move mode (args: path, copy)
  Lists,                  // list-package browser on a package (args: fkn, year, mo, run)
  CloseLists,             // closes the list-package browser when it is open
  CloseAbst,              // hides the sum reconciliation when it is open
  DlsImport,              // DLS import into the current company (accepted: company saved)
};

// What a command hands to its window.
struct tevqKesaWindowArgs {
  const char *files = nullptr;  // Import: ";"-separated files, or null
  int fkn = 0, year = 0, mo = 0, run = 0;
  std::string path;             // UpdaterMove: the new data directory
  bool copy = true;             // UpdaterMove: copy the data
  bool docs = false;            // Lists: to the documents instead of the period
  bool startView = false;       // NoteView: open notes of the current period only
};

// What the window reported.
struct tevqKesaWindowResult {
  bool constructed = true;  // false: the window could not be built
  bool accepted = false;    // closed with its accept button
  int choice = 0;           // StartWizard: the start chosen
  int fkn = 0, year = 0, mo = 0, run = 0;  // new number / period; what an import named
  std::string kind;         // Import: kind of the imported package ("exp2", "listpack", ...)
  std::string path;         // MvData: the new data directory as typed
  bool pathOnly = false;    // MvData: "Nur Pfad ändern (kein Kopieren der Daten)"
};

class tevqKesaWindows {
 public:
  virtual ~tevqKesaWindows();
  // Opens the window (modal ones until they close) over parent. 0 when it
  // ran, with what it reported in *result; 1 when the work behind it failed,
  // with lines on the application's error stack.
  virtual int open(tevqKesaWindow which, QWidget *parent, const tevqKesaWindowArgs &args,
                   tevqKesaWindowResult *result) = 0;
};

// Stands in for the windows not built yet: such a window is reported as not
// constructed, with the line "<window> is not part of this build" on the
// application's error stack. The login dialog, the import dialog and the
// notes window, the change protocol, the renames of company number and period, the
// data import with its deletion, the import assistant, the DLS import, the lists window,
// backup and restore, the data-directory move, the update and the updater start are the real ones.
class tevqKesaWindowsStandIn : public tevqKesaWindows {
 public:
  explicit tevqKesaWindowsStandIn(tevqKesaState *state) : state_(state) {}
  int open(tevqKesaWindow which, QWidget *parent, const tevqKesaWindowArgs &args,
           tevqKesaWindowResult *result) override;
  // The class name of a window ("tevqKesaMvData", ...).
  static const char *className(tevqKesaWindow which);

 private:
  tevqKesaState *state_;  // not owned
  QPointer<tevqKesaLV> lists_;  // the one lists window, made on first use
  QPointer<tevqKesaAbst> abst_;  // the one sum reconciliation, made on first use
  QPointer<tevqKesaDevelopWikiLoad> wikiLoad_;  // the developer's help converter, kept
};
