/*
 * Moves two texts between their record form and two multi-line fields. Loading and storing are
 * mirror images, each walking a small table that pairs a field with its text, so both texts get
 * the same treatment. A fail flag that is already set stops either one before it touches anything,
 * which lets callers chain several steps on one flag. A derived page that needs one text hides the
 * other field, but both fields exist and take part in loading and storing.
 */
#include "tevqKesaText.h"

#include <QCoreApplication>
#include <QTextOption>
#include <QTimer>

#include "tevQApplication.h"
#include "tevQLabel.h"
#include "tev_mem.h"
#include "tev_str.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaTextEdit.h"
#include "tevqHeading.h"

namespace {

constexpr const char *kKesaTextNl = "&tev_nl;";
constexpr int kKesaTextWrapColumn = 60;

tevqKesaTextEdit *kesaTextField(QWidget *page, const char *help, const char *label, int x, int y) {
  auto *f = new tevqKesaTextEdit(page);
  f->setObjectName(QString::fromLatin1(help));
  f->setHelp(help);
  f->setAcceptRichText(false);
  // Lines wrap at a fixed column, even inside a word. These breaks are display only: toPlainText
  // leaves them out, so just the breaks in the text itself reach the record.
  f->setLineWrapMode(QTextEdit::FixedColumnWidth);
  f->setLineWrapColumnOrWidth(kKesaTextWrapColumn);
  f->setWordWrapMode(QTextOption::WrapAnywhere);
  if (auto *app = qobject_cast<tevQApplication *>(QCoreApplication::instance()))
    f->setFont(app->editFont());
  f->setGeometry(x, y, 500, 110);
  f->setLabel(label);
  return f;
}

}  // namespace

tevqKesaText::tevqKesaText(QWidget *parent, tevqKesaIf *kesa, int navSt, int navU)
    : tevqKesaDialog(parent, kesa, nullptr, false) {
  heading_ = new tevQLabel("Text zum Andruck auf der Lohnabrechnung aller Mitarbeiter:", this);
  heading_->setGeometry(10, 10, 500, 20);
  // The texts' heading, bold as every heading of the program.
  tevqMakeHeading(heading_);
  mleSt_ = kesaTextField(this, ":mle_st", "monatlicher Andruck:", 10, 60);
  mleU_ = kesaTextField(this, ":mle_u",
                        "einmaliger Andruck (ggf. zusätzlich zum monatl. Andruck):", 10, 210);
  if (navSt > 0) mleSt_->setNav(new tevqKesaDialogNav(navSt, this), 0);
  if (navU > 0) mleU_->setNav(new tevqKesaDialogNav(navU, this), 0);
  // Delayed to the event loop so that the hints are synchronised after a derived constructor has
  // finished.
  QTimer::singleShot(0, this, &tevqKesaText::init);
}

void tevqKesaText::init() { syncNavHints(); }

void tevqKesaText::showOnlyU() {
  mleSt_->hide();
  // The one-time field takes over the monthly field's place, and its label has to be moved
  // separately to follow it.
  mleU_->move(mleSt_->pos());
  if (mleU_->label()) mleU_->label()->move(mleSt_->label()->pos());
  mleU_->show();
}

void tevqKesaText::showOnlySt() {
  mleU_->hide();
  mleSt_->show();
}

char *tevqKesaText::recordToField(const char *text) {
  return text ? tev_strrep(text, kKesaTextNl, "\n") : nullptr;
}

char *tevqKesaText::fieldToRecord(const char *text) {
  // Null and empty both become null, the absent text; "a", a line break and "b" become
  // "a&tev_nl;b".
  if (!text || !*text) return nullptr;
  return tev_strrep(text, "\n", kKesaTextNl);
}

void tevqKesaText::setTexts(const char *textSt, const char *textU, bool *fail) {
  if (fail && *fail) return;
  const struct {
    tevqKesaTextEdit *field;
    const char *text;
  } pairs[] = {{mleSt_, textSt}, {mleU_, textU}};
  for (const auto &p : pairs) {
    char *shown = recordToField(p.text);
    p.field->setPlainText(shown ? QString::fromLatin1(shown) : QString());
    tev_free(shown);
  }
}

void tevqKesaText::getTexts(char **textSt, char **textU, bool *fail) {
  if (fail && *fail) return;
  const struct {
    tevqKesaTextEdit *field;
    char **target;
  } pairs[] = {{mleSt_, textSt}, {mleU_, textU}};
  for (const auto &p : pairs) {
    if (!p.target) continue;
    // The old value is released before the new one is stored, so the target must hold a text that
    // tev_free may release, not a literal or an uninitialised pointer.
    tev_free(*p.target);
    const QByteArray bytes = p.field->toPlainText().toLatin1();
    *p.target = fieldToRecord(bytes.constData());
  }
}

void tevqKesaText::onValidate(bool &fail) {
  // A failure reported earlier is kept; without this return a successful check here would
  // overwrite it.
  if (fail) return;
  fail = validateFails();
}
