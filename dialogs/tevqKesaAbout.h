#pragma once
// The info box of the main program: logo, the maker's web address and a table
// of the facts support staff ask for (version and build, user, installation,
// operating system, locale, releases of the reference tables, directories,
// payroll constants, and the process that holds the current company's lock).

#include <QPixmap>
#include <QString>

#include "tevqKesaDialog.h"

class tevQPushButton;
class tevQTextBrowser;

class tevqKesaAbout : public tevqKesaDialog {
  Q_OBJECT

 public:
  explicit tevqKesaAbout(tevqKesaIf *kesa, QWidget *parent = nullptr);

  // The facts table as rich text.
  const QString &facts() const { return facts_; }
  tevQTextBrowser *factsView() const { return view_; }
  tevQPushButton *closeButton() const { return close_; }

  // One row of the table: the caption (markup of ours) and the value (any
  // text, shown as it is).
  static QString row(const char *caption, const QString &value);

 protected:
  void paintEvent(QPaintEvent *event) override;
  // Return and Enter close the box like its default button.
  void keyPressEvent(QKeyEvent *event) override;

 private:
  QString buildFacts() const;
  // The process that holds the current company's lock, 0 when none other.
  long lockHolder() const;

  QPixmap logo_;
  QString facts_;
  tevQTextBrowser *view_;   // child
  tevQPushButton *close_;   // child
};
