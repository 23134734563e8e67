#pragma once
// Selection fields without an empty item show their first item, and check
// boxes show "off", when the record lacks the element; written back they
// would store that item or "off" although nobody chose it. So that showing
// a record does not change it, a page registers such fields here: after a
// fill it notes which of them had no value, any choice the user (or the page
// on the user's behalf) makes afterwards marks the field as chosen, and on
// write-back the elements of the fields left alone are removed again. The
// pages of the new-employee wizard register no selection field: a new
// employee gets the items the wizard shows.

#include <string>
#include <vector>

class QAbstractButton;
class QWidget;
class tevqKesaComboBox;
class tevqKesaXml;
struct l_xml2_el_personal;

class tevqKesaPersAbsentFields {
 public:
  // binder: the page's binder (not owned), whose fill does not count as a choice.
  explicit tevqKesaPersAbsentFields(const tevqKesaXml *binder) : binder_(binder) {}

  // A field bound to the element tag of PERSONAL (not owned; a child of the page).
  void add(tevqKesaComboBox *cbx, const char *tag);
  // A check box bound to tag (not owned; a child of the page).
  void add(QAbstractButton *cb, const char *tag);
  // After a fill from p (null: every element counts as absent).
  void filled(const l_xml2_el_personal *p);
  // After a write-back into p: the elements of the fields left alone are
  // absent again.
  void restore(l_xml2_el_personal *p) const;
  // Whether the field w was absent at the last fill and nobody chose since.
  bool isAbsent(const QWidget *w) const;
  // The element of tag in p, null for a tag that is not a text element.
  static char **field(l_xml2_el_personal *p, const char *tag);

 private:
  struct Entry {
    QWidget *w;
    std::string tag;
    bool absent;
  };
  const tevqKesaXml *binder_;
  std::vector<Entry> entries_;
  // The choice made on entry index.
  void chosen(size_t index);
};
