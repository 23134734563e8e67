#pragma once
// Where a field draws its value: the rectangle of the text inside a line
// edit or a combo box of the given size, as the style and Qt's own drawing
// leave it (frame, text margins, the arrow and icon of a combo box, the
// pixels Qt keeps free at each side). A value wider than this is scrolled or
// cut.

#include <QRect>

class QComboBox;
class QLineEdit;

QRect tevq_lineEditTextArea(const QLineEdit *edit, const QRect &rect);
QRect tevq_comboBoxTextArea(const QComboBox *box, const QRect &rect);
