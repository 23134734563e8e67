#pragma once
// The one-line input field of every window: a field type fixed at
// construction, the rules that shape its value, a display format applied when
// a changed field is left, validation, key filtering, a buddy label, a
// display-only mode and an optional binding to a row-cache column.
//
// Field types: 0 unsigned integer, 1 signed integer, 2 decimal, 3 signed
// decimal, 4 text, 5 amount, 6 signed amount, 7 date or time.

#include <QColor>
#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class tevQDialog;
class tevQLabel;
class tevqDBrowTab;
class tevqDBrowWidgetLined;

class tevQLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  enum Type { UInt = 0, Int = 1, Dec = 2, SDec = 3, Text = 4, Amount = 5, SAmount = 6, Date = 7 };

  tevQLineEdit(QWidget *parent, const char *name, int type);
  ~tevQLineEdit() override;

  // The text without carriage returns and line feeds; of a decimal field
  // that holds a number written in German ("1.250,50") its record form
  // ("1250.50"), of one whose text is no number it takes the value it held
  // before (the one set, or the last one read when it was left).
  QString val() const;
  // The value as record text (ISO-8859-1). A stored value the field would
  // not take as typed (longer than its maximum length, or a number with more
  // decimals than it takes, or no number at all) comes back as stored while
  // the field shows it unchanged; the field says so in its tool tip. Any
  // change of the text makes the text the value.
  std::string valLatin1() const;
  // True while the field keeps such a stored value.
  bool keepsStoredValue() const { return storedWhole_.has_value(); }
  void setVal(const char *text);
  // A value looked up for the clerk (from source, such as "dem
  // Bankverzeichnis"): as setVal, and where it is longer than the field
  // takes, the field shows it whole and its tool tip says where it comes
  // from and that it is kept whole.
  void setLookedUpVal(const char *text, const char *source);
  void setValf(const char *fmt, ...) __attribute__((format(printf, 2, 3)));
  void setValFitf(const char *fmt, ...) __attribute__((format(printf, 2, 3)));
  // Display form of text (of the field's text when null), or null when it
  // needs no change; *clear is set when the field is to be emptied. The
  // result lies in a buffer shared by all fields until the next call.
  const char *fmtFieldVal(const char *text, bool *clear);

  void setDialog(QWidget *dialog);
  tevQDialog *dialog() const { return dialog_; }
  void setMaxLength(int len, bool autoSkip = false);
  // The characters the field takes: the least of its maximum length and the
  // limit of the record field it is bound to; -1 for none.
  int maxLength() const { return maxLen_; }
  // The most characters the record field behind the field holds (an
  // attribute of a data file); -1 for no limit. Longer text is refused as
  // typed, pasted or checked, with the field's name.
  void setRecordLimit(int len);
  void setAutoSkip(bool on) { autoSkip_ = on; }
  bool autoSkip() const { return autoSkip_; }
  void setMinVal(long v) { iMin_ = v; }
  void setMaxVal(long v) { iMax_ = v; }
  void setRange(long min, long max) {
    iMin_ = min;
    iMax_ = max;
  }
  void setMinValF(double v) { dMin_ = v; }
  void setMaxValF(double v) { dMax_ = v; }
  void setMaxDecimals(short n) { maxDecimals_ = n; }
  void setValidChars(const char *chars);
  void setInvalidChars(const char *chars);
  void setDateFormat(const char *format);
  void setPadChar(char c) { padChar_ = c; }
  void setPadMode(int mode) { padMode_ = mode; }
  void setPadLeft() { padMode_ = 1; }
  void setBlankIfZero(bool on) { blankIfZero_ = on; }
  void setAutoDec(bool on) { autoDec_ = on; }
  bool autoDec() const { return autoDec_; }
  void setAllowEmpty(bool on) { allowEmpty_ = on; }
  void setDefaultYear(int y) { defaultYear_ = y; }
  void setDefaultMonth(int m) { defaultMonth_ = m; }
  void setYearPivot(int p) { yearPivot_ = p; }
  void setUpperCase(bool on) { upperCase_ = on; }
  // An IBAN field: upper case, takes the printed form (groups of four) and
  // drops its blanks when it is left; a text that is no valid IBAN is marked
  // at the field (its base colour and a tool tip naming the fault).
  void setIban(bool on);
  bool isIban() const { return iban_; }
  // The fault of the IBAN shown; empty when it is valid or the field empty.
  const QString &ibanFault() const { return ibanFault_; }
  // A number typed or pasted in its printed form, in groups ("46 970 121
  // 850"): the field takes its blanks (up to len characters in all) and
  // drops them when it is left; the value never holds them.
  void setPrintedForm(int len);
  // A number of a fixed form (an insurance number, a tax number): check
  // names the fault of the field's text (record text, never empty), or
  // gives an empty text when it fits. The field is marked as an IBAN is,
  // prefix and fault in its tool tip, when it is left or filled; markForm
  // judges it anew (after a field the check reads has changed).
  using FormCheck = std::function<QString(const std::string &text)>;
  void setFormCheck(FormCheck check, const QString &prefix);
  void markForm();
  const QString &formFault() const { return formFault_; }
  // A date field's text that is no date of its format (31.02.2025) is marked
  // when the field is left or filled, as an IBAN is: its fault, empty when
  // the date is valid or the field empty.
  const QString &dateFault() const { return dateFault_; }
  // The text the field held when the clerk entered it last (while its
  // leaveChanged signals run: the text before the change).
  QString entryText() const { return entryText_ ? QString::fromLatin1(entryText_->c_str()) : QString(); }
  void setKeyReturnEnabled(bool on) { returnToDialog_ = !on; }
  void setFocusHighlight(bool on) { focusHighlight_ = on; }
  // Display-fit: row bindings show texts cut to the width and never write back.
  void setDisplayFit(bool on) { displayFit_ = on; }
  bool displayFit() const { return displayFit_; }

  int type() const { return type_; }
  // A decimal field, an amount or another number with decimals (types 2, 3,
  // 5 and 6: a factor, hours, a rate): shown as German ("950,00", "0,875")
  // while its value (val, valLatin1, the binding) keeps the record's form
  // ("950.00", "0.875"). What the clerk types stays as typed until the field
  // is left; then it is read as a German number, thousands points between
  // groups of three digits allowed ("1.250,00"), exactly, digit by digit. A
  // text that is no such number, or one with more decimals than the field
  // takes, is marked and refused when the page is checked, with the field's
  // name.
  bool germanDecimal() const {
    return type_ == Dec || type_ == SDec || type_ == Amount || type_ == SAmount;
  }
  const char *dateFormat() const { return dateFormat_ ? dateFormat_->c_str() : nullptr; }
  const char *validChars() const { return validChars_ ? validChars_->c_str() : nullptr; }
  short maxDecimals() const { return maxDecimals_; }
  // The decimals the field takes: 2 for an amount, the maximum decimals of
  // a decimal field, 0 for an integer.
  int decimalsTaken() const;
  // Why the field's text is no number the field takes (empty when it is
  // one, or not a decimal field): marked when the field is left.
  const QString &numberFault() const { return numberFault_; }
  bool isNumeric() const;
  bool isCharAllowed(char c) const;

  // Buddy label above the field; null or empty removes it.
  void setLabel(const char *text);
  tevQLabel *label() const { return label_; }
  void setEditable(bool editable);
  bool isEditable() const { return editable_; }
  void setToolTip(const QString &text);
  void setWhatsThis(const QString &key);
  void setDBrowCol(tevqDBrowTab *table, const char *column, int flags);
  void setDBrowDisabled(bool on);
  tevqDBrowWidgetLined *dbrowBinding() const { return binding_; }

  void setVisible(bool visible) override;

 public slots:
  void validateValue(bool *fail);

 signals:
  void validate(bool *failure);
  void leaveChanged();
  void leaveChanged(const char *text_new, const char *text_old);
  void leaveUnChanged();
  void fieldFull();
  void returnPressedValidate(bool *failure);
  void focusIn();
  void focusOut();
  void fibuSHSwitch(int);

 protected:
  void keyPressEvent(QKeyEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;
  void moveEvent(QMoveEvent *event) override;
  void changeEvent(QEvent *event) override;
  void contextMenuEvent(QContextMenuEvent *event) override;

 private slots:
  void labelDeleted();
  void fireValidate(bool *fail);

 private:
  // The text shown, as record text.
  std::string shownLatin1() const;
  void markCutValue(const std::string &whole, const QString &why);
  void dropCutValue();
  bool validateNumber(const std::string &text);
  // The shown text of a decimal field read as German: true with the record
  // form in *record (the decimals as typed; an amount typed without comma
  // under the automatic decimal point in hundredths); false with the reason
  // in *fault.
  bool readNumber(const std::string &shown, std::string *record, QString *fault) const;
  // A decimal field's shown text as its record value formatted for the
  // field; false (with *fault) when it is no number the field takes.
  bool formatShown(const std::string &shown, std::string *formatted, bool *clear,
                   QString *fault);
  bool validateDecimal(const std::string &shown);
  // The bound a decimal's record value passes (null when it keeps both, or
  // when the field has none); lower says which one.
  const std::optional<double> *decimalBoundPassed(const std::string &record, bool *lower) const;
  void markNumber();
  // A decimal or limited field whose parent is no page joins the check of
  // the page it stands in.
  void joinPageCheck();
  // The field's text as the limit counts it: the thousands points of a
  // decimal are no characters of its value.
  int countedLength(const QString &text) const;
  // The maximum length the QLineEdit holds: room for the value's characters
  // (and a decimal's thousands points), and never less than the text shown.
  void applyQtMaxLength(int shownLength = 0);
  // The tool tip the field shows when nothing is marked: the caller's text
  // and the field's limit.
  QString plainToolTip() const;
  bool validateDate(const std::string &text);
  // What is wrong with a text that is no date of the field, in plain words;
  // *form tells whether its form is wrong rather than its day.
  QString dateFaultText(const std::string &text, bool *form) const;
  std::vector<std::string> dateAlternatives() const;
  void setBase(const QColor &color);
  void internalError(const char *where);
  void markIban();
  void markDate();
  // Marks the field with a fault (base colour, and a tool tip of prefix and
  // fault) or, with an empty fault, takes the mark away; held is the fault
  // shown before.
  void showFault(QString &held, const QString &fault, const QString &prefix);
  // Beep and a tool tip at the field: it takes no more typed characters.
  void sayTooLong();
  // Beep and a message naming the field: a paste of pasted characters was
  // longer than the field takes; left of them were left out (-1: the paste
  // was refused whole).
  void sayPasteTooLong(int pasted, int left);
  // Whether a typed or pasted character fits the field's type and character
  // set (hasDot: the text holds its decimal point already).
  bool takesChar(char ch, bool hasDot) const;
  // What the field takes ("nur Ziffern und ein Komma"), for its tool tip.
  QString takesText() const;
  // Beep and the tool tip of what the field takes.
  void sayRefused();
  // Inserts clipboard text as the field takes it; false when refused whole.
  bool pasteText(const QString &clipboard);

  tevQDialog *dialog_ = nullptr;  // the owning page, not owned
  QPointer<tevQDialog> checkPage_;  // the page whose check reaches the field in a box
  bool returnToDialog_ = true;
  tevQLabel *label_ = nullptr;  // child of the parent widget
  bool editable_ = true;
  bool autoSkip_ = false;
  bool upperCase_ = false;
  int maxLen_ = -1;
  int designLen_ = -1;    // the maximum length the window gave
  int recordLimit_ = -1;  // what the bound record field holds
  int type_;
  std::optional<std::string> dateFormat_;
  std::optional<std::string> validChars_;
  std::optional<std::string> invalidChars_;
  tevqDBrowWidgetLined *binding_ = nullptr;  // owned
  bool allowEmpty_ = true;
  std::optional<std::string> entryText_;
  std::optional<long> iMin_, iMax_;
  std::optional<double> dMin_, dMax_;
  short maxDecimals_ = 6;
  int padMode_ = 0;
  char padChar_ = ' ';
  std::string labelText_;
  QColor normalBase_;
  QColor focusBase_{255, 255, 224};
  bool focusHighlight_ = true;
  int yearPivot_ = 70;
  int defaultYear_ = 0;
  int defaultMonth_ = 0;
  bool blankIfZero_ = false;
  bool autoDec_ = false;
  bool displayFit_ = false;
  std::optional<std::string> storedWhole_;  // the stored value while a cut one is shown
  QString cutShown_;                        // what the field shows of it
  QString ownToolTip_;  // the tool tip under a mark
  QString callerTip_;   // the tool tip the window gave
  bool settingVal_ = false;
  bool commaBusy_ = false;  // the shown text of a decimal being put into German
  bool userEdit_ = false;   // a key or a paste of the clerk changes the text
  int typedLeftOut_ = 0;    // keys typed into the full field since its last change
  bool iban_ = false;
  QString ibanFault_;
  QString dateFault_;
  int printedLen_ = 0;  // the longest printed form, 0: none
  FormCheck formCheck_;
  QString formPrefix_;
  QString formFault_;
  QString numberFault_;
  std::string heldValue_;  // a decimal's value while its text is no number it takes
                           // (or a number beyond its bounds)
  QString cutSource_;  // where a looked-up cut value came from
};
