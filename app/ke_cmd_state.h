#pragma once
// The command state of the main window as plain functions: which menu entries
// and tool buttons exist (run mode, feature modules), in which order, which of
// them are enabled (rights, company, period, open windows, company lock), and
// the window caption. The main window builds its menus from ke_cmd_layout,
// applies ke_cmd_state_compute after every change of the current company or
// period, and asks it again before a command runs; tests call them directly.

#include <string>
#include <vector>

// Every command of the menus and the tool bar.
enum ke_cmd : int {
  // "&Datei"
  KE_CMD_NEW_FIRMA,
  KE_CMD_NEW_PNR,
  KE_CMD_NEW_ABRECHNUNG,
  KE_CMD_SELECT_FIRMA,
  KE_CMD_CHANGE_ABRECHNUNG,
  KE_CMD_DELETE_FIRMA,
  KE_CMD_DELETE_ABRECHNUNG,
  KE_CMD_CLOSE_ABRECHNUNG,
  KE_CMD_RESTORE_ABRECHNUNG,
  KE_CMD_IMPORT,
  KE_CMD_PAUSE,
  KE_CMD_LOGOUT,
  KE_CMD_COMPLETE,
  // "&Bearbeiten"
  KE_CMD_EDIT_FIRMA,
  KE_CMD_EDIT_PERSONAL,
  KE_CMD_EDIT_BANKEN,
  KE_CMD_DLS_IMPORT,
  KE_CMD_DATA_IMP,  // the submenu "Datenimport"
  KE_CMD_DATA_IMP_IMP,
  KE_CMD_DATA_IMP_DEL,
  KE_CMD_DATA_IMP_STAMM_DEL,
  KE_CMD_DATA_IMP_WIZARD,
  KE_CMD_DATA_IMP_WIZARD_DEL,
  KE_CMD_DATA_EXP,
  // "&Extras"
  KE_CMD_K_CHECK,
  KE_CMD_HIGN,
  KE_CMD_SHOW_DIFF_PROT,
  KE_CMD_SHOW_NOTES,
  KE_CMD_ABST,
  KE_CMD_PRF,
  KE_CMD_LV,
  KE_CMD_FKN_UNLOCK,
  KE_CMD_FKN_RENAME,
  KE_CMD_ZR_RENAME,
  KE_CMD_MV_DATA,
  KE_CMD_START_WIZARD,
  KE_CMD_SEND_AGAIN,
  KE_CMD_SEPA_WIZARD,
  KE_CMD_TEAM_VIEWER,
  KE_CMD_BACKUP,
  KE_CMD_RESTORE,
  KE_CMD_KE_UPDATE,
  KE_CMD_CONFIG,
  KE_CMD_DEVELOP,  // the submenu "** Entwicklung **"
  KE_CMD_DEVELOP_WIKI,
  // "&Fenster"
  KE_CMD_WIN_NAV,
  KE_CMD_WIN_FIRMA,
  KE_CMD_WIN_PERS,
  KE_CMD_WIN_LV,
  // "&?"
  KE_CMD_ABOUT,
  KE_CMD_ONLINE_HELP,
  // tool bar
  KE_CMD_TB_NEW_PNR,
  KE_CMD_TB_EDIT_PERSONAL,
  KE_CMD_TB_CHECK,
  KE_CMD_COUNT
};

// What the rules look at, gathered by the working state at one moment.
struct ke_cmd_input {
  int runMode = 0;           // 0 interactive, 1 E, 2 P, 3 A, 4 R
  int fkn = 0;               // current company, 0: none
  int month = 0;             // current month
  bool info = false;         // the period info is loaded
  bool complete = false;     // its COMPLETE is set
  bool exported = false;     // its KE_EXPORT is set (imported period)
  bool isFinal = false;      // its IS_FINAL is set
  bool firmaWindow = false;  // the company window is open
  bool persWindow = false;   // the employee window is open
  bool navWindow = false;    // the navigation window exists
  bool navAwEmpty = false;   // and its selection field is empty
  bool rights[13] = {};      // isPermitted(n) for the current company
  bool root = false;         // the administrator is logged in
  bool readOnly = false;     // the current period must not be changed
  bool configLoaded = false;
  int userCount = 0;         // users of the installation
  bool sepa = true;          // bank connections as IBAN and BIC (true without company)
  bool readyForNewZr = false;
  bool zrDeletable = false;
  bool zrRestoreable = false;
  bool onlineHelp = false;   // the installation's help folder was found
  // Feature modules.
  bool modDlsImp = false, modImp = false, modKundeQuellmark = false, modExp = false,
       modFknLock = false, modDevelop = false;
  int lockOwner = -1;        // process id in the company's lock file (-1: none)
  long ownPid = 0;
};

struct ke_cmd_state {
  bool present[KE_CMD_COUNT] = {};
  bool enabled[KE_CMD_COUNT] = {};
  bool windowOpen = false;   // the predicate "a working window is open"
  bool periodClosed = false;
  bool runnable = true;
  bool lockedByOther = false;
};

// "A working window is open": company or employee window, or the navigation
// window with an empty selection field.
bool ke_cmd_window_open(const ke_cmd_input &in);
ke_cmd_state ke_cmd_state_compute(const ke_cmd_input &in);

// One line of the menu layout.
struct ke_cmd_item {
  enum Kind { Menu, Entry, Separator, SubmenuBegin, SubmenuEnd, MenuBarSeparator } kind;
  int cmd;            // Entry and SubmenuBegin: the command; else -1
  const char *text;   // Menu, Entry, SubmenuBegin: the system's text (Latin-1)
  const char *key;    // the accelerator as QKeySequence text ("Ctrl+M"), or null
  const char *name;   // the slot name, used as the entry's object name
};

// The menus in order for a run mode and the modules of in (the other fields
// do not matter). Entries of the tool bar are not in it.
std::vector<ke_cmd_item> ke_cmd_layout(const ke_cmd_input &in);
// The layout row of a command (text, key, name), also for tool buttons
// (text label and name); null for a submenu marker without row.
const ke_cmd_item *ke_cmd_describe(int cmd);

// What the caption shows.
struct ke_caption_input {
  int runMode = 0;
  int fkn = 0;
  int year = 0, month = 0;
  bool windowOpen = false;
  const char *name = nullptr;  // company name (Latin-1), may be null
  bool exported = false;       // " (Importiert)"
  bool lockedByOther = false;  // " *** schreiben gesperrt **"
};

// The window caption in Latin-1, at most 255 characters (the lock suffix
// comes after). A run mode outside 0 to 4 with a company is a broken
// invariant.
std::string ke_caption(const ke_caption_input &in);
