#pragma once
// A group of input fields built from an element-description table: one
// labelled line edit per text element (its caption as label, the element
// name where it has none), bound through the binder under the element name.
// The company pages and the list-entry editor are made of such groups.

#include <memory>

#include "tev_xml2_desc.h"

class QGroupBox;
class QWidget;
class tevqKesaLineEdit;
class tevqKesaXml;

class tevqKesaFirmaFieldGroup {
 public:
  // names: the elements to show, in that order (null-terminated); null: every
  // text element of the table that has a caption. The box is a child of parent.
  tevqKesaFirmaFieldGroup(QWidget *parent, const tev_xml2_el_desc *table, const char *title,
                          const char *const *names = nullptr);
  ~tevqKesaFirmaFieldGroup();
  tevqKesaFirmaFieldGroup(const tevqKesaFirmaFieldGroup &) = delete;
  tevqKesaFirmaFieldGroup &operator=(const tevqKesaFirmaFieldGroup &) = delete;

  QGroupBox *box() const { return box_; }
  const tev_xml2_el_desc *table() const { return table_; }
  // The field of an element, null when the group has none.
  tevqKesaLineEdit *field(const char *tag) const;
  // Fills the fields from the record (null: empties them).
  int syncXML2Widgets(void *record);
  // Writes the fields into the record.
  int syncWidgets2XML(void *record);
  // The same for a sub-record held in *slot (constructor and destructor of
  // its table row): it is made when missing and dropped when it ends up
  // holding nothing to write; what the group does not show stays.
  int syncWidgets2XML(void **slot, tev_xml2_fp_new fpNew, tev_xml2_fp_free fpFree);
  void setEnabled(bool on);

  // The caption of a row as label text (the element name without one).
  static const char *label(const tev_xml2_el_desc *row);
  // The row of a text element named tag, null when the table has none.
  static const tev_xml2_el_desc *textRow(const tev_xml2_el_desc *table, const char *tag);

 private:
  const tev_xml2_el_desc *table_;  // static table
  QGroupBox *box_;                 // child of the parent
  std::unique_ptr<tevqKesaXml> binder_;
};
