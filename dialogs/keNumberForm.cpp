/*
 * Gives each field a check that the field calls with its text: an empty QString means accepted,
 * anything else is the message. The checks pass the text to an mx_ validator and shape its answer
 * with reason(), so that a fixed explanation can follow as the next sentence.
 */
#include "keNumberForm.h"

#include <QString>

#include <utility>

#include "mx_deuv_val.h"
#include "mx_stnr.h"
#include "tevQLineEdit.h"

namespace {

// The validator's reason, a sentence of its own.
QString reason(const char *text) {
  QString r = QString::fromLatin1(text).trimmed();
  // Leaves before r[0] is touched, which an empty string does not have. Otherwise "falsche Länge"
  // becomes "Falsche Länge.", and a full stop already there is not doubled.
  if (r.isEmpty()) return r;
  r[0] = r[0].toUpper();
  if (!r.endsWith(QLatin1Char('.'))) r += QLatin1Char('.');
  return r;
}

}  // namespace

void keSvnrForm(tevQLineEdit *field) {
  field->setFormCheck(
      [](const std::string &t) {
        mx_deuv_val_res res{};
        if (mx_deuv_val_svnr(t.c_str(), nullptr, -1, &res) == 0) return QString();
        return reason(res.text) +
               QStringLiteral(" Die Versicherungsnummer hat 12 Stellen: Bereichsnummer, "
                              "Geburtsdatum (TTMMJJ), Anfangsbuchstabe des Geburtsnamens, "
                              "Seriennummer und Pr\u00fcfziffer (z.\u00a0B. 12150370M006).");
      },
      QStringLiteral(u"Ung\u00fcltige Versicherungsnummer: "));
}

void keStidnrForm(tevQLineEdit *field) {
  // Eleven digits in four groups with three blanks between them make 14 characters.
  field->setPrintedForm(14);
  field->setFormCheck(
      [](const std::string &t) {
        mx_deuv_val_res res{};
        if (mx_deuv_val_stidnr(t.c_str(), &res) == 0) return QString();
        return reason(res.text);
      },
      QStringLiteral(u"Ung\u00fcltige Steueridentifikationsnummer: "));
}

void keBtnrForm(tevQLineEdit *field) {
  field->setFormCheck(
      [](const std::string &t) {
        mx_deuv_val_res res{};
        if (mx_deuv_val_btrnr(t.c_str(), &res) == 0) return QString();
        return reason(res.text) + QStringLiteral(" Die Betriebsnummer hat 8 Ziffern, die "
                                                 "letzte ist eine Pr\u00fcfziffer.");
      },
      QStringLiteral(u"Ung\u00fcltige Betriebsnummer: "));
}

// The check keeps bufa for later calls, so whatever bufa refers to must live as long as the check
// can run.
void keStnrForm(tevQLineEdit *field, std::function<std::string()> bufa) {
  field->setFormCheck(
      [bufa = std::move(bufa)](const std::string &t) {
        const std::string office = bufa ? bufa() : std::string();
        int err = 0;
        char msg[128] = "";
        // A message needs both a call that returned 0 and a set err; without an office the
        // validator is not called at all.
        if (office.empty() || mx_chk_stnr(t.c_str(), office.c_str(), &err, msg, nullptr) != 0 ||
            !err)
          return QString();
        return reason(msg);
      },
      QStringLiteral(u"Ung\u00fcltige Steuernummer: "));
}
