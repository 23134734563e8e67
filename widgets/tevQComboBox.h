#pragma once
// Selection field of every window: entries are keyed items (tevQItemList),
// chosen entries arrive as activated(const tevQItem&); buddy label with an
// Alt accelerator, display-only mode, key filter, optional row binding.

#include <QComboBox>
#include <QPalette>

#include <memory>
#include <optional>
#include <string>

class tevQDialog;
class tevQItem;
class tevQItemList;
class tevQLabel;
class tevqAccel;
class tevqDBrowTab;
class tevqDBrowWidgetComboBox;

class tevQComboBox : public QComboBox {
  Q_OBJECT

 public:
  tevQComboBox(bool rw, QWidget *parent, const char *name = nullptr, bool numberDuplicates = true,
               bool keepSorted = false, int capacity = 512);
  ~tevQComboBox() override;

  // Adds an entry; false (reported through the error routing) when the item
  // list refuses it.
  bool insertItem(const char *text, void *data = nullptr, int id = 0);
  void removeItem(int index);
  void removeItem(const char *text);
  int indexOf(const char *text) const;
  void clear();
  tevQItem *findItem(const char *text) const;
  tevQItem *itemById(int id) const;
  tevQItemList *itemList() const { return items_.get(); }

  void setLabel(const char *text);
  tevQLabel *label() const { return label_; }
  void setInputEnabled(bool on);
  bool isInputEnabled() const { return inputEnabled_; }
  void setAccel(char ch);
  void setAccelFromText(const char *text, bool force);
  int accelKey() const;
  void setArrowSelect(bool on) { arrowsBlocked_ = !on; }
  void setMaxLength(int len) { maxLen_ = len; }
  void setAutoSkip(bool on) { autoSkip_ = on; }
  void setInputType(int type) { inputType_ = type; }
  void setValidChars(const char *chars);
  void setInvalidChars(const char *chars);
  // Return and Enter emit returnPressed() unless switched off here.
  void setReturnSignal(bool on) { returnSwitch_ = !on; }
  void setDialog(QWidget *dialog);
  void setToolTip(const QString &text) { QComboBox::setToolTip(text); }
  void setWhatsThis(const QString &key);
  void setDBrowCol(tevqDBrowTab *table, const char *column, int flags);
  void setDBrowDisabled(bool on);
  tevqDBrowWidgetComboBox *dbrowBinding() const { return binding_; }
  bool isCharAllowed(int key) const;
  // The box has a value to show in every state: where none is stored, the
  // value then in force (a default of the program) applies, and the entry
  // that stands for it names it instead of showing nothing. The layout
  // check holds such a box to that.
  void setShowsValueInForce(bool on) { showsValueInForce_ = on; }
  bool showsValueInForce() const { return showsValueInForce_; }
  void setVisible(bool visible) override;

 signals:
  void activated(const char *text);
  void activated(const tevQItem &item);
  void returnPressed();
  void fieldFull();
  void focusIn();
  void focusOut();

 protected:
  void keyPressEvent(QKeyEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;
  void moveEvent(QMoveEvent *event) override;
  void changeEvent(QEvent *event) override;
  // An entry longer than the field shows ends in an ellipsis at the
  // field's end instead of being cut off mid-letter.
  void paintEvent(QPaintEvent *event) override;

 private slots:
  void labelDestroyed();
  void activateItem(const QString &text);
  void activateAccel();

 private:
  void internalError(const char *where);

  tevQDialog *dialog_ = nullptr;  // not owned
  std::unique_ptr<tevQItemList> items_;
  tevQLabel *label_ = nullptr;  // child of the parent widget
  bool activationConnected_ = false;
  std::unique_ptr<tevqAccel> accel_;
  bool inputEnabled_ = true;
  tevqDBrowWidgetComboBox *binding_ = nullptr;  // owned
  QPalette savedDisabled_;
  bool editable_;
  bool returnSwitch_ = false;
  bool arrowsBlocked_ = true;
  int maxLen_ = 0;
  bool autoSkip_ = false;
  bool showsValueInForce_ = false;
  int inputType_ = 3;
  std::optional<std::string> validChars_;
  std::optional<std::string> invalidChars_;
};
