#pragma once
// A page of plain fields of the company window: groups of fields of the
// company record itself or of one of its sub-records (address, tax office,
// bank, accident insurer), built from the company's element table. The page
// fills its fields from the record, writes them into a fresh record when
// the window saves, and takes the step of a check-message path that names
// one of its fields ("BTNR", "ADR>PLZ").

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "tev_xml2_desc.h"
#include "tevqKesaDialog.h"
#include "tevqKesaFirmaFieldGroup.h"

class QVBoxLayout;
class tevqKesaFirma;
class tevqKesaLineEdit;
struct l_xml2_el_firma;
struct tevqKesaKNav;

class tevqKesaFirmaPage : public tevqKesaDialog {
  Q_OBJECT

 public:
  // One group: sub is the name of a sub-record row of the company table
  // ("ADR", "FAMT"), of a sub-record ("FAMT>ADR"), or null for the record
  // itself; names the elements shown
  // as text fields (null-terminated; null: every text element with a
  // caption), or fields the elements with the widget of each.
  struct GroupSpec {
    const char *sub;
    const char *const *names;
    const tevqKesaFirmaFieldGroup::Field *fields = nullptr;
  };

  tevqKesaFirmaPage(tevqKesaFirma *window, tevqKesaIf *kesa, const char *name,
                    std::initializer_list<GroupSpec> groups);
  ~tevqKesaFirmaPage() override;

  // The field of an element (sub: the sub-record, null for the record).
  tevqKesaLineEdit *field(const char *tag, const char *sub = nullptr) const;
  // The check box, selection or row of days of an element, or null.
  tevqKesaFirmaChoiceField *choice(const char *tag, const char *sub = nullptr) const;
  // The group of a sub-record (null: the record's own), or null.
  tevqKesaFirmaFieldGroup *group(const char *sub) const;

 public slots:
  void syncXML2Widgets(l_xml2_el_firma *firma, bool &error);
  void syncWidgets2XML(l_xml2_el_firma *firma, bool &error);
  void hdlKNavigateTo(tevqKesaKNav *path);

 public:
  // Where the groups are laid out: the window adds its choosers below them.
  QVBoxLayout *column() const { return column_; }

 private:
  struct Group;
  std::vector<std::unique_ptr<Group>> groups_;
  QVBoxLayout *column_;  // owned by the page's layout
  // The company number as the record holds it ("100"), which its field shows
  // in the six digits of the window's title ("000100") and gives back as
  // it was.
  std::string fknStored_;
};
