#pragma once
// The selection fields of the employee window's record screen get their room
// up front: each shows its entries whole as far as the room its design gives
// it, in characters, reaches at the font it is shown in, and an entry longer
// than that is elided (its whole text in the field's tool tip) instead of
// widening the window when it is chosen. The window keeps its size whatever
// the clerk chooses.

class QComboBox;
class QString;
class QWidget;

// For every selection field below screen that takes no typing (call it
// once the pages are made, before the window is first laid out).
void kePersGiveEntriesRoom(QWidget *screen);
// A field whose common value is longer than its design width holds: room
// for that entry (and every shorter one) at any font.
void kePersRoomForEntry(QComboBox *box, const QString &entry);
