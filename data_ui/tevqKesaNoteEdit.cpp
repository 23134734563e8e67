/*
 * Lets the clerk type or change one note and builds a new record from the fields. The constructor
 * fills the fields from a given note, complete() accepts the dialog only when the validation
 * passes, and on_validate adds the rule that the text must not be blank. The caller then reads the
 * result with getNote() before it deletes the dialog. Line breaks are converted in both
 * directions, from the stored marker to "\n" and back.
 */
#include "tevqKesaNoteEdit.h"

#include <QTextOption>

#include <string>

#include "ke_xml_note.h"
#include "tev_mem.h"
#include "tev_str.h"
#include "tevQCheckBox.h"
#include "tevQFrame.h"
#include "tevQLineEdit.h"
#include "tevQMultiLineEdit.h"
#include "tevqDesignLayout.h"
#include "tevQPushButton.h"
#include "tevq_err.h"
#include "tevq_validate_err.h"
#include "tevqKbdNavigateSeq.h"
#include "tevqKesaNote.h"
#include "tev_estack.h"

tevqKesaNoteEdit::tevqKesaNoteEdit(QWidget *parent, const ke_xml_note *note)
    : tevQDialog(parent, nullptr, true) {
  tevqKbdNavigateSeq *seq = newKbdNavigateSeq("KE_NOTE_EDIT");
  // A missing sequence is reported but does not stop the dialog, which is why seq is tested before
  // each use.
  if (!seq) {
    tevq_err("%s: newKbdNavigateSeq() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  setFixedSize(400, 240);
  setCaption(note ? QStringLiteral("t.e.v. KesaOnline - Notiz ändern")
                  : QStringLiteral("t.e.v. KesaOnline - Neue Notiz"));

  period_ = new tevQLineEdit(this, nullptr, tevQLineEdit::Date);
  period_->setDateFormat("%m.%Y");
  period_->setMaxLength(7);
  period_->setGeometry(10, 20, 70, 20);
  // A period always has the form "MM.JJJJ": the field has its room.
  tevqDesignLayout::setRoomFor(period_, QStringLiteral("00.0000"));
  period_->setLabel("Abrechnung (MM.JJJJ):");
  if (seq) seq->add(period_, 1);

  // For a new note complete_ stays null, so later code has to test it before use.
  if (note) {
    complete_ = new tevQCheckBox("Erledigt", this);
    complete_->setGeometry(160, 20, 100, 25);
  }

  text_ = new tevQMultiLineEdit(this);
  text_->setGeometry(10, 70, 380, 110);
  text_->setLabel("Text:");
  text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  text_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  if (seq) seq->add(text_, 2);

  auto *line = new tevQFrame(this, nullptr);
  line->setGeometry(2, 190, 496, 4);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);

  cancel_ = new tevQPushButton("&Abbrechen", this);
  cancel_->setGeometry(240, 205, 70, 25);
  cancel_->setAccel(Qt::Key_F12);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  ok_ = new tevQPushButton("&Übernehmen", this);
  ok_->setGeometry(320, 205, 70, 25);
  ok_->setAccel(Qt::Key_F4);
  connect(ok_, &QPushButton::clicked, this, &tevqKesaNoteEdit::complete);

  period_->setFocus();
  connect(this, &tevQDialog::validate, this, &tevqKesaNoteEdit::on_validate);

  if (note) {
    std::string p;
    if (note->mo) p = std::string(note->mo) + ".";
    if (note->year) p += note->year;
    period_->setVal(p.c_str());
    complete_->setChecked(note->fl_complete != nullptr);
    text_->setVal(tevqKesaNoteDisplayText(note->text).toLatin1().constData());
  }
}

void tevqKesaNoteEdit::on_validate(bool *fail) {
  // A failure found earlier stands; no second message is added to it.
  if (*fail) return;
  // A text made up only of blanks and line breaks counts as empty.
  const QString t = text_->toPlainText().remove(QLatin1Char('\n')).trimmed();
  if (t.isEmpty()) {
    tevq_validate_err(text_, "Texteingabe erforderlich!");
    *fail = true;
  }
}

void tevqKesaNoteEdit::complete() {
  if (validateFails()) return;
  accept();
}

ke_xml_note *tevqKesaNoteEdit::getNote() const {
  auto *note = static_cast<ke_xml_note *>(ke_xml_note_new(nullptr, nullptr));
  const std::string p = period_->valLatin1();
  // "03.2024" is split into "03" and "2024". Without a dot, as in an empty field, month and year
  // both stay null.
  if (const size_t dot = p.find('.'); !p.empty() && dot != std::string::npos) {
    note->mo = tev_strdup(p.substr(0, dot).c_str());
    note->year = tev_strdup(p.substr(dot + 1).c_str());
  }
  // The flag is either "1" or absent; an unticked box writes no "0".
  if (complete_ && complete_->isChecked()) note->fl_complete = tev_strdup("1");
  char *text = text_->val();
  note->text = tev_strrep(text ? text : "", "\n", "&tev_nl;");
  tev_free(text);
  return note;
}
