// Mandatory fields and the record a window shows: an empty one is refused
// only where the clerk could fill it and the stored record held a value (or
// nothing was read, as for a new record); one the stored record lacked
// already is let through, and named after the save that stores the clerk's
// other changes.

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>
#include <string>

#include "gui_fixture.h"
#include "ke_scripted_answers.h"
#include "tevQComboBox.h"
#include "tevQDialog.h"
#include "tevQLineEdit.h"
#include "tevqMandatoryField.h"
#include "tevqReadOnlyInput.h"

namespace {

using MandatoryFieldTest = GuiTest;

// A page's check of a mandatory line edit and a mandatory selection, each
// empty, in every state a field can be in: refused exactly where a person
// can enter a value.
TEST_F(MandatoryFieldTest, OnlyAFieldThatTakesInputIsRefusedEmpty) {
  struct Case {
    const char *state;
    std::function<void(QWidget &field, QWidget &holder)> set;
    bool takesInput;
  };
  const Case cases[] = {
      {"as built", [](QWidget &, QWidget &) {}, true},
      {"on a page not in front", [](QWidget &, QWidget &h) { h.hide(); }, true},
      {"disabled", [](QWidget &f, QWidget &) { f.setEnabled(false); }, false},
      {"in a disabled box", [](QWidget &, QWidget &h) { h.setEnabled(false); }, false},
      {"shown read-only", [](QWidget &f, QWidget &) { tevqReadOnlyInput::set(&f, true); }, false},
      {"not applying", [](QWidget &f, QWidget &) { tevqReadOnlyInput::setNotApplicable(&f, true); },
       false},
      {"hidden", [](QWidget &f, QWidget &) { f.hide(); }, false},
      {"read-only of its own",
       [](QWidget &f, QWidget &) {
         if (auto *le = qobject_cast<QLineEdit *>(&f)) le->setReadOnly(true);
         else f.setEnabled(false);
       },
       false},
      {"not editable",
       [](QWidget &f, QWidget &) {
         if (auto *le = qobject_cast<tevQLineEdit *>(&f)) le->setEditable(false);
         else f.setEnabled(false);
       },
       false},
  };
  for (const Case &c : cases) {
    for (bool line : {true, false}) {
      SCOPED_TRACE(std::string(c.state) + (line ? " line edit" : " selection"));
      KeScriptedAnswers answers;
      tevQDialog page;
      auto *tabs = new QTabWidget(&page);
      auto *front = new QWidget;
      auto *holder = new QWidget;
      tabs->addTab(front, QStringLiteral("Vorn"));
      tabs->addTab(holder, QStringLiteral("Hinten"));
      new QLabel(QStringLiteral("Ort:"), holder);
      QWidget *field = nullptr;
      tevQComboBox *box = nullptr;
      if (line) {
        auto *le = new tevQLineEdit(holder, ":le_ort", tevQLineEdit::Text);
        le->setDialog(&page);
        le->setAllowEmpty(false);
        field = le;
      } else {
        box = new tevQComboBox(false, holder, ":cbx_ort");
        box->insertItem("1 Bayern");
        box->setCurrentIndex(-1);
        field = box;
        QObject::connect(&page, &tevQDialog::validate, box, [box](bool *fail) {
          if (!*fail && tevqMandatoryField::refusesEmpty(box)) *fail = true;
        });
      }
      field->move(60, 0);
      page.resize(300, 200);
      page.show();
      if (std::string(c.state) != "on a page not in front") tabs->setCurrentWidget(holder);
      c.set(*field, *holder);
      EXPECT_EQ(tevqReadOnlyInput::takesInput(field), c.takesInput);
      EXPECT_EQ(page.validateFails(), c.takesInput);
      if (line) EXPECT_EQ(answers.shown().size(), c.takesInput ? 1u : 0u);
    }
  }
}

// A field the stored record lacked is let through empty and collected; the
// one the clerk emptied is refused; after the save the collected field that
// is still empty is named, and the record as stored is noted again.
TEST_F(MandatoryFieldTest, WhatTheStoredRecordLackedIsLetThroughAndNamedAfterTheSave) {
  KeScriptedAnswers answers;
  tevQDialog page;
  auto *form = new QVBoxLayout(&page);
  auto field = [&](const char *caption, const char *value) {
    auto *le = new tevQLineEdit(&page, nullptr, tevQLineEdit::Text);
    le->setAccessibleName(QString::fromLatin1(caption));
    le->setAllowEmpty(false);
    le->setText(QString::fromLatin1(value));
    form->addWidget(le);
    return le;
  };
  tevQLineEdit *name = field("Name", "Albers");
  tevQLineEdit *street = field("Strasse", "");
  tevQLineEdit *town = field("Ort", "");
  page.show();
  tevqMandatoryField::noteStored(&page);
  EXPECT_TRUE(tevqMandatoryField::emptyWhenStored(street));
  EXPECT_FALSE(tevqMandatoryField::emptyWhenStored(name));

  tevqMandatoryField::Fields missing;
  {
    tevqMandatoryField::Missing collect;
    EXPECT_FALSE(page.validateFails());
    missing = collect.fields();
  }
  EXPECT_TRUE(answers.shown().empty());
  ASSERT_EQ(missing.size(), 2u);
  EXPECT_EQ(missing[0], street);
  EXPECT_EQ(missing[1], town);

  // The clerk empties a value the record held: refused, by its name.
  name->setText(QString());
  EXPECT_TRUE(page.validateFails());
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral(u"Das Feld \u201eName\u201c darf nicht leer sein.")))
      << answers.shown()[0].text.toStdString();
  name->setText(QStringLiteral("Albers"));

  // Stored with the town typed: the street alone is named as still missing.
  town->setText(QStringLiteral("M\u00fcnchen"));
  tevqMandatoryField::noteStored(&page);
  tevqMandatoryField::tellStillMissing("Die Daten wurden gespeichert.", missing);
  ASSERT_EQ(answers.shown().size(), 2u);
  const QString note = answers.shown()[1].text;
  EXPECT_TRUE(note.contains(QStringLiteral("Die Daten wurden gespeichert.")));
  EXPECT_TRUE(note.contains(QStringLiteral(u"Noch nicht angegeben: \u201eStrasse\u201c.")))
      << note.toStdString();
  EXPECT_FALSE(note.contains(QStringLiteral("Ort"))) << note.toStdString();
  // The town is stored now: emptied again, it is refused.
  town->setText(QString());
  EXPECT_TRUE(page.validateFails());
  ASSERT_EQ(answers.shown().size(), 3u);
  EXPECT_TRUE(answers.shown()[2].text.contains(QStringLiteral(u"\u201eOrt\u201c")));
  // Nothing let through: nothing to name.
  tevqMandatoryField::tellStillMissing("Die Daten wurden gespeichert.", {});
  EXPECT_EQ(answers.shown().size(), 3u);
}

// Fields of a record nothing was read into (a new one, a wizard's) are
// refused empty, as before.
TEST_F(MandatoryFieldTest, AFieldNeverNotedIsRefusedEmpty) {
  KeScriptedAnswers answers;
  tevQDialog page;
  tevQLineEdit e(&page, nullptr, tevQLineEdit::Text);
  e.setAllowEmpty(false);
  tevqMandatoryField::Missing collect;
  EXPECT_TRUE(page.validateFails());
  EXPECT_TRUE(collect.fields().empty());
  EXPECT_EQ(answers.shown().size(), 1u);
}

}  // namespace
