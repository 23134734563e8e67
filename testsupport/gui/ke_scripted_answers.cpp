/*
 * Feeds dialogs and save-file choosers from two queues that the test fills beforehand. The
 * constructor routes dialog execution into handle, which records the dialog's texts and then lets
 * the oldest queued answer decide the result. File names wait in a queue of their own, so their
 * order relative to the dialog answers does not matter. With its queue empty, a dialog ends with 0
 * and a chooser gets an empty name.
 */
#include "ke_scripted_answers.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextEdit>

#include <gtest/gtest.h>

#include "tevq_execDialog.h"

namespace {
QString plain(QString t) { return t.remove(QLatin1Char('&')); }
}  // namespace

bool ke_press_button(QDialog *dialog, const QString &text) {
  for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>()) {
    if (plain(b->text()) == plain(text) && b->isEnabled()) {
      b->click();
      return true;
    }
  }
  return false;
}

KeScriptedAnswers::KeScriptedAnswers() {
  // Both hooks capture this, so the object must stay alive while code under test can open dialogs.
  tevq_setExecHook([this](QDialog *d) { return handle(d); });
  tevq_setSaveFileNameHook([this](const QString &, const QString &, const QString &) {
    if (names_.empty()) return QString();
    QString n = names_.front();
    names_.pop_front();
    return n;
  });
}

KeScriptedAnswers::~KeScriptedAnswers() {
  tevq_setExecHook(nullptr);
  tevq_setSaveFileNameHook(nullptr);
}

KeScriptedAnswers &KeScriptedAnswers::answer(int result) {
  queue_.push_back([result](QDialog *d) {
    d->done(result);
    return result;
  });
  return *this;
}

KeScriptedAnswers &KeScriptedAnswers::press(const QString &buttonText) {
  queue_.push_back([buttonText](QDialog *d) {
    // Cleared first, so that a button which does not end the dialog gives 0 and not an earlier
    // result.
    d->setResult(0);
    EXPECT_TRUE(ke_press_button(d, buttonText)) << "no button " << buttonText.toStdString();
    return d->result();
  });
  return *this;
}

KeScriptedAnswers &KeScriptedAnswers::run(std::function<int(QDialog *)> fn) {
  queue_.push_back(std::move(fn));
  return *this;
}

KeScriptedAnswers &KeScriptedAnswers::printToPdf(const std::string &path) {
  return run([path](QDialog *d) {
    auto *pd = qobject_cast<QPrintDialog *>(d);
    EXPECT_NE(pd, nullptr);
    // EXPECT_NE records the failure but does not leave the function, so null must be caught here
    // before the printer is used.
    if (!pd) return int(QDialog::Rejected);
    pd->printer()->setOutputFormat(QPrinter::PdfFormat);
    pd->printer()->setOutputFileName(QString::fromStdString(path));
    return int(QDialog::Accepted);
  });
}

KeScriptedAnswers &KeScriptedAnswers::saveFileName(const QString &name) {
  names_.push_back(name);
  return *this;
}

int KeScriptedAnswers::handle(QDialog *dialog) {
  Shown s;
  s.className = QString::fromLatin1(dialog->metaObject()->className());
  s.title = dialog->windowTitle();
  QStringList parts;
  for (QLabel *l : dialog->findChildren<QLabel *>())
    if (!l->text().isEmpty()) parts << l->text();
  for (QTextEdit *t : dialog->findChildren<QTextEdit *>()) parts << t->toPlainText();
  for (QPlainTextEdit *t : dialog->findChildren<QPlainTextEdit *>()) parts << t->toPlainText();
  s.text = parts.join(QLatin1Char('\n'));
  for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
    if (b->isEnabled()) s.buttons << plain(b->text());
  // Recorded before the answer runs, because the answer may change or close the dialog.
  shown_.push_back(s);
  if (queue_.empty()) {
    // Unscripted: the dialog is closed without a button.
    dialog->done(0);
    return 0;
  }
  // Taken off the queue before it is called: a second dialog opened by this answer's click then
  // gets the next answer, not the same one again.
  auto fn = std::move(queue_.front());
  queue_.pop_front();
  return fn(dialog);
}
