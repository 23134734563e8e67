#pragma once
// The shared walk of the change-protocol renderers (rich text, CSV, printout).
// A change protocol is the flat line list the file comparison builds (one
// section per compared file: company, employee, recalculations of an
// employee). The walk reorders and filters the lines, classifies each one and
// hands the pieces to a sink that writes them in its own form.
//
// Working state comes in a keDiffProtEnv, so the renderers need no window;
// keDiffProtEnvOf fills it from the main window.

#include <functional>
#include <optional>
#include <string>
#include <vector>

class tevqKesaIf;
struct l_xml2_el_firma;
struct mx_const;
struct tev_xml2_diff_prot;
struct tev_xml2_diff_prot_el;

struct keDiffProtEnv {
  int year = 0;                        // year of the current period
  int mo = 0;                          // month of the current period (1..31)
  const mx_const *mxConst = nullptr;   // payroll constants of the year (absence types), or none
  std::function<std::string(int)> laText;  // text of a wage type (empty: none)
  // Name of the company's health insurer of a number (empty: none).
  std::function<std::string(const char *)> kkText;
};

// The current period of the main window (today's month and year when no
// period is open), its constants, and the company's wage-type texts and
// insurer names.
keDiffProtEnv keDiffProtEnvOf(tevqKesaIf *kesa);
// Text of a wage type: the company's wage type of that number, else
// "Bruttokürzung" for 98 and "Fixbezug" for 99, else empty.
std::string keLaText(const l_xml2_el_firma *firma, int la);
// Name of the company's health insurer of the number nr, as the employee
// window lists it ("privat/anderweitig versichert" for 999); empty when the
// company has none of that number.
std::string keKkText(const l_xml2_el_firma *firma, const char *nr);

using keDiffProtLines = std::vector<const tev_xml2_diff_prot_el *>;

// The protocol's lines in stored order, employee master-data sections left
// out in months above 12.
keDiffProtLines keDiffProtCollect(const keDiffProtEnv &env, const struct tev_xml2_diff_prot *prot);
// The lines as the screen and the CSV show them: every further section of an
// employee (its recalculations) moved right behind the employee's first
// section, with onlyAbsences the absence months without an absence left out,
// and employee sections without a changed line left out.
keDiffProtLines keDiffProtOrder(const keDiffProtEnv &env, const struct tev_xml2_diff_prot *prot,
                                bool onlyAbsences);

// The 31 characters of an absence month without an absence.
extern const char *const KE_DIFF_PROT_NO_ABSENCE;

// What the walk hands to a renderer.
class keDiffProtSink {
 public:
  virtual ~keDiffProtSink() = default;

  // Header of an employee section. former: surname and first name shown as
  // "(ehemals A, B)", when a name changed. recalc: the recalculation title
  // when the section is a recalculation.
  virtual void employeeHeader(const std::string &kind, const std::string &pnr,
                              const std::string &surname, const std::string &firstName,
                              const std::optional<std::pair<std::string, std::string>> &former,
                              const std::optional<std::string> &recalc) = 0;
  virtual void companyHeader(const std::string &kind, const std::string &fkn,
                             const std::string &name) = 0;
  // A company section whose name line is missing.
  virtual void shortCompanyHeader(const std::string &kind, const std::string &fkn) = 0;
  // The headline of a list; cellOpen: a group is still open.
  virtual void listRow(const std::string &caption, bool cellOpen) = 0;
  // The group of the record's own fields; pgrp: a changed person group to show.
  virtual void generalRow(const std::optional<std::string> &pgrp) = 0;
  // A changed field of the record.
  virtual void level1Value(const std::string &name, const std::optional<std::string> &newPart,
                           const std::optional<std::string> &oldPart) = 0;
  // A group opened by a line below the record (no list headline before it).
  virtual void deeperRowOpen(const std::string &name) = 0;
  // The change kind of an element, before its first shown line.
  virtual void changeKindPrefix(const std::string &kind) = 0;
  // A run of equal days of an absence month (c '.': present; absence:
  // name of the absence type).
  virtual void dayRange(int first, int last, int mo, char c, const std::string &absence) = 0;
  // A changed field of a list element or sub-record; caption: false for
  // fields shown without caption.
  virtual void deeperValue(const std::string &name, bool caption,
                           const std::optional<std::string> &newPart,
                           const std::optional<std::string> &oldPart) = 0;
  // A level-0 line named "Personal" (an employee section begins).
  virtual void employeeSection() {}
};

struct keDiffProtWalkOpt {
  bool onlyAbsences = false;   // leave out runs of days present
  bool specialFields = true;   // wage-type texts, "Andruck Lohnvorgabeliste" without caption
};

// Walks the lines and feeds the sink.
void keDiffProtWalk(const keDiffProtEnv &env, const keDiffProtLines &lines,
                    const keDiffProtWalkOpt &opt, keDiffProtSink &sink);
