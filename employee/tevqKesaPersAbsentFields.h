#pragma once
// Check boxes show "off" when the record lacks their flag; written back they
// would store "off" although nobody chose it, and an absent flag means "off"
// as well. So that showing a record does not change it, a page registers
// such boxes here: after a fill it notes which of them had no value, any
// change the user (or the page on the user's behalf) makes afterwards marks
// the box as chosen, and on write-back the flags of the boxes left alone are
// removed again. Selection fields are never registered: the item a
// selection shows (the first one for an absent element) is the value the
// record gets, so that what the page shows is what is stored and checked.

#include <string>
#include <vector>

class QAbstractButton;
class QWidget;
class tevqKesaXml;
struct l_xml2_el_personal;

class tevqKesaPersAbsentFields {
 public:
  // binder: the page's binder (not owned), whose fill does not count as a choice.
  explicit tevqKesaPersAbsentFields(const tevqKesaXml *binder) : binder_(binder) {}

  // A check box bound to tag (not owned; a child of the page).
  void add(QAbstractButton *cb, const char *tag);
  // After a fill from p (null: every element counts as absent).
  void filled(const l_xml2_el_personal *p);
  // After a write-back into p: the elements of the fields left alone are
  // absent again.
  void restore(l_xml2_el_personal *p) const;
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
