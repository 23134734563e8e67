/*
 * Works out from one input record which menu and toolbar commands exist, which of them are enabled
 * and what the window title says. A constant table describes each command once; ke_cmd_layout()
 * strings its rows together with menu titles and separators in menu order. ke_cmd_state_compute()
 * runs that layout to learn which commands are present, then sets the enabled flags and clears
 * those of absent commands. Nothing is remembered between calls, so the caller has to compute
 * again after its input changes.
 */
#include "ke_cmd_state.h"

#include <cstdio>

#include "tevq_err.h"

namespace {

using K = ke_cmd_item::Kind;

// The command number -1 marks rows that are no command, such as titles and separators;
// ke_cmd_state_compute() skips them by it.
ke_cmd_item menu(const char *text) { return {K::Menu, -1, text, nullptr, nullptr}; }
ke_cmd_item sep() { return {K::Separator, -1, nullptr, nullptr, nullptr}; }

// Every command row: text, accelerator and slot name.
const ke_cmd_item kRows[KE_CMD_COUNT] = {
    {K::Entry, KE_CMD_NEW_FIRMA, "Neu &Firma", nullptr, "on_new_firma"},
    {K::Entry, KE_CMD_NEW_PNR, "Neu &Mitarbeiter", "Ctrl+M", "on_new_pnr"},
    {K::Entry, KE_CMD_NEW_ABRECHNUNG, "Neu &Abrechnungszeitraum", "Ctrl+A", "on_new_abrechnung"},
    {K::Entry, KE_CMD_SELECT_FIRMA, "Firma &wechseln", "Ctrl+W", "on_select_firma"},
    {K::Entry, KE_CMD_CHANGE_ABRECHNUNG, "Abrechnungs&zeitraum wechseln", "Ctrl+Z",
     "on_change_abrechnung"},
    {K::Entry, KE_CMD_DELETE_FIRMA, "Firma löschen", nullptr, "on_delete_firma"},
    {K::Entry, KE_CMD_DELETE_ABRECHNUNG, "Abrechnung löschen", nullptr, "on_delete_abrechnung"},
    {K::Entry, KE_CMD_CLOSE_ABRECHNUNG, "&Abrechnung erstellen (Datenübertragung)", "Ctrl+R",
     "on_close_abrechnung"},
    {K::Entry, KE_CMD_RESTORE_ABRECHNUNG, "Abrechnung wieder &öffnen", nullptr,
     "on_restore_abrechnung"},
    {K::Entry, KE_CMD_IMPORT, "Daten von t.e.v. &importieren", "Ctrl+I", "on_import"},
    {K::Entry, KE_CMD_PAUSE, "&Pause", "Ctrl+U", "pause"},
    {K::Entry, KE_CMD_LOGOUT, "Benutzer abmelden", nullptr, "on_logout"},
    {K::Entry, KE_CMD_COMPLETE, "B&eenden", "Ctrl+E", "complete"},
    {K::Entry, KE_CMD_EDIT_FIRMA, "&Firma", "Ctrl+F", "on_edit_firma"},
    {K::Entry, KE_CMD_EDIT_PERSONAL, "&Personal", "Ctrl+P", "on_edit_personal"},
    {K::Entry, KE_CMD_EDIT_BANKEN, "&Bankenverzeichnis", nullptr, "on_edit_banken"},
    {K::Entry, KE_CMD_DLS_IMPORT, "&DLS Import", nullptr, "on_dls_import"},
    {K::SubmenuBegin, KE_CMD_DATA_IMP, "Datenimport", nullptr, "data_imp"},
    {K::Entry, KE_CMD_DATA_IMP_IMP, "Datei importieren", "Ctrl+U", "on_data_imp_imp"},
    {K::Entry, KE_CMD_DATA_IMP_DEL, "importierte Umsatzdaten/Fehlzeiten löschen", nullptr,
     "on_data_imp_del"},
    {K::Entry, KE_CMD_DATA_IMP_STAMM_DEL, "importierte Stammdaten löschen", nullptr,
     "on_data_imp_stamm_del"},
    {K::Entry, KE_CMD_DATA_IMP_WIZARD, "Stammdatenimport Assistent", nullptr, "on_data_imp_wizard"},
    {K::Entry, KE_CMD_DATA_IMP_WIZARD_DEL, "Stammdaten aus Assistent löschen", nullptr,
     "on_data_imp_wizard_del"},
    {K::Entry, KE_CMD_DATA_EXP, "Datenexport", "Ctrl+X", "on_data_exp"},
    {K::Entry, KE_CMD_K_CHECK, "&Kontrolle (gesamte Abrechnung)", "Ctrl+K", "on_k_check"},
    {K::Entry, KE_CMD_HIGN, "Hinweise", nullptr, "on_hign"},
    {K::Entry, KE_CMD_SHOW_DIFF_PROT, "Änderungs&protokoll anzeigen", "Ctrl+O", "on_show_diff_prot"},
    {K::Entry, KE_CMD_SHOW_NOTES, "&Notizen", "Ctrl+N", "on_show_notes"},
    {K::Entry, KE_CMD_ABST, "&Summenabstimmung", "Ctrl+S", "on_abst"},
    {K::Entry, KE_CMD_PRF, "&Prüfen (gesamte Abrechnung)", "F2", "on_prf"},
    {K::Entry, KE_CMD_LV, "&Listen und Dokumente", "Ctrl+L", "on_lv"},
    {K::Entry, KE_CMD_FKN_UNLOCK, "Schreibsperre aufheben", nullptr, "on_menu_fkn_unlock"},
    {K::Entry, KE_CMD_FKN_RENAME, "FKN ändern", nullptr, "on_fkn_rename"},
    {K::Entry, KE_CMD_ZR_RENAME, "Zeitraum ändern", nullptr, "on_zr_rename"},
    {K::Entry, KE_CMD_MV_DATA, "Datenverzeichnis ändern", nullptr, "on_mv_data"},
    {K::Entry, KE_CMD_START_WIZARD, "Einrichtungs-Assistent", nullptr, "on_start_wizard"},
    {K::Entry, KE_CMD_SEND_AGAIN, "Letzte endgültige Abrechnung erneut versenden", nullptr,
     "on_send_abrechnung_again"},
    {K::Entry, KE_CMD_SEPA_WIZARD, "SEPA-Umstellungs-Assistent", nullptr, "on_sepa_wizard"},
    {K::Entry, KE_CMD_TEAM_VIEWER, "TeamViewer", nullptr, "on_team_viewer"},
    {K::Entry, KE_CMD_BACKUP, "Datensicherung erstellen", nullptr, "on_backup"},
    {K::Entry, KE_CMD_RESTORE, "Datensicherung einlesen", nullptr, "on_restore"},
    {K::Entry, KE_CMD_KE_UPDATE, "Programm aktualisieren", nullptr, "on_ke_update"},
    {K::Entry, KE_CMD_CONFIG, "&Einstellungen", nullptr, "on_config"},
    {K::SubmenuBegin, KE_CMD_DEVELOP, "** Entwicklung **", nullptr, "develop"},
    {K::Entry, KE_CMD_DEVELOP_WIKI, "Online-Hilfe aus Wiki aktuallisieren...", nullptr,
     "on_menu_develop_wiki_load"},
    {K::Entry, KE_CMD_WIN_NAV, "&Navigation", "Alt+N", "on_win_nav"},
    {K::Entry, KE_CMD_WIN_FIRMA, "&Firma", "Alt+F", "on_win_firma"},
    {K::Entry, KE_CMD_WIN_PERS, "&Personal", "Alt+P", "on_win_pers"},
    {K::Entry, KE_CMD_WIN_LV, "&Listen und Dokumente", "Ctrl+L", "on_lv"},
    {K::Entry, KE_CMD_ABOUT, "&Info...", nullptr, "about"},
    {K::Entry, KE_CMD_ONLINE_HELP, "Hilfe", nullptr, "on_online_help"},
    {K::Entry, KE_CMD_TB_NEW_PNR, " Neu Mitarbeiter ", nullptr, "neu Mitarbeiter"},
    {K::Entry, KE_CMD_TB_EDIT_PERSONAL, " Öffnen Mitarbeiter ", nullptr, "öffnen Mitarbeiter"},
    {K::Entry, KE_CMD_TB_CHECK, " Kontrolle ", nullptr, "kontrolle"},
};

}  // namespace

const ke_cmd_item *ke_cmd_describe(int cmd) {
  if (cmd < 0 || cmd >= KE_CMD_COUNT) return nullptr;
  // The table is indexed by command number, so row i must describe command i. A new command has to
  // be put at the same position in the enumeration and in the table, or this assertion fails.
  TEVQ_ASSERT(kRows[cmd].cmd == cmd);
  return &kRows[cmd];
}

// The navigation window counts as open just while navAwEmpty is set as well; the company and
// personnel windows count by themselves.
bool ke_cmd_window_open(const ke_cmd_input &in) {
  return in.firmaWindow || in.persWindow || (in.navWindow && in.navAwEmpty);
}

// The order of the push_back() calls is the order on screen. Each SubmenuBegin row needs its
// SubmenuEnd, and the run mode and module switches decide here which commands exist, not whether
// they are enabled.
std::vector<ke_cmd_item> ke_cmd_layout(const ke_cmd_input &in) {
  std::vector<ke_cmd_item> v;
  // Copies the row without a range check, so it must be given one of the KE_CMD_ constants.
  auto e = [&v](int cmd) { v.push_back(kRows[cmd]); };
  const bool m0 = in.runMode == 0;

  v.push_back(menu("&Datei"));
  for (int c : {KE_CMD_NEW_FIRMA, KE_CMD_NEW_PNR, KE_CMD_NEW_ABRECHNUNG}) e(c);
  v.push_back(sep());
  e(KE_CMD_SELECT_FIRMA);
  e(KE_CMD_CHANGE_ABRECHNUNG);
  v.push_back(sep());
  e(KE_CMD_DELETE_FIRMA);
  e(KE_CMD_DELETE_ABRECHNUNG);
  v.push_back(sep());
  for (int c : {KE_CMD_CLOSE_ABRECHNUNG, KE_CMD_RESTORE_ABRECHNUNG, KE_CMD_IMPORT}) e(c);
  v.push_back(sep());
  // Modes 1 and 2 offer the pause and mode 0 the logout; the other modes show neither, just the
  // entry that ends the program.
  if (in.runMode == 1 || in.runMode == 2) e(KE_CMD_PAUSE);
  if (m0) e(KE_CMD_LOGOUT);
  e(KE_CMD_COMPLETE);

  v.push_back(menu("&Bearbeiten"));
  for (int c : {KE_CMD_EDIT_FIRMA, KE_CMD_EDIT_PERSONAL, KE_CMD_EDIT_BANKEN}) e(c);
  if (in.modDlsImp) e(KE_CMD_DLS_IMPORT);
  if (in.modImp || in.modKundeQuellmark) {
    // This row is a SubmenuBegin, so what follows up to the SubmenuEnd lies inside the submenu.
    // Either of the two modules brings in the whole block.
    e(KE_CMD_DATA_IMP);
    for (int c : {KE_CMD_DATA_IMP_IMP, KE_CMD_DATA_IMP_DEL, KE_CMD_DATA_IMP_STAMM_DEL}) e(c);
    v.push_back(sep());
    e(KE_CMD_DATA_IMP_WIZARD);
    e(KE_CMD_DATA_IMP_WIZARD_DEL);
    v.push_back({K::SubmenuEnd, -1, nullptr, nullptr, nullptr});
  }
  if (in.modExp) e(KE_CMD_DATA_EXP);

  v.push_back(menu("&Extras"));
  for (int c : {KE_CMD_K_CHECK, KE_CMD_HIGN, KE_CMD_SHOW_DIFF_PROT, KE_CMD_SHOW_NOTES, KE_CMD_ABST})
    e(c);
  if (in.runMode == 2) e(KE_CMD_PRF);
  e(KE_CMD_LV);
  v.push_back(sep());
  e(KE_CMD_FKN_UNLOCK);
  if (!m0) {
    // The SEPA entry stands in both branches, so each mode gets it exactly once: by itself here,
    // within the longer group in mode 0.
    e(KE_CMD_SEPA_WIZARD);
    v.push_back(sep());
  } else {
    v.push_back(sep());
    for (int c : {KE_CMD_FKN_RENAME, KE_CMD_ZR_RENAME, KE_CMD_MV_DATA, KE_CMD_START_WIZARD,
                  KE_CMD_SEND_AGAIN, KE_CMD_SEPA_WIZARD, KE_CMD_TEAM_VIEWER})
      e(c);
    v.push_back(sep());
    e(KE_CMD_BACKUP);
    e(KE_CMD_RESTORE);
    v.push_back(sep());
    e(KE_CMD_KE_UPDATE);
  }
  e(KE_CMD_CONFIG);
  if (in.modDevelop) {
    v.push_back(sep());
    e(KE_CMD_DEVELOP);
    e(KE_CMD_DEVELOP_WIKI);
    v.push_back({K::SubmenuEnd, -1, nullptr, nullptr, nullptr});
  }

  v.push_back(menu("&Fenster"));
  // KE_CMD_WIN_LV shares text, shortcut and slot with KE_CMD_LV but has its own number, because
  // its enabled rule also asks for right 0.
  for (int c : {KE_CMD_WIN_NAV, KE_CMD_WIN_FIRMA, KE_CMD_WIN_PERS, KE_CMD_WIN_LV}) e(c);
  v.push_back({K::MenuBarSeparator, -1, nullptr, nullptr, nullptr});

  v.push_back(menu("&?"));
  e(KE_CMD_ABOUT);
  e(KE_CMD_ONLINE_HELP);
  return v;
}

// The steps depend on their order: presence from the layout, the shared conditions, one rule per
// command, the company lock, and last the clearing of absent commands. A rule added after the last
// loop would escape both corrections.
ke_cmd_state ke_cmd_state_compute(const ke_cmd_input &in) {
  ke_cmd_state s;
  for (const ke_cmd_item &it : ke_cmd_layout(in))
    if (it.cmd >= 0) s.present[it.cmd] = true;
  // The toolbar commands are not part of the menu layout, so they are marked here; otherwise the
  // last loop would switch them off.
  s.present[KE_CMD_TB_NEW_PNR] = s.present[KE_CMD_TB_EDIT_PERSONAL] = s.present[KE_CMD_TB_CHECK] =
      true;

  // Short names for the rules below: W is an open window, M0 run mode 0, C a chosen company, P
  // existing info, X a period complete or exported, and E one that is exported.
  const bool W = ke_cmd_window_open(in);
  const bool M0 = in.runMode == 0;
  const bool C = in.fkn != 0;
  const bool P = in.info;
  const bool X = in.info && (in.complete || in.exported);
  const bool E = in.info && in.exported;
  // Being complete does not stop a run, while being exported or final does. With info set and just
  // complete set, X and runnable are both true: no new employee can be added, yet the run can
  // still be made.
  const bool runnable = !in.info || !(in.exported || in.isFinal);
  // The limit 13 must match the size of the rights array; a number outside 0 to 12 counts as a
  // right not granted.
  auto R = [&in](int n) { return n >= 0 && n < 13 && in.rights[n]; };
  // A lock held by this process or an owner of 0 or less does not count. With ownPid 100, owner
  // 200 locks the company, while owners 100 and 0 do not.
  const bool lockedByOther = in.modFknLock && in.lockOwner > 0 && in.lockOwner != in.ownPid;
  s.windowOpen = W;
  s.periodClosed = X;
  s.runnable = runnable;
  s.lockedByOther = lockedByOther;

  // The pointer writes straight into the result. Each rule may assume that its command is present,
  // since absence is dealt with at the end.
  bool *en = s.enabled;
  en[KE_CMD_NEW_FIRMA] = !W && M0;
  en[KE_CMD_NEW_PNR] = C && !X;
  en[KE_CMD_NEW_ABRECHNUNG] = R(5) && !W && M0 && in.readyForNewZr;
  en[KE_CMD_SELECT_FIRMA] = !W && M0;
  en[KE_CMD_CHANGE_ABRECHNUNG] = !W && C && M0;
  en[KE_CMD_DELETE_FIRMA] = R(6) && !W && C && M0;
  en[KE_CMD_DELETE_ABRECHNUNG] = R(8) && !W && in.zrDeletable && M0;
  // A run needs right 4, a company, a period that is still runnable, no open window and mode 0;
  // the company lock can still take it away below.
  en[KE_CMD_CLOSE_ABRECHNUNG] = R(4) && C && runnable && !W && M0;
  en[KE_CMD_RESTORE_ABRECHNUNG] = R(7) && !W && in.zrRestoreable && M0;
  en[KE_CMD_IMPORT] = !W && M0;
  // No test of the run mode is needed, as the layout offers the pause in modes 1 and 2 alone.
  en[KE_CMD_PAUSE] = !W;
  // Logging out needs a second user to change to, and the count is used just when the
  // configuration is loaded.
  en[KE_CMD_LOGOUT] = !W && in.configLoaded && in.userCount > 1;
  en[KE_CMD_COMPLETE] = !W;

  en[KE_CMD_EDIT_FIRMA] = C;
  en[KE_CMD_EDIT_PERSONAL] = C;
  en[KE_CMD_EDIT_BANKEN] = true;
  // Plain true is enough: the module switch in the layout decides whether the entry exists at all.
  en[KE_CMD_DLS_IMPORT] = true;
  // The conditions for importing sit on the submenu itself, so the entries inside carry at most a
  // condition of their own.
  en[KE_CMD_DATA_IMP] = !W && C && !in.readOnly;
  en[KE_CMD_DATA_IMP_IMP] = en[KE_CMD_DATA_IMP_DEL] = true;
  en[KE_CMD_DATA_IMP_STAMM_DEL] = in.modKundeQuellmark;
  en[KE_CMD_DATA_IMP_WIZARD] = en[KE_CMD_DATA_IMP_WIZARD_DEL] = true;
  en[KE_CMD_DATA_EXP] = !W && C;

  // Tests E and not X, so a period that is complete but not exported can still be checked.
  en[KE_CMD_K_CHECK] = R(3) && C && P && !E;
  en[KE_CMD_HIGN] = true;
  en[KE_CMD_SHOW_DIFF_PROT] = R(9) && C && P && in.runMode != 2;
  en[KE_CMD_SHOW_NOTES] = true;
  en[KE_CMD_ABST] = R(10) && C && P && !E;
  en[KE_CMD_PRF] = true;
  en[KE_CMD_LV] = M0;
  // Without the lock module the entry keeps its enabled state.
  en[KE_CMD_FKN_UNLOCK] = in.modFknLock ? lockedByOther : true;
  // Asks for a number of at least 1, which is stricter than C, where a negative number would pass
  // too. The rule for the period below also needs a month.
  en[KE_CMD_FKN_RENAME] = in.root && M0 && !W && in.fkn >= 1;
  en[KE_CMD_ZR_RENAME] = in.root && M0 && !W && in.fkn >= 1 && in.month >= 1;
  en[KE_CMD_MV_DATA] = in.root && M0 && !W;
  en[KE_CMD_START_WIZARD] = M0 && !W;
  en[KE_CMD_SEND_AGAIN] = in.root && M0 && !W;
  // Looks at the two windows directly and not at W, so an open navigation window does not block
  // the assistant. The run mode plays no part because the entry is in the layout of each mode.
  en[KE_CMD_SEPA_WIZARD] = !in.firmaWindow && !in.persWindow && !in.sepa && !X;
  en[KE_CMD_TEAM_VIEWER] = M0 && !W;
  en[KE_CMD_BACKUP] = en[KE_CMD_RESTORE] = in.root && M0 && !W;
  en[KE_CMD_KE_UPDATE] = M0 && !W;
  en[KE_CMD_CONFIG] = true;
  en[KE_CMD_DEVELOP] = en[KE_CMD_DEVELOP_WIKI] = true;

  en[KE_CMD_WIN_NAV] = en[KE_CMD_WIN_FIRMA] = en[KE_CMD_WIN_PERS] = C;
  en[KE_CMD_WIN_LV] = R(0) && M0;
  en[KE_CMD_ABOUT] = true;
  en[KE_CMD_ONLINE_HELP] = in.onlineHelp;

  // This and the next rule equal those of KE_CMD_NEW_PNR and KE_CMD_EDIT_PERSONAL; a change there
  // belongs here too, or button and menu entry would disagree.
  en[KE_CMD_TB_NEW_PNR] = C && !X;
  en[KE_CMD_TB_EDIT_PERSONAL] = C;
  en[KE_CMD_TB_CHECK] = R(3) && C;

  // While another program holds the company's lock, nothing here may write
  // the company: its periods, its number or its folder.
  if (lockedByOther)
    for (int c : {KE_CMD_NEW_ABRECHNUNG, KE_CMD_DELETE_FIRMA, KE_CMD_DELETE_ABRECHNUNG,
                  KE_CMD_CLOSE_ABRECHNUNG, KE_CMD_RESTORE_ABRECHNUNG, KE_CMD_FKN_RENAME,
                  KE_CMD_ZR_RENAME})
      en[c] = false;

  // Has to stay last. KE_CMD_PRF, for example, was set to true above, but outside mode 2 it is not
  // in the layout and ends up disabled here.
  for (int i = 0; i < KE_CMD_COUNT; ++i)
    if (!s.present[i]) en[i] = false;
  return s;
}

std::string ke_caption(const ke_caption_input &in) {
  static const char kTitle[] = "t.e.v. KesaOnline";
  // Without a company the title stands alone, and the run mode is not looked at.
  if (in.fkn == 0) return kTitle;
  const char *word = "";
  // Modes 0 to 4 are the ones known here; another value trips the assertion. Mode 0 shows a word
  // just while a window is open.
  switch (in.runMode) {
    case 0: word = in.windowOpen ? "Bearbeiten" : ""; break;
    case 1: word = "Erfassen"; break;
    case 2: word = "Prüfen"; break;
    case 3: word = "Abstimmen"; break;
    case 4: word = "Abrechnen"; break;
    default: TEVQ_ASSERT(0);
  }
  char caption[256];
  // The precision of 30 cuts a long company name so that the period behind it stays visible, and
  // snprintf() keeps the whole within the buffer. Number 12 appears as "000012" and month 3 as
  // "03"; a null name becomes empty text.
  snprintf(caption, sizeof caption, "%s - %s %06d / %.30s %02d.%04d%s", kTitle, word, in.fkn,
           in.name ? in.name : "", in.month, in.year, in.exported ? " (Importiert)" : "");
  std::string s = caption;
  // Added to the string and not to the buffer, so the lock notice cannot be cut off.
  if (in.lockedByOther) s += " *** schreiben gesperrt **";
  return s;
}
