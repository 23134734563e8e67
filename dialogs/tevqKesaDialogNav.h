#pragma once
// A keyboard navigation group of a page: the fields that belong to one
// selection number (up to three numbers), in the order they joined, with a
// small round hint picture that shows the number. The groups of a page form a
// doubly linked list that begins with a sentinel of the page; Return walks
// through a group's fields and on into the next group.

class QWidget;
class tevQLabel;
class tevqKesaDialog;
class tevqKesaDialogNav;

#define TEVQ_KESA_DIALOG_NAV_MAX_AW 3

// One field of a group (owned by the group); the page widgets send it with
// their returnPressed and fieldFull signals.
struct tevqKesaDialogNavWidget {
  QWidget *w;                        // the field, not owned
  tevqKesaDialogNavWidget *previous;  // null for the first
  tevqKesaDialogNavWidget *next;      // null for the last
  tevqKesaDialogNav *nav;            // the group
  // Bit 0: when Return here finds no further field in this group or the next
  // one, the page does not move on to the next page.
  int value;
};

class tevqKesaDialogNav {
 public:
  // A group with the selection number aw, appended to the dialog's list; the
  // dialog owns it.
  tevqKesaDialogNav(int aw, tevqKesaDialog *dialog);
  ~tevqKesaDialogNav();
  tevqKesaDialogNav(const tevqKesaDialogNav &) = delete;
  tevqKesaDialogNav &operator=(const tevqKesaDialogNav &) = delete;

  // Appends a field; returns its entry (owned by the group).
  tevqKesaDialogNavWidget *add(QWidget *w, int value);
  // Position of the hint picture on the dialog.
  void setPos(int x, int y);
  // A further selection number (at most three in all; a known one is ignored).
  void addAlternateAw(int aw);
  void showHint();
  void hideHint();
  // The first (last) field that can take the focus, null when none.
  QWidget *firstNavigable(bool needVisible) const;
  QWidget *lastNavigable(bool needVisible) const;

  // The selection numbers, ended by -1.
  const int *aw() const { return aw_; }
  int firstAw() const { return aw_[0]; }
  bool hasAw(int aw) const;
  tevqKesaDialogNavWidget *first() const { return first_; }
  tevqKesaDialogNavWidget *last() const { return last_; }
  // Neighbours in the dialog's list (the first group's previous is the
  // dialog's sentinel, whose first number is -1).
  tevqKesaDialogNav *previous() const { return previous_; }
  tevqKesaDialogNav *next() const { return next_; }
  tevqKesaDialog *dialog() const { return dialog_; }
  tevQLabel *hintLabel() const { return hint_; }
  // A group of fields, not the sentinel.
  bool isReal() const { return aw_[0] > 0; }

 private:
  friend class tevqKesaDialog;
  // The sentinel of a dialog's list.
  explicit tevqKesaDialogNav(tevqKesaDialog *dialog);

  int aw_[TEVQ_KESA_DIALOG_NAV_MAX_AW + 1];
  tevqKesaDialogNavWidget *first_ = nullptr;  // owned, with the entries after it
  tevqKesaDialogNavWidget *last_ = nullptr;
  int hintX_ = -1, hintY_ = -1;
  tevqKesaDialog *dialog_;
  tevqKesaDialogNav *previous_ = nullptr;
  tevqKesaDialogNav *next_ = nullptr;
  tevQLabel *hint_ = nullptr;  // child of the dialog
};
