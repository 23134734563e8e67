#pragma once
// Base of every notes list: the stand-alone window of a period's notes and the
// notes pages of the company and employee windows. A list of notes with a
// read-only text field below it, two filter boxes (completed notes, notes of
// the running period only) and the buttons "Neu", "Ändern", "Löschen", which
// work through the note editor. Where the notes come from, and how a note is
// added to or removed from its record, the subclasses say.

#include <QString>

#include "tevqKesaDialog.h"

class QTreeWidgetItem;
class tevQMultiLineEdit;
class tevqKesaCheckBox;
class tevqKesaListView;
class tevqKesaPushButton;
struct ke_xml_note;
struct xml2_list;

class tevqKesaNote : public tevqKesaDialog {
  Q_OBJECT

 public:
  // embedded: a page of another window (not modal, with the "Neu" button);
  // else the stand-alone window (modal, 500 x 550). withNew gives the
  // stand-alone window the "Neu" button too.
  tevqKesaNote(tevqKesaIf *kesa, QWidget *parent, bool embedded, bool withNew = false);

  // Refills the list with the notes of the list (may be null) that the
  // filter lets through.
  void sync(xml2_list *notes);
  // A row for the note under parent (null: top level); the note is not owned.
  QTreeWidgetItem *addListViewNote(ke_xml_note *note, QTreeWidgetItem *parent = nullptr);
  // The three column texts of a note: period, first line, "Ja" when completed.
  static void fmtNote(const ke_xml_note *note, QString *period, QString *text, QString *done);
  // True when the filter boxes hide the note.
  bool matchesFilter(const ke_xml_note *note) const;
  // Shows the current row's note in the text field and enables the buttons.
  void showCurrentNote();
  // The note of a row (null for a group row or none).
  static ke_xml_note *noteOf(QTreeWidgetItem *item);

  tevqKesaListView *list() const { return lv_; }
  tevqKesaCheckBox *completedBox() const { return cbComplete_; }
  tevqKesaCheckBox *currentBox() const { return cbCurrent_; }
  tevqKesaPushButton *newButton() const { return pbNew_; }
  tevqKesaPushButton *changeButton() const { return pbChange_; }
  tevqKesaPushButton *deleteButton() const { return pbDel_; }
  tevQMultiLineEdit *textField() const { return text_; }

 public slots:
  virtual void init() {}
  virtual void newNote();
  virtual void editNote();
  virtual void rmNote();
  virtual void lvCurrentChanged(QTreeWidgetItem *item);
  virtual void invokeEdit(QTreeWidgetItem *item);
  virtual void cbClicked();
  // The configuration changed: the filter boxes are set from it again.
  virtual void configChanged();

 protected:
  // Writes the notes of the current period; 0, or 1 with a line pushed.
  virtual int save();
  // Stores a copy of an accepted new note (the caller frees its own).
  virtual void addNote(ke_xml_note *note) = 0;
  // Removes the note from its record (frees it).
  virtual void delNote(ke_xml_note *note) = 0;
  virtual void reload() = 0;
  // The configuration's filter presets.
  void presetFilter();

  bool embedded_;

 private:
  tevqKesaCheckBox *cbComplete_;       // child
  tevqKesaCheckBox *cbCurrent_;        // child
  tevqKesaPushButton *pbNew_ = nullptr;  // child, when there is one
  tevqKesaPushButton *pbDel_;          // child
  tevqKesaPushButton *pbChange_;       // child
  tevQMultiLineEdit *text_;            // child
  tevqKesaListView *lv_;               // child
};

// Line breaks of note texts: "\n" in the window, "&tev_nl;" in the record.
QString tevqKesaNoteDisplayText(const char *stored);
