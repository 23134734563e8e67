#pragma once
// The one application object of a GUI test executable.

class tevQApplication;

// Creates it on first use (program name "ke_gui_test"), with the window
// geometry and picture folders of the user pointed at a fresh folder.
tevQApplication *ke_gui_app();
