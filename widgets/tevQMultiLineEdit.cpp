/*
 * Keeps the clerk's input within ISO-8859-1 by checking keys, pasted or dropped text and
 * input-method commits before they reach the document. Text set by the program takes another path:
 * it is cut into lines that go through appendLine, which counts them in lines_. Each filling
 * method therefore clears the document and the counter together. The optional label is a sibling
 * of the field, so its position, visibility and enabled state are carried over by hand.
 */
#include "tevQMultiLineEdit.h"

#include <QEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

#include <cstring>

#include "tevQApplication.h"
#include "tevQLabel.h"
#include "tev_mem.h"
#include "tev_text.h"
#include "tevqLatin1Validator.h"
#include "tevq_text.h"
#include "tevq_widgets.h"

tevQMultiLineEdit::tevQMultiLineEdit(QWidget *parent, const char *name)
    : QPlainTextEdit(parent) {
  if (name) setObjectName(tevq_l1(name));
  if (tevQApplication *app = tevQApplication::instance()) setFont(app->editFont());
}

void tevQMultiLineEdit::setLabel(const char *text) {
  // Deleting the old label also runs labelDeleted through its destroyed signal.
  delete label_;
  label_ = nullptr;
  if (!text || !*text) return;
  label_ = strchr(text, '&') ? new tevQLabel(this, text, parentWidget())
                             : new tevQLabel(text, parentWidget());
  // The parent widget owns the label and may delete it before the field; the slot then clears the
  // pointer, so later move, show or enable events don't touch a dead label.
  connect(label_, &QObject::destroyed, this, &tevQMultiLineEdit::labelDeleted);
  tevq_placeLabelAbove(label_, this);
  // isHidden() rather than isVisible(): in a window not yet shown the field is neither hidden nor
  // visible, and the label must still appear with it.
  label_->setVisible(!isHidden());
}

void tevQMultiLineEdit::labelDeleted() { label_ = nullptr; }

void tevQMultiLineEdit::setDefaultFont() {
  if (tevQApplication *app = tevQApplication::instance()) setFont(app->defaultFont());
}

void tevQMultiLineEdit::appendLine(const QString &line) {
  // The first line replaces the whole document; later ones are appended as new paragraphs.
  if (lines_ == 0)
    setPlainText(line);
  else
    appendPlainText(line);
  ++lines_;
}

void tevQMultiLineEdit::setVal(const char *text) {
  clear();
  lines_ = 0;
  if (!text) return;
  // Every line is shown whole, however long: a text that is only shown and
  // read back with val() comes back as it was.
  const char *p = text;
  // "a\r\nb\n" gives the lines "a" and "b": after the last newline p stands on the terminator and
  // the loop ends without an empty line.
  while (*p) {
    const char *nl = strchr(p, '\n');
    size_t len = nl ? static_cast<size_t>(nl - p) : strlen(p);
    std::string line(p, len);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    appendLine(tevq_l1(line));
    if (!nl) break;
    p = nl + 1;
  }
}

void tevQMultiLineEdit::setValWrapped(const char *text) {
  // Painting stays off while the lines go in one by one; every path must reach the call below that
  // turns it on again.
  setUpdatesEnabled(false);
  clear();
  lines_ = 0;
  if (text && *text) {
    // The width of an "X" stands for one column: a field 400 pixels wide with an 8-pixel "X" wraps
    // at 50. With a proportional font this is an estimate.
    int x = QFontMetrics(font()).horizontalAdvance(QLatin1Char('X'));
    int cols = x > 0 ? width() / x : 0;
    // A field narrower than one character, or a font without a usable width, falls back to 30
    // columns.
    if (cols < 1) cols = 30;
    if (char **lines = tev_str_wrap(text, cols, cols, 0)) {
      for (char **l = lines; *l; ++l) appendLine(tevq_l1(*l));
      tev_strv_free2(lines);
    }
  }
  setUpdatesEnabled(true);
  update();
}

void tevQMultiLineEdit::setLines(const char *const *lines) {
  clear();
  lines_ = 0;
  for (const char *const *l = lines; l && *l; ++l) appendLine(tevq_l1(*l));
}

int tevQMultiLineEdit::numLines() const {
  // A Qt document has at least one block even when empty, so blockCount() alone can't report 0.
  // After setVal("\n") the text is empty but lines_ is 1, and the result is 1.
  return toPlainText().isEmpty() && lines_ == 0 ? 0 : document()->blockCount();
}

// A number outside the document finds an invalid block, whose text is empty.
QString tevQMultiLineEdit::textLine(int n) const { return document()->findBlockByNumber(n).text(); }

char *tevQMultiLineEdit::val() const {
  QByteArray b = tevq_latin1(toPlainText());
  return tev_strdup(b.constData());
}

void tevQMultiLineEdit::keyPressEvent(QKeyEvent *event) {
  // Keys without text, such as the arrows, skip the check. A refused key is accepted all the same,
  // so that it doesn't travel on to the parent widget.
  if (!event->text().isEmpty() && !tevqLatin1Validator::fits(event->text())) {
    tevq_beep();
    event->accept();
    return;
  }
  // A tab typed into the text is a blank there: a data file holds no tab.
  if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier && !tabChangesFocus() &&
      !isReadOnly()) {
    // insertPlainText changes a read-only field too, hence the isReadOnly() test above.
    insertPlainText(QStringLiteral(" "));
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void tevQMultiLineEdit::insertFromMimeData(const QMimeData *source) {
  // One character that doesn't fit refuses the whole text; nothing is inserted in part.
  if (source && source->hasText() && !tevqLatin1Validator::fits(source->text())) {
    tevq_beep();
    return;
  }
  if (source && source->hasText()) {
    // Of the control characters only the line breaks go into a data file.
    insertPlainText(tevqLatin1Validator::withoutControls(source->text(), true));
    ensureCursorVisible();
    return;
  }
  QPlainTextEdit::insertFromMimeData(source);
}

void tevQMultiLineEdit::inputMethodEvent(QInputMethodEvent *event) {
  if (!tevqLatin1Validator::fits(event->commitString())) {
    tevq_beep();
    // The composition ends without adding anything.
    QInputMethodEvent none;
    QPlainTextEdit::inputMethodEvent(&none);
    event->accept();
    return;
  }
  QPlainTextEdit::inputMethodEvent(event);
}

void tevQMultiLineEdit::sendKey(int key) {
  // The event carries no text, so the character check lets it through. Editing and cursor keys
  // work this way, but a letter key would insert nothing.
  QKeyEvent ev(QEvent::KeyPress, key, Qt::NoModifier);
  keyPressEvent(&ev);
}

void tevQMultiLineEdit::setWhatsThis(const QString &key) {
  if (tevQApplication *app = tevQApplication::instance()) app->setWhatsThis(this, key);
}

void tevQMultiLineEdit::setVisible(bool visible) {
  // show() and hide() end in this virtual method as well, so the label follows them too.
  QPlainTextEdit::setVisible(visible);
  if (label_) label_->setVisible(visible);
}

void tevQMultiLineEdit::moveEvent(QMoveEvent *event) {
  QPlainTextEdit::moveEvent(event);
  if (label_) tevq_moveBuddy(this, label_, event);
}

void tevQMultiLineEdit::changeEvent(QEvent *event) {
  if (event->type() == QEvent::EnabledChange && label_) label_->setEnabled(isEnabled());
  QPlainTextEdit::changeEvent(event);
}
