#pragma once
// Base of the change-log pages: the change protocol of one data file of the
// current period against the same file of the previous period, as rich text
// in a read-only browser, with a button that prints it. Subclasses decide
// which files are compared (sync, which ends in showDiff) and the heading of
// the printout (title).

#include <QString>

#include "tevqKesaDialog.h"

class tevQLabel;
class tevQPushButton;
class tevQTextBrowser;
struct tev_xml2_diff_prot;

class tevqKesaMod : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaMod(tevqKesaIf *kesa, QWidget *parent);
  ~tevqKesaMod() override;

  // Determines the two files and calls showDiff; 0 on success.
  virtual int sync() = 0;
  // Heading of the printout (Latin-1), null for the default heading.
  virtual const char *title() { return nullptr; }

  // Shows the protocol of previousFile (null: no previous period) against
  // currentFile; an imported period shows the import notice instead. 0, or 1
  // with "cmpFile() fails" pushed on the application's error stack.
  int showDiff(const QString &previousFile, const QString &currentFile);
  // The comparison flags of the change-log pages.
  static int diffFlags() { return 31; }
  void clear();

  const struct tev_xml2_diff_prot *protocol() const { return protocol_; }
  tevQTextBrowser *browser() const { return browser_; }
  tevQPushButton *printButton() const { return printButton_; }

 protected:
  // Shows a protocol that the subclass made (taken over; null allowed)
  // with its rich text, in place of showDiff.
  void showProtocol(struct tev_xml2_diff_prot *protocol, const QString &text);

 protected slots:
  void print();
  void tbTextChanged();

 private:
  struct tev_xml2_diff_prot *protocol_ = nullptr;  // owned
  tevQTextBrowser *browser_;                       // child
  tevQLabel *label_;                               // child
  tevQPushButton *printButton_;                    // child
};
