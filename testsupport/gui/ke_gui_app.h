#pragma once

#include <string>
// The one application object of a GUI test executable.

class tevQApplication;

// Creates it on first use (program name "ke_gui_test"), with the window
// geometry and picture folders of the user pointed at a fresh folder, and
// DejaVu Sans (DejaVu Sans Mono for the fixed font), loaded from its files, as
// the application's fonts: tests that look at pixels or text widths see the
// same font on every machine.
tevQApplication *ke_gui_app();

// Writes a configuration of the offscreen platform ("offscreen:configfile=")
// of one screen of the largest window's size (ke_layout_max_window) at dpi.
void ke_gui_write_screen_config(const std::string &path, int dpi);

// The size of the test fonts: the windows' design size, whatever the
// machine's desktop font is.
constexpr int kTestFontPointSize = 8;

// The families a test can load by file: DejaVu Sans (the test font), Nimbus
// Sans (fonts-urw-base35) and Liberation Sans (fonts-liberation2), whose
// metrics are those of Helvetica and Arial, a real desktop's usual fonts;
// each with the mono family of its set. NimbusSansDesktop is Nimbus Sans
// from its Type 1 files, which Qt takes from a desktop's font set-up: the
// same widths, the line spacing of the clerk's screen.
enum class KeTestFamily { DejaVu, NimbusSans, LiberationSans, NimbusSansDesktop };

// Every family, in that order, and a family's name for a test's trace.
constexpr KeTestFamily kKeTestFamilies[] = {KeTestFamily::DejaVu, KeTestFamily::NimbusSans,
                                             KeTestFamily::LiberationSans};
const char *ke_test_family_name(KeTestFamily family);

// Gives an application object the same fonts, at pointSize (the test size
// unless given), of the family (DejaVu unless given): for the application
// that the program under test makes itself (its main entry run in a test), a
// larger desktop font or a family of other metrics.
void ke_gui_use_test_fonts(tevQApplication *app, int pointSize = kTestFontPointSize,
                           KeTestFamily family = KeTestFamily::DejaVu);
