#pragma once
// The room of a selection whose entries are long (a legal form's name with
// its code, a key with a name of several words): it asks for the room of a
// few characters only, so that it does not widen its window beyond the
// screen, and fills the room its row gives it; an entry longer than the
// field shows is cut at the field's end, its whole text in the field's tool
// tip (a tool tip of the field's own comes back with a shorter entry).

class QComboBox;

// The field asks for the room of at most characters (at the width of an
// "x" of its font); its longer entries show whole in its tool tip.
void tevq_limitEntryRoom(QComboBox *box, int characters);
// The field's current entry shows whole in its tool tip while the field is
// too narrow for it: looked at again when the entry or the field's size
// changes. Safe to call more than once.
void tevq_showWholeEntryInTip(QComboBox *box);
