#pragma once
// Qt's own German texts (the buttons and labels of the file, print, page
// set-up and colour dialogs, the standard buttons of message boxes), from the
// translations that Qt installs beside its libraries.

class QTranslator;

// Installs "qtbase_de.qm" from Qt's translations folder into the application
// and returns it (a child of the application); null when it is not there (Qt's
// dialogs then speak English).
QTranslator *tevq_installQtTranslations();
