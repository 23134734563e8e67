#pragma once
// Builds the fields of the carry-forward pages: each field joins the page's
// navigation group, takes its help key as object name and tooltip, and is
// bound to its element of VW; a label stands to its left.

class QLabel;
class QWidget;
class tevqKesaComboBox;
class tevqKesaDialog;
class tevqKesaDialogNav;
class tevqKesaLineEdit;
class tevqKesaPushButton;
class tevqKesaXml;

class tevqKesaPersVwForm {
 public:
  // All pointers are the page's (not owned).
  tevqKesaPersVwForm(tevqKesaDialog *page, tevqKesaXml *binder, tevqKesaDialogNav *nav);

  // A sunken separator line with a title across the page at row y.
  QWidget *group(const char *title, int y, int x = 10, int w = 670);
  // A label at (x, y) of width w; buddy may be null.
  QLabel *label(const char *text, int x, int y, int w, QWidget *buddy = nullptr);
  // Non-negative whole number of at most maxLen digits up to maxVal.
  tevqKesaLineEdit *number(const char *help, const char *tag, int maxLen, long maxVal, int x, int y,
                           int w = 40);
  // Days 0 to 360.
  tevqKesaLineEdit *days(const char *help, const char *tag, int x, int y);
  // Non-negative amount, at most maxLen characters, right-aligned.
  tevqKesaLineEdit *amount(const char *help, const char *tag, int x, int y, int maxLen = 10,
                           int w = 90);
  // A selection field; keyMode 0 stores the text, 1 the key, 2 the text part.
  tevqKesaComboBox *combo(const char *help, const char *tag, int keyMode, int keyLen, int x, int y,
                          int w);
  tevqKesaPushButton *button(const char *text, const char *help, int x, int y, int w, int h = 22);

 private:
  tevqKesaDialog *page_;
  tevqKesaXml *binder_;
  tevqKesaDialogNav *nav_;
};
