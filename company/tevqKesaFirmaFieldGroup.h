#pragma once
// A group of input fields built from an element-description table: one
// labelled field per text element (its caption as label, the element name
// where it has none). Text, amounts, numbers and months are line edits of
// their field type, bound through the binder under the element name; flags
// are check boxes with the caption as their text, coded values selections
// and the working days a row of check boxes, which keep a stored text as it
// was until someone changes them (tevqKesaFirmaChoiceField). The company
// pages and the list-entry editor are made of such groups.

#include <memory>
#include <string>
#include <vector>

#include "tevqKesaFirmaChoiceField.h"

#include "tev_xml2_desc.h"

class QGroupBox;
class QString;
class QWidget;
class tevqKesaLineEdit;
class tevqKesaXml;

class tevqKesaFirmaFieldGroup {
 public:
  // How an element is shown.
  enum Kind {
    Text,      // a line edit
    Amount,    // a line edit for an amount with two decimals ("173.33")
    Number,    // a line edit for a whole number
    Month,     // a line edit for a month ("mm.yyyy")
    Rate,      // a decimal field for a number with decimals kept as text (a rate in
               // per cent, a wage type's amount), shown in German ("1,90") and
               // stored with a point ("1.90")
    Flag,      // a check box: "on" / "off"
    Choice,    // a selection of keyed items
    Weekdays,  // seven check boxes, Monday to Sunday
  };
  // One element of a group: its tag, how it is shown, and for a selection
  // its fixed items (key, text; ended by a null key) and the items the
  // record offers. A field on a row of its own has its caption above it
  // and the group's whole width (a selection of long texts, which beside
  // the captions would widen the group past the screen).
  struct Field {
    const char *tag;
    Kind kind = Text;
    const char *const (*items)[2] = nullptr;
    tevqKesaFirmaChoiceField::RecordItems recordItems = nullptr;
    bool ownRow = false;
    // A save with the field empty is refused with a message that names it.
    bool mandatory = false;
  };

  // names: the elements to show, in that order (null-terminated); null: every
  // text element of the table that has a caption. A flag ("FL_...") is a
  // check box, a number with decimals kept as text (an insurer's rates and
  // refund share, a wage type's amount, hourly rate and surcharge) a rate
  // field, any other element a text field. The box is a child of parent.
  tevqKesaFirmaFieldGroup(QWidget *parent, const tev_xml2_el_desc *table, const char *title,
                          const char *const *names = nullptr);
  // The fields given, in that order (ended by a null tag).
  tevqKesaFirmaFieldGroup(QWidget *parent, const tev_xml2_el_desc *table, const char *title,
                          const Field *fields);
  ~tevqKesaFirmaFieldGroup();
  tevqKesaFirmaFieldGroup(const tevqKesaFirmaFieldGroup &) = delete;
  tevqKesaFirmaFieldGroup &operator=(const tevqKesaFirmaFieldGroup &) = delete;

  QGroupBox *box() const { return box_; }
  const tev_xml2_el_desc *table() const { return table_; }
  // The field of an element, null when the group has none.
  tevqKesaLineEdit *field(const char *tag) const;
  // The check box, selection or row of days of an element, null when none.
  tevqKesaFirmaChoiceField *choice(const char *tag) const;
  // Makes the text field of an element mandatory: the check of its page
  // before a save refuses it empty, with a message that names its caption.
  void setMandatory(const char *tag);
  // The widget of an element that takes the focus, null when none.
  QWidget *focusWidget(const char *tag) const;
  // Fills the fields from the record (null: empties them).
  int syncXML2Widgets(void *record);
  // After the record was written: the check boxes and selections start
  // from its values again, and the selections offer its items; a choice
  // not saved yet stays (tevqKesaFirmaChoiceField::refill). record may be null.
  void refillChoices(void *record);
  // Writes the fields into the record.
  int syncWidgets2XML(void *record);
  // The same for a sub-record held in *slot (constructor and destructor of
  // its table row): it is made when missing and dropped when it ends up
  // holding nothing to write; what the group does not show stays.
  int syncWidgets2XML(void **slot, tev_xml2_fp_new fpNew, tev_xml2_fp_free fpFree);
  void setEnabled(bool on);
  // Shows the values as text in fields that take nothing (a company that
  // may only be read).
  void setReadOnly(bool on);
  // The longest value of a field for a few characters of that row (of
  // table, when given) shown as kind (a month, an amount, a postal code, a
  // country code, a company or bank number, a wage type's or an insurer's
  // number); empty for a field of texts of any length.
  static QString shortRoom(const tev_xml2_el_desc *row, Kind kind,
                           const tev_xml2_el_desc *table = nullptr);

  // The caption of a row as label text (the element name without one).
  static const char *label(const tev_xml2_el_desc *row);
  // The row of a text element named tag, null when the table has none.
  static const tev_xml2_el_desc *textRow(const tev_xml2_el_desc *table, const char *tag);

 private:
  struct Chosen {
    const tev_xml2_el_desc *row;
    std::unique_ptr<tevqKesaFirmaChoiceField> field;
  };
  void add(const tev_xml2_el_desc *row, const Field &want);
  int readChosen(void *record) const;

  const tev_xml2_el_desc *table_;  // static table
  QGroupBox *box_;                 // child of the parent
  std::unique_ptr<tevqKesaXml> binder_;
  std::vector<Chosen> chosen_;
};
