#pragma once
// A field of a company page that shows a stored text through a widget of
// its own kind: a check box for a flag ("on"/"off"), a selection for a coded
// value, seven check boxes for the working days (one character a day from
// Monday, a blank for a day off). When it is filled the field notes the
// stored text and what its widget showed for it; written back while the
// widget still shows that, the stored text goes back as it was (an absent
// value stays absent, a flag keeps its exact form). Only a widget someone
// changed writes a value of its own.

#include <optional>
#include <string>
#include <utility>
#include <vector>

class QWidget;
class tevqKesaCheckBox;
class tevqKesaComboBox;

class tevqKesaFirmaChoiceField {
 public:
  enum Kind { Flag, Choice, Weekdays };
  // An item of a selection: the stored key and the text shown.
  using Item = std::pair<std::string, std::string>;
  // The items a record offers (the company's own insurers), after the fixed ones.
  using RecordItems = std::vector<Item> (*)(const void *record);

  // caption: the check box's text (Flag); parent: the group's box.
  tevqKesaFirmaChoiceField(Kind kind, const char *caption, QWidget *parent);
  ~tevqKesaFirmaChoiceField();
  tevqKesaFirmaChoiceField(const tevqKesaFirmaChoiceField &) = delete;
  tevqKesaFirmaChoiceField &operator=(const tevqKesaFirmaChoiceField &) = delete;

  Kind kind() const { return kind_; }
  // The widget to place: the check box, the selection, or the row of days.
  QWidget *widget() const { return widget_; }
  // The widget that takes the focus.
  QWidget *focusWidget() const;
  tevqKesaCheckBox *checkBox() const { return check_; }
  tevqKesaComboBox *comboBox() const { return combo_; }
  tevqKesaCheckBox *day(int index) const { return days_[index]; }

  // A selection's fixed items (after the empty one) and those of the record.
  void setItems(std::vector<Item> fixed, RecordItems fromRecord);

  // Shows value (null: absent); record: the record it belongs to, for the
  // items it offers (may be null).
  void fill(const char *value, const void *record);
  // After the record was written (value: what it holds now): a widget
  // nobody changed since its fill, or one that shows what was written, is
  // filled again; a choice not saved yet stays, with value as the text it
  // started from.
  void refill(const char *value, const void *record);
  // The text to store; nullopt: absent.
  std::optional<std::string> value() const;
  void setEnabled(bool on);
  // A selection asks for the room of at most characters; a longer entry is
  // cut at the field's end, whole in its tool tip.
  void limitRoom(int characters);

  static const char *const kDayNames[7];

 private:
  // Whether the widget shows what it showed right after the fill.
  bool unchanged() const;
  // The key of the selection's current item ("" for none).
  std::string currentKey() const;
  // What the check boxes show: the flag (0/1) or the days (a bit a day).
  int checked() const;
  // Fills the selection's items; selects key, shown as it stands when no
  // item has it.
  void fillItems(const void *record, const char *key);

  Kind kind_;
  QWidget *widget_ = nullptr;           // child of the parent
  tevqKesaCheckBox *check_ = nullptr;   // Flag: the widget
  tevqKesaComboBox *combo_ = nullptr;   // Choice: the widget
  tevqKesaCheckBox *days_[7] = {};      // Weekdays: children of the widget
  std::vector<Item> fixed_;
  RecordItems fromRecord_ = nullptr;
  std::vector<std::string> keys_;       // Choice: the key of each item shown
  int roomLimit_ = 0;                   // Choice: limitRoom's characters (0: none)
  std::optional<std::string> stored_;   // the value at the fill
  int shown_ = 0;                       // checked() right after the fill
  std::string shownKey_;                // currentKey() right after the fill
};
