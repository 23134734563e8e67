#pragma once
// What a reader sees of the headings and separators of a window, as one
// look for the whole program: a heading is its title in bold, with no line
// drawn beside or under it; a separator is a sunken line, never a rule in
// the text's colour; a group box is drawn without a frame. Each gives the
// faults found ("" when none).

#include <string>

class QFrame;
class QGroupBox;
class QWidget;

// title: the label or check box that heads a part of its window.
std::string ke_heading_faults(QWidget *title);
// line: a horizontal or vertical line of a shown window.
std::string ke_separator_faults(QFrame *line);
// box: a shown group box; its picture has no frame along its edges (the
// top edge of a box with a title holds the title).
std::string ke_frameless_box_faults(QGroupBox *box);
