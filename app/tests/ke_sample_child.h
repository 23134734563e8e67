#pragma once
// A run of the real main program on the sample data directory in a death
// test's child process: the hooks that drive it once the main window is
// shown, the windows it opens, and the run itself.

#include <functional>

#include "ke_main.h"

class KeAppEnv;
class QString;
class tevqKesa;
class tevqKesaFirma;
class tevqKesaPers;
class tevqKesaPersListTabListCurrent;
struct ke_xml_personal;

// Hooks whose body runs with the main window once the event loop has
// started; the child ends with code 9 if it has not ended after a minute.
// Sets the test's death tests to the "fast" style (the child starts the
// program from its beginning).
ke_main_hooks ke_sample_child_hooks(std::function<void(tevqKesa *)> body);

// Opens the menu entry whose action is named action (its slot's name,
// "on_config") as a person does: a click on its menu in the menu bar, then
// on the entry; the child ends with code 8 where the entry is not shown or
// not enabled. A window the entry opens runs before this returns.
void ke_sample_child_menu(tevqKesa *k, const char *action);

// Opens the entry of a menu of the menu bar found by their visible texts
// ("Datei", "Abrechnung wieder öffnen"; the "&" of a key and the key beside
// the entry left out) as a person does: a click on the menu, then on the
// entry; the child ends with code 8 where either is not shown or the entry
// is not enabled. A dialog the entry runs ends before this returns.
void ke_sample_child_menu_entry(tevqKesa *k, const QString &menu, const QString &entry);

// The company window opened through its menu action; the child ends with
// code 8 where it does not come up.
tevqKesaFirma *ke_sample_child_firma(tevqKesa *k);

// The employee window opened through its menu action, once initialized, with
// employee 1 selected in *cur (the list of current employees); the child ends
// with code 8 where the window does not come up.
tevqKesaPers *ke_sample_child_pers1(tevqKesa *k, tevqKesaPersListTabListCurrent **cur);

// Closes the employee window (which saves it) and hands employee 1's main
// file, read back, to read; read is not called when the file cannot be read.
void ke_sample_child_close_pers1(tevqKesa *k, tevqKesaPers *pers,
                                 const std::function<void(const ke_xml_personal *)> &read);

// The child's statement: the main program on env's data directory with the
// build's program directory, every dialog answered by default; ends the
// process with the program's exit code.
[[noreturn]] void ke_sample_child_run(const KeAppEnv &env, const ke_main_hooks &h);
