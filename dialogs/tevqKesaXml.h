#pragma once
// The binder between the input widgets of a page and the text fields of one
// record type: each widget registers under an element name of the record's
// table, and one call moves every bound value from the record into the
// widgets (syncXML2Widgets) or from the widgets into a record
// (syncWidgets2XML). Only text elements and text attributes are handled.
//
// Stored forms: line edit: its text (empty: null); editable combo: its text
// (empty: ""); fixed combo: by key mode (0 the item text, 1 its key, 2 its
// text part; empty: null); check box: "on"/"off"; button group: the checked
// button's id ("-1": none).
//
// Failures push a line on the application's error stack and return 1.

#include <string>

#include "tev_xml2_desc.h"

class QTreeWidget;
class QWidget;


class tevqKesaXml {
 public:
  enum Kind { LineEdit = 0, ComboBox = 1, CheckBox = 2, ButtonGroup = 3 };

  explicit tevqKesaXml(const tev_xml2_el_desc *table);
  ~tevqKesaXml();
  tevqKesaXml(const tevqKesaXml &) = delete;
  tevqKesaXml &operator=(const tevqKesaXml &) = delete;

  void addLineEdit(QWidget *w, const char *tag) { append(w, LineEdit, tag); }
  void addComboBox(QWidget *w, const char *tag) { append(w, ComboBox, tag); }
  void addCheckBox(QWidget *w, const char *tag) { append(w, CheckBox, tag); }
  void addButtonGroup(QWidget *w, const char *tag) { append(w, ButtonGroup, tag); }
  void append(QWidget *w, int kind, const char *tag);

  // Fills the bound widgets (only that one when only is given) from the
  // record, or, without a record, from *value (null: empty).
  int syncXML2Widgets(void *record, QWidget *only = nullptr, char **value = nullptr);
  // Writes the bound widgets into the record, or, without a record, into *value.
  int syncWidgets2XML(void *record, QWidget *only = nullptr, char **value = nullptr);
  // Replaces the sub-record in *slot by a fresh one holding the widgets'
  // values; leaves the slot null when the fresh record holds nothing to write.
  int syncWidgets2XML(void **slot, tev_xml2_fp_new fpNew, tev_xml2_fp_free fpFree,
                      const tev_xml2_el_desc *table);
  // Rebuilds a record list from the user data of a list view's top-level rows.
  static int syncLvWidget2XML(QTreeWidget *lv, xml2_list **head, tev_xml2_fp_new fpNew,
                              tev_xml2_fp_free fpFree, const tev_xml2_el_desc *table);

  // The widget bound under tag, null when none.
  QWidget *lookupWidget(const char *tag) const;
  // The first bound widget that can take the focus.
  QWidget *firstFocusable() const;
  bool isSyncing() const { return syncing_; }

 private:
  struct Entry {
    QWidget *w;
    int kind;
    std::string tag;
    Entry *next;
  };
  // The text field of the record named by tag, or null after pushing a line.
  char **field(void *record, const char *tag) const;
  int fillWidget(Entry *e, const char *value);
  int readWidget(Entry *e, std::string *out, bool *isNull);

  Entry *first_ = nullptr;  // owned
  Entry *last_ = nullptr;
  const tev_xml2_el_desc *table_;  // not owned
  bool syncing_ = false;
};
