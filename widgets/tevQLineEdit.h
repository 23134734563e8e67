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

  // The text without carriage returns and line feeds (an amount with its
  // decimal point, as the record keeps it).
  QString val() const;
  // The value as record text (ISO-8859-1). A stored value that setVal could
  // not show whole (longer than the maximum length) comes back whole while
  // the field shows it unchanged; the field says so in its tool tip and
  // text colour. Any change of the text makes the text the value.
  std::string valLatin1() const;
  // True while the field shows the beginning of a longer stored value.
  bool showsCutValue() const { return storedWhole_.has_value(); }
  void setVal(const char *text);
  // A value looked up for the clerk (from source, such as "dem
  // Bankverzeichnis"): as setVal, and where it is longer than the field the
  // tool tip says where it comes from and that it is kept whole.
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
  int maxLength() const { return maxLen_; }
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
  // ("950.00", "0.875").
  bool germanDecimal() const {
    return type_ == Dec || type_ == SDec || type_ == Amount || type_ == SAmount;
  }
  const char *dateFormat() const { return dateFormat_ ? dateFormat_->c_str() : nullptr; }
  const char *validChars() const { return validChars_ ? validChars_->c_str() : nullptr; }
  short maxDecimals() const { return maxDecimals_; }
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
  void markCutValue(const std::string &whole);
  void dropCutValue();
  bool validateNumber(const std::string &text);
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
  // Beep and a tool tip at the field: it takes at most limit characters
  // (left characters of a paste were left out).
  void sayTooLong(int left);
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
  bool returnToDialog_ = true;
  tevQLabel *label_ = nullptr;  // child of the parent widget
  bool editable_ = true;
  bool autoSkip_ = false;
  bool upperCase_ = false;
  int maxLen_ = -1;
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
  QString ownToolTip_;
  QColor cutTextColor_[QPalette::NColorGroups];  // the text colours before
  bool settingVal_ = false;
  bool commaBusy_ = false;  // the shown text of a decimal being put into German
  int typedLeftOut_ = 0;    // keys typed into the full field since its last change
  bool iban_ = false;
  QString ibanFault_;
  QString dateFault_;
  int printedLen_ = 0;  // the longest printed form, 0: none
  FormCheck formCheck_;
  QString formPrefix_;
  QString formFault_;
  QString cutSource_;  // where a looked-up cut value came from
};
