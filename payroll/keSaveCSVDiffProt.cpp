/*
 * Turns the walk over a change protocol into rows of semicolon-separated fields. The walker drives
 * CsvSink through its callbacks, which add text to an open field, close fields and end rows, so
 * the output follows the order of the calls. Text that one callback leaves in the open field
 * starts what the next one adds. finish() has to run after the walk and before the text is taken,
 * since it settles a row still open.
 */
#include "keSaveCSVDiffProt.h"

#include <cstdio>
#include <vector>

#include "ke_diff_prot_walk.h"
#include "tev_estack.h"
#include "tev_file_atomic.h"

namespace {

std::string d2_keSaveCSVDiffProt(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

class CsvSink : public keDiffProtSink {
 public:
  std::string out;

  // Ends the text: a line that only holds the blank a value line leaves
  // behind is dropped, an open line is ended.
  void finish() {
    // fields_ must be empty too: a lone blank after a closed field is the second field of a real
    // row and is kept.
    if (fields_.empty() && (cur_.empty() || cur_ == " ")) {
      cur_.clear();
      return;
    }
    eol();
  }

  void employeeHeader(const std::string &kind, const std::string &pnr, const std::string &surname,
                      const std::string &firstName,
                      const std::optional<std::pair<std::string, std::string>> &former,
                      const std::optional<std::string> &recalc) override {
    put("Personaldaten " + kind);
    sep();
    put("PNR: " + pnr + " " + surname + ", " + firstName);
    // The pair spans two fields: with A and B the row goes on as " (ehemals A" and, in the next
    // field, " B) ".
    if (former) {
      put(" (ehemals " + former->first);
      sep();
      put(" " + former->second + ") ");
    }
    if (recalc) {
      sep();
      put("   " + *recalc);
    }
    eol();
  }
  void companyHeader(const std::string &kind, const std::string &fkn,
                     const std::string &name) override {
    put("Firmendaten " + kind);
    sep();
    put("FKN: " + fkn + "   " + name);
    eol();
  }
  void shortCompanyHeader(const std::string &kind, const std::string &fkn) override {
    put("Firmendaten " + kind);
    sep();
    put(" FKN: " + fkn);
    eol();
  }
  void listRow(const std::string &caption, bool) override {
    put(caption);
    sep();
    put(" ");
    eol();
  }
  void generalRow(const std::optional<std::string> &pgrp) override {
    put("Allgemein");
    sep();
    put(" ");
    eol();
    if (pgrp) {
      put("Personalgruppe: " + *pgrp);
      eol();
    }
  }
  void level1Value(const std::string &name, const std::optional<std::string> &newPart,
                   const std::optional<std::string> &oldPart) override {
    put(name);
    sep();
    put(newPart.value_or("") + oldPart.value_or(""));
    eol();
    // The blank stays in the open field, so the next row's first field starts with it.
    put(" ");
  }
  void deeperRowOpen(const std::string &name) override {
    put(name);
    sep();
    put(" ");
  }
  void changeKindPrefix(const std::string &kind) override { put(kind + " "); }
  void dayRange(int first, int last, int mo, char c, const std::string &absence) override {
    // Days 3 to 5 of month 2 give "03.02. bis 05.02. ", then the absence in the next field; a
    // single day has no "bis" part.
    put(d2_keSaveCSVDiffProt(first) + "." + d2_keSaveCSVDiffProt(mo) + ". ");
    if (last != first) put("bis " + d2_keSaveCSVDiffProt(last) + "." + d2_keSaveCSVDiffProt(mo) + ". ");
    sep();
    put(c == '.' ? std::string(" anwesend") : " " + absence);
    eol();
  }
  void deeperValue(const std::string &name, bool caption, const std::optional<std::string> &newPart,
                   const std::optional<std::string> &oldPart) override {
    // Without the caption the value joins whatever field an earlier callback left open, as
    // deeperRowOpen() does.
    if (caption) {
      put(name);
      sep();
      put(" ");
    }
    put(newPart.value_or("") + oldPart.value_or(""));
    eol();
  }

 private:
  void put(const std::string &s) { cur_ += s; }
  void sep() {
    fields_.push_back(std::move(cur_));
    cur_.clear();
  }
  // Closing the open field first gives a row one field more than it had sep() calls before.
  void eol() {
    sep();
    for (size_t i = 0; i < fields_.size(); ++i) {
      if (i) out += ';';
      quote(fields_[i]);
    }
    out += '\n';
    fields_.clear();
  }
  // Inner quotes are doubled: a"b is written as "a""b".
  void quote(const std::string &f) {
    if (f.find_first_of(";\"\n\r") == std::string::npos) {
      out += f;
      return;
    }
    out += '"';
    for (char c : f) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }

  std::vector<std::string> fields_;
  std::string cur_;
};

}  // namespace

std::string keSaveCSVDiffProt(const keDiffProtEnv &env, const struct tev_xml2_diff_prot *prot,
                              bool onlyAbsences) {
  CsvSink sink;
  keDiffProtWalkOpt opt;
  opt.onlyAbsences = onlyAbsences;
  keDiffProtWalk(env, keDiffProtOrder(env, prot, onlyAbsences), opt, sink);
  sink.finish();
  return sink.out;
}

std::string keSaveCSVDiffProt(tevqKesaIf *kesa, const struct tev_xml2_diff_prot *prot, bool onlyAbsences) {
  return keSaveCSVDiffProt(keDiffProtEnvOf(kesa), prot, onlyAbsences);
}

int keWriteCSVDiffProt(const char *path, const std::string &text, tev_el_estack *estack) {
  std::string data = text;
  // Empty text becomes a single line feed.
  if (data.empty() || data.back() != '\n') data += '\n';
  if (tev_file_write_atomic(path, data.data(), data.size(), 0644, estack) != 0) {
    tev_err_push(estack, -1, "%s: tev_file_write_atomic() fails", TEV_LOC);
    return 1;
  }
  return 0;
}
