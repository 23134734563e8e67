#include "tevQLineEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QToolTip>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tevQApplication.h"
#include "tevQDialog.h"
#include "tevQLabel.h"
#include "tevQTabDialog.h"
#include "tevQWizard.h"
#include "tev_coll.h"
#include "tev_dec.h"
#include "tev_estack.h"
#include "tev_num.h"
#include "tev_str.h"
#include "tev_time.h"
#include "dc2_iban.h"
#include "dc2_iban_registry.h"
#include "tevqDBrowTab.h"
#include "tevqDBrowWidgetLined.h"
#include "tevqLatin1Validator.h"
#include "tevqMandatoryField.h"
#include "tevqReadOnlyInput.h"
#include "tevq_date_fault.h"
#include "tevq_err.h"
#include "tevq_field_caption.h"
#include "tevq_format.h"
#include "tevq_text.h"
#include "tevq_validate_err.h"
#include "tevq_widgets.h"

namespace {

constexpr const char *kDefaultDateFormat = "%H:%M:%S %d.%m.%Y";
constexpr size_t kFmtBuffer = 513;
constexpr int kIbanPrinted = 42;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Room for the thousands points of a decimal of len characters.
int with_points_room(int len) { return len + (len + 2) / 3; }

// The characters of a number as the clerk writes it: a paste of anything
// else into a decimal field is refused whole.
bool number_char(char c) {
  return is_digit(c) || c == '.' || c == ',' || c == '-' || c == ' ';
}

// An amount's text with one separator sep between digits (an optional
// leading "-"): the record's form with '.', the shown form with ','.
bool one_separator_number(const QString &t, QChar sep) {
  int seps = 0;
  for (qsizetype i = 0; i < t.size(); ++i) {
    const QChar c = t.at(i);
    if (c == sep)
      ++seps;
    else if (!(c.isDigit() && c.unicode() < 128) && !(c == QLatin1Char('-') && i == 0))
      return false;
  }
  return seps == 1;
}

// Interface text as record text for a rich-text message: escaped, and a
// character beyond ISO-8859-1 (a German quotation mark) as a reference.
std::string html_latin1(const QString &text) {
  std::string out;
  for (const QChar c : text.toHtmlEscaped()) {
    if (c.unicode() < 256)
      out += static_cast<char>(c.unicode());
    else
      out += "&#" + std::to_string(c.unicode()) + ";";
  }
  return out;
}

// Number of date and time tokens of a format.
int token_count(const std::string &format) {
  int n = 0;
  for (size_t i = 0; i + 1 < format.size(); ++i)
    if (format[i] == '%') ++n, ++i;
  return n;
}

// Points for a date typed without them (0115 -> 01.15, 010125 -> 01.01.25).
std::string with_points(const std::string &text, const std::string &format) {
  if (text.find('.') != std::string::npos || text.size() <= 2) return text;
  if (text.size() < 5 || token_count(format) == 2) return text.substr(0, 2) + "." + text.substr(2);
  return text.substr(0, 2) + "." + text.substr(2, 2) + "." + text.substr(4);
}

QKeyEvent key_event(const QKeyEvent *base, int key, const QString &text,
                    Qt::KeyboardModifiers mods) {
  return QKeyEvent(QEvent::KeyPress, key, mods, text, base->isAutoRepeat(),
                   static_cast<ushort>(base->count()));
}

}  // namespace

tevQLineEdit::tevQLineEdit(QWidget *parent, const char *name, int type)
    : QLineEdit(parent), type_(type) {
  if (name) setObjectName(tevq_l1(name));
  if (tevQApplication *app = tevQApplication::instance()) setFont(app->editFont());
  setDialog(parent);
  normalBase_ = palette().color(QPalette::Active, QPalette::Base);
  // The last guard of every way text gets in besides the keys (the context
  // menu's paste, dropping, an input method).
  setValidator(new tevqLatin1Validator(this));
  connect(this, &tevQLineEdit::validate, this, &tevQLineEdit::validateValue);
  // Any change of a cut value shown (a key, a paste, a new text) makes the
  // field's text the value.
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (!settingVal_ && storedWhole_ && text() != cutShown_) dropCutValue();
    typedLeftOut_ = 0;
    // A decimal reads as German, however a caller put its text in (the
    // record's form): the decimal point shows as a comma. What the clerk
    // types stays as typed ("1.250" is a thousand two hundred and fifty).
    if (germanDecimal() && !commaBusy_ && !userEdit_ &&
        one_separator_number(text(), QLatin1Char('.'))) {
      commaBusy_ = true;
      const int at = cursorPosition();
      QString shown = text();
      shown.replace(QLatin1Char('.'), QLatin1Char(','));
      setText(shown);
      setCursorPosition(at);
      commaBusy_ = false;
    }
  });
}

tevQLineEdit::~tevQLineEdit() { delete binding_; }

void tevQLineEdit::setDialog(QWidget *dialog) {
  if (dialog_) disconnect(dialog_, &tevQDialog::validate, this, &tevQLineEdit::fireValidate);
  dialog_ = qobject_cast<tevQDialog *>(dialog);
  if (dialog_) connect(dialog_, &tevQDialog::validate, this, &tevQLineEdit::fireValidate);
  joinPageCheck();
}

void tevQLineEdit::joinPageCheck() {
  if (dialog_ || checkPage_ || !(germanDecimal() || recordLimit_ > 0)) return;
  // A decimal or a limited text in a box of a page: the page's check reads
  // it too, so that what it cannot take is refused before it is stored.
  for (QWidget *w = parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
    if (auto *page = qobject_cast<tevQDialog *>(w)) {
      checkPage_ = page;
      connect(page, &tevQDialog::validate, this, &tevQLineEdit::fireValidate);
      return;
    }
  }
}

QString tevQLineEdit::val() const {
  QString t = text();
  t.remove(QLatin1Char('\r'));
  t.remove(QLatin1Char('\n'));
  // A decimal is shown in German and kept in the record's form; while its
  // text is no number the field takes, its value stays the last one it took
  // (a save that comes before the page's check stores no other number);
  // so too while it is a number beyond the field's bounds.
  if (germanDecimal() && !t.trimmed().isEmpty()) {
    std::string record;
    QString fault;
    bool lower = false;
    const bool takes = readNumber(tevq_std(t), &record, &fault) && !decimalBoundPassed(record, &lower);
    return tevq_l1(takes ? record : heldValue_);
  }
  return t;
}

std::string tevQLineEdit::shownLatin1() const { return tevq_std(val()); }

std::string tevQLineEdit::valLatin1() const {
  return storedWhole_ ? *storedWhole_ : shownLatin1();
}

void tevQLineEdit::setVal(const char *text) {
  // An IBAN (a number of a printed form) stored with its blanks is shown
  // (and then kept) without them.
  std::string compact;
  if (printedLen_ > 0 && text && strchr(text, ' ')) {
    for (const char *p = text; *p; ++p)
      if (*p != ' ') compact += *p;
    text = compact.c_str();
  }
  dropCutValue();
  heldValue_ = text ? text : "";
  bool clear = false;
  const char *f = fmtFieldVal(text ? text : "", &clear);
  if (!f && clear) {
    QLineEdit::clear();
    return;
  }
  const std::string shown = f ? f : (text ? text : "");
  // A stored value longer than the field takes is shown whole: what the
  // field shows is what is kept.
  applyQtMaxLength(static_cast<int>(shown.size()));
  settingVal_ = true;
  setText(tevq_l1(shown));
  settingVal_ = false;
  applyQtMaxLength();
  // The field says so, and gives the value back as stored until the user
  // changes it; so does a decimal field of a number it cannot show whole
  // (0.875 in an amount field) or of a text that is no number.
  if (maxLen_ > 0 && countedLength(QLineEdit::text()) > maxLen_) {
    markCutValue(text ? text : "",
                 QStringLiteral("Der gespeicherte Wert ist l\u00e4nger, als das Feld aufnimmt "
                                "(%1 statt h\u00f6chstens %2 Zeichen).")
                     .arg(countedLength(QLineEdit::text()))
                     .arg(maxLen_));
  } else if (germanDecimal() && text && *text) {
    QString fault;
    std::string formatted;
    bool dummy = false;
    if (!formatShown(tevq_std(QLineEdit::text()), &formatted, &dummy, &fault))
      markCutValue(text, QStringLiteral("Der gespeicherte Wert ist keine Zahl, die das Feld so "
                                        "aufnimmt: %1")
                             .arg(fault));
  }
  markNumber();
  // A stored IBAN that is no valid one is marked as soon as it is shown,
  // and so is a date that is none; a valid value takes the mark away.
  if (iban_) markIban();
  markDate();
  markForm();
}

void tevQLineEdit::setLookedUpVal(const char *text, const char *source) {
  cutSource_ = QString::fromLatin1(source ? source : "");
  setVal(text);
  cutSource_.clear();
  // Said at once: the field may be one the clerk does not point at (or a
  // greyed one, which shows no tool tip).
  if (storedWhole_ && isVisible())
    QToolTip::showText(mapToGlobal(QPoint(0, height())), toolTip(), this);
}

void tevQLineEdit::setToolTip(const QString &text) {
  callerTip_ = text;
  // Under a mark the tool tip comes back when the mark goes.
  if (storedWhole_ || !ibanFault_.isEmpty() || !dateFault_.isEmpty() || !numberFault_.isEmpty())
    ownToolTip_ = plainToolTip();
  else
    QLineEdit::setToolTip(plainToolTip());
}

QString tevQLineEdit::plainToolTip() const {
  // A text or whole number field names its limit: a longer text is not
  // taken (the clerk hears and reads it when typing or pasting beyond it).
  if (maxLen_ <= 0 || (type_ != Text && type_ != UInt && type_ != Int)) return callerTip_;
  const QString limit = QStringLiteral("Das Feld nimmt h\u00f6chstens %1 Zeichen auf.").arg(maxLen_);
  return callerTip_.isEmpty() ? limit : callerTip_ + QLatin1Char('\n') + limit;
}

void tevQLineEdit::markCutValue(const std::string &whole, const QString &why) {
  if (!storedWhole_) ownToolTip_ = toolTip();
  storedWhole_ = whole;
  cutShown_ = text();
  QString tip = cutSource_.isEmpty()
                    ? QStringLiteral("%1 Er bleibt gespeichert, wie er ist, bis Sie das Feld "
                                     "\u00e4ndern:\n%2")
                          .arg(why, tevq_l1(whole))
                    : QStringLiteral("Der Wert aus %1 ist l\u00e4nger, als das Feld aufnimmt (%2 "
                                     "statt h\u00f6chstens %3 Zeichen). Er wird ganz gespeichert, "
                                     "wie er ist, bis Sie das Feld \u00e4ndern:\n%4")
                          .arg(cutSource_)
                          .arg(whole.size())
                          .arg(maxLen_)
                          .arg(tevq_l1(whole));
  if (!ownToolTip_.isEmpty()) tip += QStringLiteral("\n\n") + ownToolTip_;
  QLineEdit::setToolTip(tip);
}

void tevQLineEdit::dropCutValue() {
  if (!storedWhole_) return;
  storedWhole_.reset();
  cutShown_.clear();
  QLineEdit::setToolTip(ownToolTip_);
}

void tevQLineEdit::setValf(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string t = tevq_vformat(512, fmt, ap);
  va_end(ap);
  setVal(t.c_str());
}

void tevQLineEdit::setValFitf(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string t = tevq_vformat(512, fmt, ap);
  va_end(ap);
  QFontMetrics fm(font());
  int room = width() - fm.horizontalAdvance(QStringLiteral("  "));
  if (fm.horizontalAdvance(tevq_l1(t)) > room) {
    t += "...";
    while (t.size() > 3 && fm.horizontalAdvance(tevq_l1(t)) > room) t.erase(t.size() - 4, 1);
  }
  setVal(t.c_str());
}

void tevQLineEdit::setMaxLength(int len, bool autoSkip) {
  // A field of a printed form takes it with its blanks (an IBAN: the longest,
  // 34 characters in groups of four).
  if (printedLen_ > 0 && len > 0 && len < printedLen_) len = printedLen_;
  designLen_ = len;
  maxLen_ = recordLimit_ > 0 && (len <= 0 || recordLimit_ < len) ? recordLimit_ : len;
  applyQtMaxLength();
  if (autoSkip) autoSkip_ = true;
  if (!storedWhole_) setToolTip(callerTip_);
}

void tevQLineEdit::setRecordLimit(int len) {
  recordLimit_ = len;
  setMaxLength(designLen_);
  joinPageCheck();
}

int tevQLineEdit::countedLength(const QString &t) const {
  return static_cast<int>(germanDecimal() ? t.size() - t.count(QLatin1Char('.')) : t.size());
}

void tevQLineEdit::applyQtMaxLength(int shownLength) {
  // Qt cuts a longer text when its limit is set: it is never below the text.
  int room = maxLen_ > 0 ? (germanDecimal() ? with_points_room(maxLen_) : maxLen_) : 32767;
  room = std::max({room, shownLength, static_cast<int>(text().size())});
  QLineEdit::setMaxLength(room);
}

void tevQLineEdit::setValidChars(const char *chars) {
  validChars_ = chars ? std::optional<std::string>(chars) : std::nullopt;
}

void tevQLineEdit::setInvalidChars(const char *chars) {
  invalidChars_ = chars ? std::optional<std::string>(chars) : std::nullopt;
}

void tevQLineEdit::setDateFormat(const char *format) {
  dateFormat_ = format ? std::optional<std::string>(format) : std::nullopt;
  if (type_ != Date || validChars_ || !format) return;
  std::string set = "0123456789\t,";
  for (const char *p = format; *p && set.size() < 255; ++p) {
    if (*p == '%') {
      if (p[1]) ++p;
      continue;
    }
    if (set.find(*p) == std::string::npos) set += *p;
  }
  validChars_ = set;
}

bool tevQLineEdit::isNumeric() const {
  return type_ == UInt || type_ == Int || type_ == Dec || type_ == SDec || type_ == Amount ||
         type_ == SAmount;
}

bool tevQLineEdit::isCharAllowed(char c) const {
  // A field that turns letters to capitals stores the capital: that is the
  // character its sets are about.
  if (upperCase_ && tev_char_is_letter_de(static_cast<unsigned char>(c)))
    c = static_cast<char>(tev_char_upper_de(static_cast<unsigned char>(c)));
  if (validChars_ && validChars_->find(c) == std::string::npos) return false;
  if (invalidChars_ && invalidChars_->find(c) != std::string::npos) return false;
  return true;
}

std::vector<std::string> tevQLineEdit::dateAlternatives() const {
  std::string format = dateFormat_ ? *dateFormat_ : kDefaultDateFormat;
  std::vector<std::string> alts;
  size_t start = 0;
  for (;;) {
    size_t p = format.find('|', start);
    alts.push_back(format.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  if (alts.size() > 4) {
    // A format of the program's own with too many alternatives.
    tevq_err("%s: tev_split() fails", TEV_LOC);
    TEVQ_ASSERT(0);
  }
  return alts;
}

const char *tevQLineEdit::fmtFieldVal(const char *text, bool *clear) {
  thread_local char buf[kFmtBuffer];
  std::string own;
  if (!text) {
    own = shownLatin1();
    text = own.c_str();
  }
  if (!*text) return nullptr;
  buf[0] = '\0';
  bool dummy = false;
  if (!clear) clear = &dummy;
  *clear = false;
  auto put = [&](const std::string &s) { snprintf(buf, sizeof buf, "%s", s.c_str()); };

  switch (type_) {
    case UInt:
    case Int:
      if (blankIfZero_ && atoi(text) == 0) *clear = true;
      break;
    case Dec:
    case SDec:
      if (blankIfZero_ && tev_dec_is_c(text) && tev_dec_is_zero(text)) *clear = true;
      break;
    case Amount:
    case SAmount: {
      // The record's form with two decimals, digit by digit; a text that is
      // no number is left for validation to report, and a number with more
      // decimals than two stays as it is (it is kept as stored).
      if (!tev_dec_is_c(text)) break;
      bool exact = true;
      const std::string fixed = tev_dec_fixed(text, 2, &exact);
      if (!exact) break;
      if (blankIfZero_ && tev_dec_is_zero(text)) {
        *clear = true;
        break;
      }
      if (fixed != text) put(fixed);
      break;
    }
    case Date:
    case 8: {
      std::string firstPointed;
      bool parsed = false;
      for (const std::string &alt : dateAlternatives()) {
        std::string t = with_points(text, alt);
        if (firstPointed.empty()) firstPointed = t;
        if (alt == "%d.%m.%Y" && (defaultYear_ || defaultMonth_)) {
          int p = 0;
          for (char c : t) p += c == '.';
          bool endsDot = !t.empty() && t.back() == '.';
          char add[32];
          if ((p == 0 || (p == 1 && endsDot)) && defaultMonth_ && defaultYear_) {
            snprintf(add, sizeof add, "%s%02d.%02d", p == 0 ? "." : "", defaultMonth_,
                     defaultYear_);
            t += add;
          } else if ((p < 2 || (p == 2 && endsDot)) && defaultYear_) {
            snprintf(add, sizeof add, "%s%02d", p < 2 && !endsDot ? "." : "", defaultYear_);
            t += add;
          }
        }
        char norm[kFmtBuffer] = "";
        if (t.find("..") == std::string::npos &&
            tev_str2time_ex(t.c_str(), alt.c_str(), norm, sizeof norm, nullptr, 0, nullptr,
                            yearPivot_) == 0) {
          put(norm);
          parsed = true;
          break;
        }
      }
      if (!parsed && firstPointed != text) put(firstPointed);
      break;
    }
    default:
      break;
  }
  if (padMode_ != 0 && maxLen_ > 0) {
    const char *src = buf[0] ? buf : text;
    const char *padded = padMode_ == 1 ? tev_str_pad_left(src, maxLen_, padChar_)
                                       : tev_str_pad_right(src, maxLen_, padChar_);
    if (padded) put(padded);
  }
  return buf[0] ? buf : nullptr;
}

void tevQLineEdit::validateValue(bool *fail) {
  // A field that takes no input (a recalculated month's page, a closed
  // period's value) is not checked: the clerk could not mend it and would
  // be held in the window.
  if (!fail || *fail || !tevqReadOnlyInput::takesInput(this)) return;
  if (printedLen_ > 0 && text().contains(QLatin1Char(' '))) {
    // Checked while the clerk is still in the field (Return, a key of the
    // window): the printed form counts as the number it is.
    QString compact = text();
    compact.remove(QLatin1Char(' '));
    setText(compact);
  }
  // More than the record field holds is said at the field, with its name,
  // not by the writer when the record is saved.
  if (recordLimit_ > 0 && countedLength(QLineEdit::text()) > recordLimit_) {
    *fail = true;
    const std::string q = tevq_field_caption_quoted(this);
    tevq_validate_err(this, "Das Feld %snimmt höchstens %d Zeichen auf, sein Text hat %d.",
                      q.empty() ? "" : (q + " ").c_str(), recordLimit_,
                      countedLength(QLineEdit::text()));
    return;
  }
  if (germanDecimal()) {
    // A stored value the field cannot show as it takes one stays as stored.
    if (storedWhole_) return;
    const std::string shown = tevq_std(QLineEdit::text());
    if (shown.find_first_not_of(" \t") != std::string::npos) {
      if (!validateDecimal(shown)) *fail = true;
      // Zero in a field that shows it as empty is checked as empty below.
      if (*fail || !QLineEdit::text().isEmpty()) return;
    }
  }
  std::string text = shownLatin1();
  if (!text.empty() && !germanDecimal()) {
    bool clear = false;
    const char *f = fmtFieldVal(text.c_str(), &clear);
    if (!f && clear) {
      QLineEdit::clear();
      text.clear();
    } else if (f && tev_str_coll(f, text.c_str()) != 0) {
      text = f;
      setText(tevq_l1(text));
    }
  }
  if (text.empty()) {
    // A field the stored record lacked already is let through (named after
    // the save); one the clerk emptied, or of a new record, is refused.
    if (!allowEmpty_ && tevqMandatoryField::refusesEmpty(this)) {
      // The field named, and left as the clerk left it: nothing is put
      // back behind the clerk's back.
      *fail = true;
      tevq_validate_err(this, "%s", tevq_empty_field_message(this).c_str());
    }
    return;
  }
  if (isNumeric()) {
    if (!validateNumber(text)) *fail = true;
  } else if (type_ == Date || type_ == 8) {
    if (type_ == 8 && text.find_first_not_of("0123456789.") == std::string::npos) return;
    if (!validateDate(text)) *fail = true;
  }
}

int tevQLineEdit::decimalsTaken() const {
  switch (type_) {
    case Amount:
    case SAmount: return 2;
    case Dec:
    case SDec: return maxDecimals_;
    default: return 0;
  }
}

bool tevQLineEdit::readNumber(const std::string &shown, std::string *record,
                              QString *fault) const {
  int at = -1;
  std::string rec;
  const auto typed = [&shown] {
    return QStringLiteral("\u201e%1\u201c").arg(QString::fromLatin1(shown.c_str()).trimmed());
  };
  switch (tev_dec_read_de(shown.c_str(), &rec, &at)) {
    case TEV_DEC_OK:
      break;
    case TEV_DEC_EMPTY:
    case TEV_DEC_NO_DIGITS:
      *fault = QStringLiteral("%1 ist keine Zahl.").arg(typed());
      return false;
    case TEV_DEC_CHAR: {
      const unsigned char u = static_cast<unsigned char>(shown[at]);
      const bool printable = (u >= 32 && u < 127) || u >= 160;
      *fault = QStringLiteral("Numerisches Feld enth\u00e4lt ung\u00fcltiges Zeichen '%1': %2 ist "
                              "keine Zahl.")
                   .arg(QChar(printable ? u : '.'), typed());
      return false;
    }
    case TEV_DEC_SIGN:
      *fault = QStringLiteral("Vorzeichenfehler! Ein Minuszeichen steht vor der Zahl (-12,50), "
                              "nicht in %1.")
                   .arg(typed());
      return false;
    case TEV_DEC_COMMA:
      *fault = QStringLiteral("Kommafehler! %1 hat mehr als ein Komma oder einen Punkt nach dem "
                              "Komma; eine Zahl hat ein Komma, vor ihren Dezimalstellen.")
                   .arg(typed());
      return false;
    case TEV_DEC_GROUP:
      *fault = QStringLiteral("Kommafehler! In %1 steht ein Punkt, wo kein Tausenderpunkt stehen "
                              "kann: ein Punkt trennt nur Gruppen von drei Ziffern vor dem Komma "
                              "(1.250,50), die Dezimalstellen stehen nach einem Komma (12,5).")
                   .arg(typed());
      return false;
    case TEV_DEC_NO_DECIMALS:
      *fault = QStringLiteral("Kommafehler! In %1 fehlen nach dem Komma die Dezimalstellen.")
                   .arg(typed());
      return false;
  }
  if (rec[0] == '-' && type_ != SDec && type_ != SAmount) {
    *fault = QStringLiteral("Vorzeichenfehler! Das Feld nimmt keine negative Zahl auf (%1).")
                 .arg(typed());
    return false;
  }
  const int decimals = tev_dec_decimals(rec.c_str());
  if (decimals > decimalsTaken()) {
    *fault = decimalsTaken() == 0
                 ? QStringLiteral("Feld erlaubt keine Dezimalstellen! (%1)").arg(typed())
                 : QStringLiteral("Feld erlaubt maximal %1Dezimalstellen! (%2 hat %3.)")
                       .arg(decimalsTaken())
                       .arg(typed())
                       .arg(decimals);
    return false;
  }
  // The automatic decimal point: an amount typed without comma is in cents.
  if (autoDec_ && (type_ == Amount || type_ == SAmount) && shown.find(',') == std::string::npos)
    rec = tev_dec_shift(rec.c_str(), 2);
  *record = rec;
  return true;
}

bool tevQLineEdit::formatShown(const std::string &shown, std::string *formatted, bool *clear,
                               QString *fault) {
  std::string record;
  *clear = false;
  if (!readNumber(shown, &record, fault)) return false;
  const char *f = fmtFieldVal(record.c_str(), clear);
  *formatted = f ? f : record;
  return true;
}

bool tevQLineEdit::validateDecimal(const std::string &shown) {
  const std::string q = tevq_field_caption_quoted(this);
  const std::string where = q.empty() ? std::string() : "Feld " + q + ": ";
  std::string formatted;
  bool clear = false;
  QString fault;
  if (!formatShown(shown, &formatted, &clear, &fault)) {
    markNumber();
    const bool form = fault.startsWith(QStringLiteral("Feld erlaubt")) ||
                      fault.contains(QStringLiteral("keine negative"));
    tevq_validate_err(
        this, "%s%s%s", where.c_str(), html_latin1(fault).c_str(),
        form ? ""
             : "<br><br>So wird eine Zahl geschrieben: 1250,50 oder 1.250,50 (Tausenderpunkte "
               "zwischen je drei Ziffern, ein Komma vor den Dezimalstellen).");
    return false;
  }
  if (clear) {
    QLineEdit::clear();
    heldValue_.clear();
    return true;
  }
  if (tevq_l1(tev_dec_de(formatted.c_str())) != QLineEdit::text()) setText(tevq_l1(formatted));
  // A number beyond the bounds is refused and the field keeps the value it
  // took last.
  bool lower = false;
  if (const std::optional<double> *bound = decimalBoundPassed(formatted, &lower)) {
    const int n = maxDecimals_ == 6 ? 2 : maxDecimals_;
    char fmt[64];
    snprintf(fmt, sizeof fmt, "Feldwert darf nicht %%s als %%.%df sein!", n);
    const std::string m = tev_str_decimal_comma(
        tevq_format(1024, fmt, lower ? "kleiner" : "größer", **bound).c_str());
    tevq_validate_err(this, "%s%s", where.c_str(), m.c_str());
    return false;
  }
  heldValue_ = formatted;
  return true;
}

const std::optional<double> *tevQLineEdit::decimalBoundPassed(const std::string &record,
                                                              bool *lower) const {
  // The bounds compared as decimal text: a bound of 999999.99 holds
  // 999999.99 itself, which a double below it would refuse.
  for (const bool low : {true, false}) {
    const std::optional<double> &bound = low ? dMin_ : dMax_;
    if (!bound) continue;
    const std::string b = tevq_format(512, "%.10f", *bound);
    const int c = tev_dec_cmp(record.c_str(), b.c_str());
    if (low ? c >= 0 : c <= 0) continue;
    *lower = low;
    return &bound;
  }
  return nullptr;
}

// A whole number's check (a decimal is read and checked by validateDecimal).
bool tevQLineEdit::validateNumber(const std::string &text) {
  bool integer = type_ == UInt || type_ == Int;
  if (integer && (iMin_ || iMax_)) {
    long v = atol(text.c_str());
    if (iMin_ && v < *iMin_) {
      tevq_validate_err(this, "Feldwert darf nicht kleiner als %ld sein!", *iMin_);
      return false;
    }
    if (iMax_ && v > *iMax_) {
      tevq_validate_err(this, "Feldwert darf nicht größer als %ld sein!", *iMax_);
      return false;
    }
  }
  bool isSigned = type_ == Int || type_ == SDec || type_ == SAmount;
  int allowed = integer ? 0 : (type_ == Dec || type_ == SDec) ? maxDecimals_ : 2;
  bool dot = false;
  int decimals = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (is_digit(c)) {
      if (dot && ++decimals > allowed) {
        if (allowed == 0)
          tevq_validate_err(this, "Feld erlaubt keine Dezimalstellen!");
        else
          tevq_validate_err(this, "Feld erlaubt maximal %dDezimalstellen!", allowed);
        return false;
      }
    } else if (c == '-') {
      if (i != 0 || !isSigned) {
        tevq_validate_err(this, "Vorzeichenfehler!");
        return false;
      }
    } else if (c == '.') {
      if (dot) {
        tevq_validate_err(this, "Kommafehler!");
        return false;
      }
      dot = true;
    } else {
      unsigned char u = static_cast<unsigned char>(c);
      bool printable = (u >= 32 && u < 127) || u >= 160;
      tevq_validate_err(this, "Numerisches Feld enthält ungültiges Zeichen '%c'",
                        printable ? c : '.');
      return false;
    }
  }
  return true;
}

bool tevQLineEdit::validateDate(const std::string &text) {
  char norm[32] = "";
  for (const std::string &alt : dateAlternatives())
    if (text.find("..") == std::string::npos &&
        tev_str2time_ex(text.c_str(), alt.c_str(), norm, sizeof norm, nullptr, 0, nullptr,
                        yearPivot_) == 0) {
      if (text != norm) setText(tevq_l1(norm));
      return true;
    }
  bool form = true;
  const QString why = dateFaultText(text, &form);
  // The field named first: a message box does not show where it came from.
  const std::string where = tevq_field_caption_quoted(this);
  const std::string said = tevq_html_latin1(why.toHtmlEscaped());
  if (!form) {
    // The form was right: the date is one no calendar has.
    tevq_validate_err(this, "%s%s%s", where.empty() ? "" : "Feld ",
                      where.empty() ? "" : (where + ": ").c_str(), said.c_str());
    return false;
  }
  const char *hint =
      dateFormat_ && *dateFormat_ == "%d.%m.%Y"
          ? " Bitte geben Sie das Datum im Format <i>Tag.Monat.Jahr (tt.mm.jjjj)</i> an."
          : "";
  tevq_validate_err(this, "%s%sFalsches Datumsformat.%s<br><br>(Fehler: %s)",
                    where.empty() ? "" : "Feld ", where.empty() ? "" : (where + ": ").c_str(),
                    hint, said.c_str());
  return false;
}

QString tevQLineEdit::dateFaultText(const std::string &text, bool *form) const {
  *form = true;
  if (text.find("..") != std::string::npos) return tevq_date_two_points_text();
  const std::vector<std::string> alts = dateAlternatives();
  tev_time_fault fault = {};
  char msg[256] = "";
  // The first alternative is the field's own form: its fault is told.
  tev_str2time_fault(text.c_str(), alts.front().c_str(), yearPivot_, &fault);
  const QString why = tevq_date_fault_text(fault, form);
  if (!why.isEmpty()) return why;
  tev_str2time_ex(text.c_str(), alts.front().c_str(), nullptr, 0, msg, sizeof msg, nullptr,
                  yearPivot_);
  return QString::fromLatin1(msg);
}

void tevQLineEdit::setIban(bool on) {
  iban_ = on;
  if (on) {
    upperCase_ = true;
    setPrintedForm(kIbanPrinted);
  }
  markIban();
}

void tevQLineEdit::setPrintedForm(int len) {
  printedLen_ = len;
  if (designLen_ > 0) setMaxLength(designLen_);
}

void tevQLineEdit::setFormCheck(FormCheck check, const QString &prefix) {
  formCheck_ = std::move(check);
  formPrefix_ = prefix;
  markForm();
}

void tevQLineEdit::markForm() {
  if (!formCheck_) return;
  std::string t = shownLatin1();
  // A printed form still being typed in groups is judged as the number.
  if (printedLen_ > 0) t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
  showFault(formFault_, t.empty() ? QString() : formCheck_(t), formPrefix_);
}

void tevQLineEdit::markIban() {
  QString fault;
  if (iban_) {
    const QString t = text().trimmed();
    const QByteArray b = tevq_latin1(t).toUpper();
    int pos = 0;
    char want = 0;
    const int verdict = t.isEmpty() || t.contains(QLatin1Char(' '))
                            ? DC2_IBAN_V_OK  // still being typed in groups: judged when left
                            : dc2_iban_verdict(b.constData(), &pos, &want);
    const dc2_iban_country *country =
        b.size() >= 2 ? dc2_iban_country_lookup(b.left(2).constData()) : nullptr;
    switch (verdict) {
      case DC2_IBAN_V_CHARS:
        fault = QStringLiteral("Eine IBAN hat nur Buchstaben und Ziffern, an der %1. Stelle "
                               "steht \u201e%2\u201c.")
                    .arg(pos)
                    .arg(t.mid(pos - 1, 1));
        break;
      case DC2_IBAN_V_START:
        fault = QStringLiteral(
            "Eine IBAN beginnt mit dem L\u00e4nderkennzeichen und zwei Pr\u00fcfziffern "
            "(z.\u00a0B. \"DE89\").");
        break;
      case DC2_IBAN_V_COUNTRY:
        fault = QStringLiteral("\u201e%1\u201c ist kein L\u00e4nderkennzeichen einer IBAN.")
                    .arg(QString::fromLatin1(b.left(2)));
        break;
      case DC2_IBAN_V_LENGTH:
        fault = b.startsWith("DE")
                    ? QStringLiteral("Eine deutsche IBAN hat 22 Stellen, diese hat %1.")
                          .arg(b.size())
                    : QStringLiteral("Eine IBAN mit dem L\u00e4nderkennzeichen \u201e%1\u201c "
                                     "hat %2 Stellen, diese hat %3.")
                          .arg(QString::fromLatin1(b.left(2)))
                          .arg(country ? country->length : 0)
                          .arg(b.size());
        break;
      case DC2_IBAN_V_BBAN:
        fault = QStringLiteral("An der %1. Stelle der IBAN steht \u201e%2\u201c, dort steht "
                               "%3.")
                    .arg(pos)
                    .arg(t.mid(pos - 1, 1))
                    .arg(want == 'n'   ? QStringLiteral("eine Ziffer")
                         : want == 'a' ? QStringLiteral("ein Buchstabe")
                                       : QStringLiteral("ein Buchstabe oder eine Ziffer"));
        if (b.startsWith("DE"))
          fault += QStringLiteral(" Eine deutsche IBAN hat nach \u201eDE\u201c nur Ziffern.");
        break;
      case DC2_IBAN_V_CHECK:
        fault = QStringLiteral(
            "Die Pr\u00fcfziffer der IBAN stimmt nicht: bitte vergleichen Sie die IBAN mit "
            "Ihrer Vorlage.");
        break;
      default:
        break;
    }
  }
  showFault(ibanFault_, fault, QStringLiteral("Ung\u00fcltige IBAN: "));
}

void tevQLineEdit::markDate() {
  if (type_ != Date && type_ != 8) return;
  QString fault;
  const std::string t = shownLatin1();
  // (Type 8 takes a bare number as well, as its validation does.)
  const bool number = type_ == 8 && t.find_first_not_of("0123456789.") == std::string::npos;
  if (!t.empty() && !number) {
    bool ok = false;
    for (const std::string &alt : dateAlternatives())
      if (t.find("..") == std::string::npos &&
          tev_str2time_ex(t.c_str(), alt.c_str(), nullptr, 0, nullptr, 0, nullptr, yearPivot_) ==
              0) {
        ok = true;
        break;
      }
    if (!ok) {
      bool form = true;
      fault = dateFaultText(t, &form);
      const bool dmy = !dateFormat_ || dateFormat_->rfind("%d.%m.%Y", 0) == 0;
      if (form && dmy) fault += QStringLiteral(" (Tag.Monat.Jahr, tt.mm.jjjj)");
    }
  }
  showFault(dateFault_, fault, QStringLiteral("Ung\u00fcltiges Datum: "));
}

void tevQLineEdit::markNumber() {
  if (!germanDecimal()) return;
  QString fault;
  const std::string t = tevq_std(QLineEdit::text());
  std::string record;
  if (!storedWhole_ && t.find_first_not_of(" \t") != std::string::npos)
    readNumber(t, &record, &fault);
  showFault(numberFault_, fault, QStringLiteral("Keine Zahl, die das Feld aufnimmt: "));
}

void tevQLineEdit::showFault(QString &held, const QString &fault, const QString &prefix) {
  if (fault == held) return;
  const bool wasMarked = !held.isEmpty();
  held = fault;
  QPalette pal = palette();
  const QColor bad(255, 200, 200);
  for (auto g : {QPalette::Inactive, QPalette::Disabled})
    pal.setColor(g, QPalette::Base,
                 fault.isEmpty() ? normalBase_ : bad);
  if (!hasFocus()) pal.setColor(QPalette::Active, QPalette::Base, fault.isEmpty() ? normalBase_ : bad);
  setPalette(pal);
  if (!fault.isEmpty()) {
    if (!wasMarked) ownToolTip_ = toolTip();
    QLineEdit::setToolTip(prefix + fault);
  } else if (wasMarked) {
    QLineEdit::setToolTip(ownToolTip_);
  }
}

bool tevQLineEdit::takesChar(char ch, bool hasDot) const {
  if (!isCharAllowed(ch)) return false;
  if (ch == ' ' && printedLen_ > 0) return true;  // the groups of a printed form
  // A decimal takes what the clerk types, as typed: it is read as a
  // number when the field is left, and refused whole when it is none.
  if (germanDecimal()) return true;
  const bool digit = is_digit(ch);
  const bool comma = (ch == '.' || ch == ',') && !hasDot;
  switch (type_) {
    case UInt: return digit;
    case Int: return digit || ch == '-';
    case Dec:
    case Amount: return digit || comma;
    case SDec:
    case SAmount: return digit || ch == '-' || comma;
    case 8: return digit || ch == '.' || ch == ',';
    default: return true;
  }
}

QString tevQLineEdit::takesText() const {
  switch (type_) {
    case UInt: return QStringLiteral("Das Feld nimmt nur Ziffern auf.");
    case Int: return QStringLiteral("Das Feld nimmt nur Ziffern und ein Minuszeichen auf.");
    case Dec:
    case Amount:
      return QStringLiteral("Das Feld nimmt eine Zahl auf, wie 1250,50 oder 1.250,50.");
    case SDec:
    case SAmount:
      return QStringLiteral(
          "Das Feld nimmt eine Zahl auf, wie 1250,50, 1.250,50 oder -12,50.");
    case 8: return QStringLiteral("Das Feld nimmt nur Ziffern und Punkte auf.");
    default: break;
  }
  if (validChars_) {
    QString shown;
    for (char c : *validChars_)
      if (static_cast<unsigned char>(c) >= 32) shown += QChar(static_cast<char16_t>(static_cast<unsigned char>(c)));
    if (validChars_->find_first_not_of("0123456789") == std::string::npos)
      return QStringLiteral("Das Feld nimmt nur Ziffern auf.");
    return QStringLiteral("Das Feld nimmt nur diese Zeichen auf: %1").arg(shown);
  }
  if (invalidChars_) {
    QString shown;
    for (char c : *invalidChars_)
      if (static_cast<unsigned char>(c) >= 32) shown += QChar(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return QStringLiteral("Das Feld nimmt diese Zeichen nicht auf: %1").arg(shown);
  }
  if (echoMode() != QLineEdit::Normal)
    return QStringLiteral("Das Kennwort nimmt nur Zeichen des westeurop\u00e4ischen Zeichensatzes "
                          "(ISO-8859-1) auf: das Eurozeichen und Buchstaben osteurop\u00e4ischer "
                          "Sprachen geh\u00f6ren nicht dazu.");
  return QStringLiteral("Das Feld nimmt nur Zeichen der westeurop\u00e4ischen Schrift auf.");
}

void tevQLineEdit::sayRefused() {
  tevq_beep();
  QToolTip::showText(mapToGlobal(QPoint(0, height())), takesText(), this);
}

bool tevQLineEdit::pasteText(const QString &clipboard) {
  if (!editable_ || isReadOnly()) return false;
  // What a data file cannot hold is taken out (control characters between
  // words are a blank); a character beyond ISO-8859-1 refuses the paste.
  QString clip = tevqLatin1Validator::withoutControls(clipboard);
  if (clip.isEmpty() || !tevqLatin1Validator::fits(clip)) {
    sayRefused();
    return false;
  }
  // A paste the field cannot hold whole is refused whole: an amount with a
  // letter in it is never turned into another number.
  QString rest = text();
  if (hasSelectedText()) rest.remove(selectionStart(), selectedText().size());
  if (isNumeric() || type_ == 8) clip = clip.trimmed();
  bool hasDot = rest.contains(QLatin1Char('.'));
  const QByteArray bytes = tevq_latin1(clip);
  for (char c : bytes) {
    // A decimal is pasted as it stands ("1.250,00") and read when the
    // field is left; a text that cannot be a number is refused whole.
    if (germanDecimal() ? !number_char(c) || !isCharAllowed(c) : !takesChar(c, hasDot)) {
      sayRefused();
      return false;
    }
    hasDot = hasDot || c == '.' || c == ',';
  }
  if (type_ == Date || type_ == 8) clip.replace(QLatin1Char(','), QLatin1Char('.'));
  if (upperCase_) {
    QByteArray up = tevq_latin1(clip);
    for (char &c : up) {
      const int u = static_cast<unsigned char>(c);
      if (tev_char_is_letter_de(u)) c = static_cast<char>(tev_char_upper_de(u));
    }
    clip = QString::fromLatin1(up);
  }
  const int room = std::max(maxLen_ - countedLength(rest), 0);
  const int left = maxLen_ > 0 ? countedLength(clip) - room : 0;
  // A number or a date cut would be another one: refused whole.
  if (left > 0 && type_ != Text) {
    sayPasteTooLong(static_cast<int>(clip.size()), -1);
    return false;
  }
  userEdit_ = true;
  insert(left > 0 ? clip.left(room) : clip);
  userEdit_ = false;
  if (left > 0) sayPasteTooLong(static_cast<int>(clip.size()), left);
  return true;
}

void tevQLineEdit::contextMenuEvent(QContextMenuEvent *event) {
  // The menu's paste takes the way of Ctrl+V: what the field cannot hold is
  // said, never cut or dropped silently.
  QMenu *menu = createStandardContextMenu();
  // The menu's paste is the entry that names the paste key.
  const QString pasteKey =
      QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
  QAction *paste = nullptr;
  for (QAction *a : menu->actions())
    if (!pasteKey.isEmpty() && a->text().endsWith(pasteKey)) paste = a;
  if (paste) {
    paste->setObjectName(QStringLiteral("edit-paste"));
    disconnect(paste, &QAction::triggered, nullptr, nullptr);
    connect(paste, &QAction::triggered, this, [this] {
      QKeyEvent ev(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
      keyPressEvent(&ev);
    });
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
  event->accept();
}

void tevQLineEdit::sayTooLong() {
  tevq_beep();
  // Keys typed into the full field count until its text changes again.
  ++typedLeftOut_;
  const QString text = QStringLiteral("Das Feld nimmt h\u00f6chstens %1 Zeichen auf: %2 getippte "
                                      "Zeichen wurden weggelassen.")
                           .arg(maxLen_)
                           .arg(typedLeftOut_);
  QToolTip::showText(mapToGlobal(QPoint(0, height())), text, this);
}

void tevQLineEdit::sayPasteTooLong(int pasted, int left) {
  tevq_beep();
  const std::string q = tevq_field_caption_quoted(this);
  const std::string field = q.empty() ? std::string("Das Feld") : "Das Feld " + q;
  if (left < 0)
    tevq_stdWarning("%s nimmt höchstens %d Zeichen auf. Der eingefügte Text hat %d und ist nicht "
                    "übernommen: gekürzt wäre er ein anderer Wert.",
                    field.c_str(), maxLen_, pasted);
  else
    tevq_stdWarning("%s nimmt höchstens %d Zeichen auf. Vom eingefügten Text (%d Zeichen) sind "
                    "die ersten %d übernommen, %d Zeichen sind weggelassen.",
                    field.c_str(), maxLen_, pasted, pasted - left, left);
}

void tevQLineEdit::fireValidate(bool *fail) {
  if (!fail || *fail || !tevqReadOnlyInput::takesInput(this)) return;
  emit validate(fail);
}

void tevQLineEdit::setBase(const QColor &color) {
  QPalette pal = palette();
  pal.setColor(QPalette::Active, QPalette::Base, color);
  setPalette(pal);
}

void tevQLineEdit::focusInEvent(QFocusEvent *event) {
  if (focusHighlight_) {
    if (!normalBase_.isValid()) normalBase_ = palette().color(QPalette::Active, QPalette::Base);
    setBase(focusBase_);
  }
  if (!dialog_ || (!dialog_->isFocusOutBusy() && !dialog_->takeValidateFocus())) {
    entryText_ = shownLatin1();
    emit focusIn();
    QLineEdit::focusInEvent(event);
  }
}

void tevQLineEdit::focusOutEvent(QFocusEvent *event) {
  if (focusHighlight_) setBase(normalBase_);
  if (dialog_) {
    if (dialog_->isFocusOutBusy() || dialog_->isValidateError()) return;
    dialog_->setFocusOutBusy(true);
  }
  if (printedLen_ > 0 && text().contains(QLatin1Char(' '))) {
    // The printed form in groups: the number itself has no blanks.
    QString compact = text();
    compact.remove(QLatin1Char(' '));
    setText(compact);
  }
  std::string t = shownLatin1();
  // A decimal is read as German now that the clerk leaves it; one that is
  // no number stays as typed, marked, for the page's check to refuse.
  std::string formatted;
  bool decimalRead = false, decimalClear = false;
  if (germanDecimal() && !storedWhole_) {
    QString fault;
    decimalRead = formatShown(tevq_std(QLineEdit::text()), &formatted, &decimalClear, &fault);
    bool lower = false;
    if (decimalRead && (decimalClear || !decimalBoundPassed(formatted, &lower)))
      heldValue_ = decimalClear ? std::string() : formatted;
  }
  // Marked before the signals: their receivers see whether it is a number.
  markNumber();
  if (!entryText_ || *entryText_ != t) {
    bool clear = decimalClear;
    const char *f = germanDecimal() ? (decimalRead && !clear ? formatted.c_str() : nullptr)
                                    : fmtFieldVal(t.c_str(), &clear);
    std::string shown = t;
    if (!f && clear) {
      QLineEdit::clear();
    } else if (f) {
      shown = f;
      setText(tevq_l1(shown));
    }
    std::string old = entryText_ ? *entryText_ : "";
    emit leaveChanged();
    emit leaveChanged(shown.c_str(), old.c_str());
  } else {
    // The same value written another way ("1.250,00" for 1250,00) is shown
    // as the field shows its values.
    if (decimalRead && !decimalClear && tevq_l1(tev_dec_de(formatted.c_str())) != text())
      setText(tevq_l1(formatted));
    emit leaveUnChanged();
  }
  if (dialog_) dialog_->setFocusOutBusy(false);
  markIban();
  markDate();
  markForm();
  emit focusOut();
  QLineEdit::focusOutEvent(event);
}

void tevQLineEdit::setLabel(const char *text) {
  delete label_;
  label_ = nullptr;
  labelText_.clear();
  if (!text || !*text) return;
  if (strchr(text, '&')) {
    labelText_ = text;
    label_ = new tevQLabel(this, text, parentWidget());
  } else {
    label_ = new tevQLabel(text, parentWidget());
  }
  connect(label_, &QObject::destroyed, this, &tevQLineEdit::labelDeleted);
  tevq_placeLabelAbove(label_, this);
  label_->setVisible(!isHidden());
  if (!editable_ && !labelText_.empty()) setEditable(false);
}

void tevQLineEdit::labelDeleted() { label_ = nullptr; }

void tevQLineEdit::setEditable(bool editable) {
  editable_ = editable;
  setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
  if (label_ && label_->buddy() && !labelText_.empty()) {
    std::string t = labelText_;
    if (!editable) t.erase(std::remove(t.begin(), t.end(), '&'), t.end());
    label_->setText(tevq_l1(t));
  }
  if (!editable && hasFocus()) clearFocus();
  setReadOnly(!editable);
}

void tevQLineEdit::setWhatsThis(const QString &key) {
  if (tevQApplication *app = tevQApplication::instance()) app->setWhatsThis(this, key);
}

void tevQLineEdit::internalError(const char *where) {
  tevq_internalError(where);
}

void tevQLineEdit::setDBrowCol(tevqDBrowTab *table, const char *column, int flags) {
  TEVQ_ASSERT(table);
  tevqDBrowWidget::replaceBinding(binding_, new tevqDBrowWidgetLined(this), table, column, flags,
                                  TEVQ_DBROW_HERE);
}

void tevQLineEdit::setDBrowDisabled(bool on) {
  if (binding_) binding_->setDisabled(on);
}

void tevQLineEdit::setVisible(bool visible) {
  // Put into a page after it was made: the page is known when it is shown.
  if (visible) joinPageCheck();
  QLineEdit::setVisible(visible);
  if (label_) label_->setVisible(visible);
}

void tevQLineEdit::changeEvent(QEvent *event) {
  if (event->type() == QEvent::EnabledChange && label_) label_->setEnabled(isEnabled());
  QLineEdit::changeEvent(event);
}

void tevQLineEdit::moveEvent(QMoveEvent *event) {
  QLineEdit::moveEvent(event);
  if (label_) tevq_moveBuddy(this, label_, event);
}

void tevQLineEdit::keyPressEvent(QKeyEvent *event) {
  const int key = event->key();
  const Qt::KeyboardModifiers mods = event->modifiers();
  const bool ctrl = mods & Qt::ControlModifier;
  const bool plain = !(mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
  const QString etext = event->text();
  const char32_t code = etext.isEmpty() ? 0 : etext.at(0).unicode();
  const bool isReturn = key == Qt::Key_Return || key == Qt::Key_Enter;

  // 1. Paste check.
  if (event->matches(QKeySequence::Paste)) {
    if (QApplication::clipboard()->text().isEmpty()) {
      event->ignore();
      return;
    }
    if (binding_ && binding_->autoLocks()) {
      bool refused = false;
      if (binding_->cacheLock(&refused) || refused) {
        event->ignore();
        return;
      }
    }
    if (pasteText(QApplication::clipboard()->text()) && binding_ && binding_->autoLocks() &&
        binding_->isImmediate()) {
      bool fail = false;
      binding_->syncDisplay2Tab(&fail);
      if (fail) tevqDBrowWidget::widgetFailed("syncDisplay2Tab()", TEVQ_DBROW_HERE);
    }
    event->accept();
    return;
  }

  // 2. The owning dialog's Return handling and navigation.
  if (dialog_) {
    if (!returnToDialog_ && isReturn && plain) {
      emit returnPressed();
      bool fail = false;
      emit returnPressedValidate(&fail);
      if (fail) {
        event->ignore();
        return;
      }
    }
    if (dialog_->kbdNavigate(event, this)) {
      // The focus moved: the key is used up (it must not press a default button too).
      event->accept();
      return;
    }
  }

  // 3. Return and Enter.
  if (isReturn) {
    if (!dialog_ && !returnToDialog_)
      QLineEdit::keyPressEvent(event);
    else
      event->ignore();
    return;
  }

  // 4. Row lock before a change.
  bool writeBack = false;
  if (binding_ && binding_->autoLocks()) {
    bool changeKey = (key == Qt::Key_F5 && plain) || key == Qt::Key_Delete ||
                     key == Qt::Key_Backspace ||
                     (ctrl && (key == Qt::Key_D || key == Qt::Key_H || key == Qt::Key_X)) ||
                     code >= 32;
    if (changeKey) {
      bool refused = false;
      if (binding_->cacheLock(&refused)) {
        tevqDBrowWidget::widgetFailed("tevqDBrowTabWidget::cacheLock()", TEVQ_DBROW_HERE);
        return;
      }
      if (refused) {
        event->ignore();
        return;
      }
      writeBack = binding_->isImmediate();
    }
  }

  // 5. F5 clears the field.
  if (key == Qt::Key_F5 && plain) {
    QLineEdit::clear();
    event->ignore();
    return;
  }

  // 6. Character filter.
  const bool printable = code >= 32 && key != Qt::Key_Delete && !ctrl;
  const char ch = code < 256 ? static_cast<char>(code) : '\0';
  if (printable) {
    // Beyond ISO-8859-1 only the euro sign, which is typed as "EUR"; not in
    // a password, where the clerk would not see that it became three letters.
    const bool euro = etext == QString(QChar(0x20AC)) && echoMode() == QLineEdit::Normal;
    QString rest = text();
    if (hasSelectedText()) rest.remove(selectionStart(), selectedText().size());
    const bool allowed = code < 256 ? tevqLatin1Validator::fits(etext) &&
                                          takesChar(ch, rest.contains(QLatin1Char('.')) ||
                                                            (germanDecimal() &&
                                                             rest.contains(QLatin1Char(','))))
                                    : euro && !validChars_ && !isNumeric() && type_ != 8;
    if (!allowed) {
      sayRefused();
      event->ignore();
      return;
    }
  }

  // 7. Does this key fill the field? A key beyond a full field says so. (A
  // thousands point of a decimal is no character of its value.)
  const int n = countedLength(text()) - countedLength(selectedText());
  const bool counts = printable && !(germanDecimal() && ch == '.');
  if (counts && maxLen_ > 0 && n >= maxLen_) {
    sayTooLong();
    event->ignore();
    return;
  }
  const bool fills = dialog_ && maxLen_ > 0 && n == maxLen_ - 1 && counts;

  // 8. Insertion: the clerk's own change of the text.
  userEdit_ = true;
  if (printable && upperCase_ && code < 256 && tev_char_is_letter_de(static_cast<int>(code)) &&
      tev_char_upper_de(static_cast<int>(code)) != static_cast<int>(code)) {
    // The umlauts too: "ü" gives "Ü" (ß has no capital of its own and stays).
    QString up(QChar(static_cast<char16_t>(tev_char_upper_de(static_cast<int>(code)))));
    QKeyEvent ev = key_event(event, key, up, mods | Qt::ShiftModifier);
    QLineEdit::keyPressEvent(&ev);
  } else if (printable && ch == '.' && germanDecimal() && (mods & Qt::KeypadModifier)) {
    // The decimal key of the number pad is the decimal comma, whatever the
    // keyboard's layout prints on it.
    QKeyEvent ev = key_event(event, Qt::Key_Comma, QStringLiteral(","), mods);
    QLineEdit::keyPressEvent(&ev);
  } else if (printable && ch == ',' && (type_ == Date || type_ == 8)) {
    QKeyEvent ev = key_event(event, Qt::Key_Period, QStringLiteral("."), mods);
    QLineEdit::keyPressEvent(&ev);
  } else if (etext.startsWith(QChar(0x20AC))) {
    if (maxLen_ > 0 && n >= maxLen_ - 2) {
      userEdit_ = false;
      event->ignore();
      return;
    }
    for (auto [k, s] : {std::pair{Qt::Key_E, "E"}, {Qt::Key_U, "U"}, {Qt::Key_R, "R"}}) {
      QKeyEvent ev = key_event(event, k, QString::fromLatin1(s), mods);
      QLineEdit::keyPressEvent(&ev);
    }
  } else {
    QLineEdit::keyPressEvent(event);
  }
  userEdit_ = false;

  // 9. Write back, report a full field.
  if (writeBack) {
    bool fail = false;
    binding_->syncDisplay2Tab(&fail);
    if (fail) {
      tevqDBrowWidget::widgetFailed("syncDisplay2Tab()", TEVQ_DBROW_HERE);
      return;
    }
  }
  if (fills) {
    emit fieldFull();
    if (autoSkip_ && dialog_) dialog_->kbdNavNext(this);
  }
}
