#pragma once
// A selection the clerk must make: a save with no entry shown is refused by
// the field's caption, the focus goes into the field, and the other input
// stays as it was; a stored record that lacked it already is let through
// (tevqMandatoryField).

class QComboBox;

// True, after the message, when box shows no entry while the clerk could
// choose one (tevqMandatoryField::refusesEmpty); false otherwise and for a
// null box.
bool kePersRefuseEmptyChoice(QComboBox *box);
