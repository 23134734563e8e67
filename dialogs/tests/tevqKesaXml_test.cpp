// The binder: a record round trip through line edits, combo boxes of the three
// key modes, check boxes and button groups, and its failures.

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <cstring>

#include "dialogs_fixture.h"
#include "ke_by_hand.h"
#include "ke_scripted_answers.h"
#include "tev_xml2_desc.h"
#include "tevQListViewItem.h"
#include "tevqKesaButtonGroup.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialog.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaXml.h"

namespace {

// Moves a test record into the widgets of a dialog page and back through tevqKesaXml, and checks
// the values and errors on the way. The description table ties each tag to a member of this
// record, PageXml binds one widget to each text tag, and the binder uses the tag to find the
// member. syncXML2Widgets() fills the widgets and syncWidgets2XML() writes them back, both in the
// order of binding and both stopping at the first failure. Further tests call the binder for a
// single widget, a sub-record slot and the rows of a list view.
struct bind_rec {
  char *name;    // NAME
  char *text;    // TEXT: combo, mode 0
  char *kk;      // KK: combo, mode 1
  char *region;  // REGION: combo, mode 2
  char *hidden;  // HIDDEN: combo with hidden key, mode 1
  char *free;    // FREE: editable combo
  char *flag;    // FLAG: check box
  char *kind;    // KIND: button group
  char *attr;    // attribute
  int number;    // NUMBER
};

// Each row gives tag, type and member, from which the binder gets the offset it reads and writes.
// NUMBER is the one numeric row, and PageXml leaves it unbound because the binder takes text types
// only. The end row and the null row close the table and must stay last.
const tev_xml2_el_desc bind_rec_desc[] = {
    TEV_XML2_ROW("NAME", TEV_XML2_EL_STRING, bind_rec, name, nullptr, nullptr, nullptr, 0, "NAME", ""),
    TEV_XML2_ROW("TEXT", TEV_XML2_EL_STRING, bind_rec, text, nullptr, nullptr, nullptr, 0, "TEXT", ""),
    TEV_XML2_ROW("KK", TEV_XML2_EL_STRING, bind_rec, kk, nullptr, nullptr, nullptr, 0, "KK", ""),
    TEV_XML2_ROW("REGION", TEV_XML2_EL_STRING, bind_rec, region, nullptr, nullptr, nullptr, 0,
                 "REGION", ""),
    TEV_XML2_ROW("HIDDEN", TEV_XML2_EL_STRING, bind_rec, hidden, nullptr, nullptr, nullptr, 0,
                 "HIDDEN", ""),
    TEV_XML2_ROW("FREE", TEV_XML2_EL_STRING, bind_rec, free, nullptr, nullptr, nullptr, 0, "FREE", ""),
    TEV_XML2_ROW("FLAG", TEV_XML2_EL_STRING, bind_rec, flag, nullptr, nullptr, nullptr, 0, "FLAG", ""),
    TEV_XML2_ROW("KIND", TEV_XML2_EL_STRING, bind_rec, kind, nullptr, nullptr, nullptr, 0, "KIND", ""),
    TEV_XML2_ROW("attr", TEV_XML2_EL_ATTR_STRING, bind_rec, attr, nullptr, nullptr, nullptr, 0,
                 "attr", ""),
    TEV_XML2_ROW("NUMBER", TEV_XML2_EL_INT, bind_rec, number, nullptr, nullptr, nullptr, 0,
                 "NUMBER", ""),
    TEV_XML2_END_ROW("bind_rec", ""),
    TEV_XML2_NULL_ROW,
};
// The record functions bind_rec_new() and bind_rec_free() are used below both directly and as
// callbacks for the binder.
TEV_XML2_DECLARE_RECORD(bind_rec);
TEV_XML2_DEFINE_RECORD(bind_rec, bind_rec_desc)

struct RecPtr {
  // Owns one record for the length of a scope. Do not copy a RecPtr: both copies would free the
  // same record.
  bind_rec *r = static_cast<bind_rec *>(bind_rec_new(nullptr, nullptr));
  ~RecPtr() { bind_rec_free(r); }
  bind_rec *operator->() const { return r; }
};

void set(char **f, const char *v) { ke_xml_set_text(f, v); }
// Makes a null field visible as "<null>", so that comparing two fields tells null from an empty
// text.
std::string str(const char *v) { return v ? v : "<null>"; }

class PageXml : public tevqKesaDialog {
 public:
  // The order of the bind calls is part of the tests: TEXT comes before FLAG, so a failing TEXT
  // leaves the check box alone, and NAME comes first, so it gets the focus. The widgets are
  // children of the dialog and are deleted by it.
  explicit PageXml(tevqKesaIf *kesa) : tevqKesaDialog(nullptr, kesa, "bindpage"), xml(bind_rec_desc) {
    name = new tevqKesaLineEdit(this, nullptr, tevQLineEdit::Text);
    name->bindXml(&xml, "NAME");
    text = combo(0, 0, false, "TEXT");
    text->insertItem("");
    text->insertItem("Alpha");
    text->insertItem("Beta");
    // Key length 3 pads the number with zeros: key 1 shows as "001 Alpha" and the record holds
    // "001".
    kk = combo(1, 3, false, "KK");
    kk->insertKeyItem(1, QStringLiteral("Alpha"));
    kk->insertKeyItem(2, QStringLiteral("Beta"));
    // Mode 2 shows key and text, "02 Sued", but the record holds the text alone, "Sued".
    region = combo(2, 2, false, "REGION");
    region->insertStrKeyItem("01", QStringLiteral("Nord"));
    region->insertStrKeyItem("02", QStringLiteral("Sued"));
    // With the key hidden the list shows only "Beamte", while the record still holds the key "B".
    hidden = combo(1, 2, true, "HIDDEN");
    hidden->insertStrKeyItem("A", QStringLiteral("Angestellte"));
    hidden->insertStrKeyItem("B", QStringLiteral("Beamte"));
    free = new tevqKesaComboBox(true, this);
    free->bindXml(&xml, "FREE");
    flag = new tevqKesaCheckBox("&Aktiv", this);
    flag->bindXml(&xml, "FLAG");
    kind = new tevqKesaButtonGroup(this, "kind");
    // The ids have a gap, so a mix-up of button id and position would show: id 5 is the third
    // button.
    for (int id : {1, 2, 5}) kind->insert(new QRadioButton(kind), id);
    kind->bindXml(&xml, "KIND");
    attr = new tevqKesaLineEdit(this, nullptr, tevQLineEdit::Text);
    attr->bindXml(&xml, "attr");
  }
  // Mode, key length and hiding are set before the callers insert items, since they decide how an
  // item's text is built from its key.
  tevqKesaComboBox *combo(int mode, int keyLen, bool hide, const char *tag) {
    auto *c = new tevqKesaComboBox(false, this);
    c->setKeyMode(mode);
    c->setKeyLen(keyLen);
    c->setHideKey(hide);
    c->bindXml(&xml, tag);
    return c;
  }
  tevqKesaXml xml;
  tevqKesaLineEdit *name, *attr;
  tevqKesaComboBox *text, *kk, *region, *hidden, *free;
  tevqKesaCheckBox *flag;
  tevqKesaButtonGroup *kind;
};

class BinderTest : public DialogsTest {};

TEST_F(BinderTest, RecordRoundTripsThroughAllWidgetKinds) {
  PageXml page(kesa);
  RecPtr in;
  set(&in->name, "Müller");
  set(&in->text, "Beta");
  set(&in->kk, "002");
  set(&in->region, "Sued");
  set(&in->hidden, "B");
  set(&in->free, "frei");
  set(&in->flag, "on");
  set(&in->kind, "5");
  set(&in->attr, "x");
  ASSERT_EQ(page.xml.syncXML2Widgets(in.r), 0) << errors();
  EXPECT_FALSE(page.xml.isSyncing());
  EXPECT_EQ(page.name->val(), QString::fromLatin1("Müller"));
  EXPECT_EQ(page.kk->currentText(), QStringLiteral("002 Beta"));
  EXPECT_EQ(page.region->currentText(), QStringLiteral("02 Sued"));
  EXPECT_EQ(page.hidden->currentText(), QStringLiteral("Beamte"));
  EXPECT_TRUE(page.flag->isChecked());
  EXPECT_EQ(page.kind->selectedId(), 5);

  RecPtr out;
  ASSERT_EQ(page.xml.syncWidgets2XML(out.r), 0) << errors();
  for (const char *tag : {"NAME", "TEXT", "KK", "REGION", "HIDDEN", "FREE", "FLAG", "KIND", "attr"}) {
    // Walks the table to the row of this tag and reads the member by its offset. The loop ends
    // only on a match, so each tag in the list must exist in the table.
    const tev_xml2_el_desc *row = bind_rec_desc;
    while (std::strcmp(row->name, tag) != 0) ++row;
    auto get = [&](bind_rec *r) {
      return str(*reinterpret_cast<char **>(reinterpret_cast<char *>(r) + row->offset));
    };
    EXPECT_EQ(get(out.r), get(in.r)) << tag;
  }
}

// An attribute holds at most 127 characters: its field names the limit in
// its tool tip, takes no more from a paste (and says so by the field's
// name), and the page's check refuses a longer text put in by the field's
// name, before the writer would refuse the whole record.
TEST_F(BinderTest, AnAttributesFieldTakesWhatTheRecordHolds) {
  KeScriptedAnswers answers;
  PageXml page(kesa);
  auto *caption = new QLabel(QStringLiteral("Kennung:"), &page);
  caption->setBuddy(page.attr);
  // The limit comes from the row's type: attr is an ATTR_STRING, NAME a plain STRING.
  EXPECT_EQ(page.attr->maxLength(), 127);
  EXPECT_EQ(page.name->maxLength(), -1) << "an element's text has no limit";
  EXPECT_TRUE(page.attr->toolTip().contains(QStringLiteral(u"h\u00f6chstens 127 Zeichen")))
      << page.attr->toolTip().toStdString();
  // The field needs the keyboard focus, or the paste shortcut would go elsewhere.
  ASSERT_TRUE(ke_click_into(page.attr));
  // One character more than fits: the paste is cut to 127 and raises one message.
  QApplication::clipboard()->setText(QString(128, QLatin1Char('x')));
  QTest::keyClick(page.attr, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(page.attr->text().size(), 127);
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(
      QStringLiteral(u"\u201eKennung\u201c nimmt h\u00f6chstens 127 Zeichen auf")))
      << answers.shown()[0].text.toStdString();
  // A longer value that came another way (a record of another kind): shown
  // whole, and refused before the save.
  page.attr->setVal(std::string(128, 'y').c_str());
  // setVal() does not cut, so nothing of the stored value is lost on display; the refusal comes
  // from validateFails(), which shows the second message.
  EXPECT_EQ(page.attr->text().size(), 128);
  EXPECT_TRUE(page.validateFails());
  ASSERT_EQ(answers.shown().size(), 2u);
  EXPECT_TRUE(answers.shown()[1].text.contains(QStringLiteral(
      u"Das Feld \u201eKennung\u201c nimmt h\u00f6chstens 127 Zeichen auf, sein Text hat 128.")))
      << answers.shown()[1].text.toStdString();
  // Exactly 127 characters is still allowed.
  page.attr->setText(QString(127, QLatin1Char('y')));
  EXPECT_FALSE(page.validateFails());
}

TEST_F(BinderTest, EmptyValuesClearTheWidgets) {
  PageXml page(kesa);
  RecPtr full;
  set(&full->name, "x");
  set(&full->text, "Alpha");
  set(&full->kk, "1");  // padded with blanks: no item begins with "1  "
  // The fill stops at KK, the third widget bound, so the later ones are tested by the second fill
  // below.
  EXPECT_EQ(page.xml.syncXML2Widgets(full.r), 1);
  EXPECT_NE(errors().find("unknown combo selection '1'"), std::string::npos) << errors();
  set(&full->kk, "0011");  // only the first three characters count
  set(&full->flag, "on");
  set(&full->kind, "2");
  set(&full->free, "abc");
  ASSERT_EQ(page.xml.syncXML2Widgets(full.r), 0) << errors();
  EXPECT_EQ(page.kk->currentText(), QStringLiteral("001 Alpha"));

  // Apart from TEXT, the fields are null here, so null and empty text are both shown to reset a
  // widget that held a value.
  RecPtr empty;
  set(&empty->text, "");
  ASSERT_EQ(page.xml.syncXML2Widgets(empty.r), 0) << errors();
  EXPECT_TRUE(page.name->text().isEmpty());
  EXPECT_EQ(page.text->currentIndex(), 0);
  EXPECT_EQ(page.kk->currentIndex(), 0);
  EXPECT_TRUE(page.free->currentText().isEmpty());
  EXPECT_FALSE(page.flag->isChecked());
  EXPECT_EQ(page.kind->group()->checkedButton(), nullptr);

  // Written back: empty line edit null, editable combo "", check box "off".
  RecPtr out;
  // Switched on before the write, because the button group without a checked button reports an
  // error that is counted below.
  app->setEmitErrMessage(true);
  ASSERT_EQ(page.xml.syncWidgets2XML(out.r), 0);
  EXPECT_EQ(out->name, nullptr);
  EXPECT_EQ(out->text, nullptr);  // item 0 has an empty text
  EXPECT_STREQ(out->free, "");
  EXPECT_STREQ(out->flag, "off");
  // No button checked: "-1" and the internal-error dialog once.
  EXPECT_STREQ(out->kind, "-1");
  EXPECT_EQ(errMessages.size(), 1u);
}

TEST_F(BinderTest, UnknownComboValueStopsTheFillAndKeepsLaterWidgets) {
  PageXml page(kesa);
  // The box is checked while the record says "off": had the fill gone on past the combo, the box
  // would now be cleared.
  page.flag->setChecked(true);
  RecPtr r;
  set(&r->text, "Gamma");
  set(&r->flag, "off");
  EXPECT_EQ(page.xml.syncXML2Widgets(r.r), 1);
  EXPECT_NE(errors().find("unknown combo selection 'Gamma'"), std::string::npos);
  EXPECT_TRUE(page.flag->isChecked()) << "bound after the failing combo: untouched";
  // The syncing mark must be taken back on the failure path too, not only after a full run.
  EXPECT_FALSE(page.xml.isSyncing());
}

TEST_F(BinderTest, InsertUnknownAddsThePaddedText) {
  PageXml page(kesa);
  page.region->setInsertUnknown(true);
  RecPtr r;
  set(&r->region, "West");
  ASSERT_EQ(page.xml.syncXML2Widgets(r.r, page.region), 0) << errors();
  // The three blanks fill the place of a two-character key and its separator, so the text lines up
  // with "01 Nord". Writing back drops them and gives "West" again.
  EXPECT_EQ(page.region->currentText(), QStringLiteral("   West"));
  RecPtr out;
  ASSERT_EQ(page.xml.syncWidgets2XML(out.r, page.region), 0);
  EXPECT_STREQ(out->region, "West");
  EXPECT_EQ(out->name, nullptr) << "only the one widget";
}

TEST_F(BinderTest, CheckBoxAndButtonGroupValues) {
  PageXml page(kesa);
  RecPtr r;
  set(&r->flag, "yes");
  EXPECT_EQ(page.xml.syncXML2Widgets(r.r, page.flag), 1);
  EXPECT_NE(errors().find("unknown checkbox value 'yes'"), std::string::npos);

  // A button is checked first, so that "-1" has something to clear.
  page.kind->find(1)->setChecked(true);
  set(&r->kind, "-1");
  ASSERT_EQ(page.xml.syncXML2Widgets(r.r, page.kind), 0);
  EXPECT_EQ(page.kind->group()->checkedButton(), nullptr);
  set(&r->kind, "2");
  ASSERT_EQ(page.xml.syncXML2Widgets(r.r, page.kind), 0);
  EXPECT_EQ(page.kind->selectedId(), 2);
  // "7" is a number without a button, "x" is no number, and "2a" shows that the whole text must be
  // a number; reading only its leading digit would select button 2.
  for (const char *bad : {"7", "x", "2a"}) {
    set(&r->kind, bad);
    EXPECT_EQ(page.xml.syncXML2Widgets(r.r, page.kind), 1) << bad;
    EXPECT_NE(errors().find("unknown button id"), std::string::npos);
    EXPECT_EQ(page.kind->selectedId(), 2) << "unchanged";
  }
}

TEST_F(BinderTest, OneWidgetWithoutARecord) {
  PageXml page(kesa);
  // Without a record the binder works on this one string. It has to be a heap string, since the
  // write replaces it with "Beta" and the test frees what v points to at the end.
  char *v = tev_strdup("Alpha");
  ASSERT_EQ(page.xml.syncXML2Widgets(nullptr, page.text, &v), 0);
  EXPECT_EQ(page.text->currentText(), QStringLiteral("Alpha"));
  page.text->setCurrentItem(2);
  ASSERT_EQ(page.xml.syncWidgets2XML(nullptr, page.text, &v), 0);
  EXPECT_STREQ(v, "Beta");
  tev_free(v);
}

TEST_F(BinderTest, TagsOutsideTheTableOrOfOtherTypesFail) {
  PageXml page(kesa);
  auto *odd = new tevqKesaLineEdit(&page, nullptr, tevQLineEdit::Text);
  // Bound last, after the page's own widgets, so those have been written when the integer type of
  // NUMBER stops the run.
  odd->bindXml(&page.xml, "NUMBER");
  RecPtr r;
  EXPECT_EQ(page.xml.syncWidgets2XML(r.r), 1);
  EXPECT_NE(errors().find("only XML types STRING, ATTR_STRING"), std::string::npos);
  EXPECT_STREQ(r->flag, "off") << "fields before the failing one are written";

  tevqKesaXml other(bind_rec_desc);
  // Binding accepts a tag that is not in the table, and lookupWidget() finds it; only the sync
  // notices that there is no such row.
  other.addLineEdit(odd, "NOPE");
  EXPECT_EQ(other.syncXML2Widgets(r.r), 1);
  EXPECT_NE(errors().find("unknown xml_tag 'NOPE'"), std::string::npos);
  EXPECT_EQ(other.lookupWidget("NOPE"), odd);
  EXPECT_EQ(page.xml.lookupWidget("KK"), page.kk);
  EXPECT_EQ(page.xml.lookupWidget("XX"), nullptr);
  EXPECT_EQ(page.xml.firstFocusable(), page.name);
  // A field that cannot be edited is passed over, so the focus goes to the next widget bound, the
  // TEXT combo.
  page.name->setEditable(false);
  EXPECT_EQ(page.xml.firstFocusable(), page.text);
}

TEST_F(BinderTest, SubRecordSlotStaysEmptyWithoutData) {
  tevqKesaDialog page(nullptr, kesa, "sub");
  tevqKesaXml xml(bind_rec_desc);
  auto *name = new tevqKesaLineEdit(&page, nullptr, tevQLineEdit::Text);
  name->bindXml(&xml, "NAME");
  void *slot = bind_rec_new(nullptr, nullptr);
  // NUMBER (a numeric element) always counts as data for the writer; a
  // table without it would stay empty.
  ASSERT_EQ(xml.syncWidgets2XML(&slot, bind_rec_new, bind_rec_free, bind_rec_desc), 0);
  ASSERT_NE(slot, nullptr);
  // The slot may hold another record than before the call, so the test frees what it points to
  // now.
  bind_rec_free(slot);

  // Copies the NAME row only, so an empty line edit leaves the writer nothing to store and the
  // slot stays null.
  static const tev_xml2_el_desc text_only[] = {bind_rec_desc[0], TEV_XML2_END_ROW("bind_rec", ""),
                                               TEV_XML2_NULL_ROW};
  slot = nullptr;
  ASSERT_EQ(xml.syncWidgets2XML(&slot, bind_rec_new, bind_rec_free, text_only), 0);
  EXPECT_EQ(slot, nullptr);
  name->setVal("Name");
  // With text in the field the binder creates the record itself through bind_rec_new(); from then
  // on it belongs to the caller.
  ASSERT_EQ(xml.syncWidgets2XML(&slot, bind_rec_new, bind_rec_free, text_only), 0);
  ASSERT_NE(slot, nullptr);
  EXPECT_STREQ(static_cast<bind_rec *>(slot)->name, "Name");
  bind_rec_free(slot);
}

TEST_F(BinderTest, ListViewRowsBecomeARecordList) {
  QTreeWidget lv;
  xml2_list *list = nullptr;
  // A view without rows gives a null list and still counts as success.
  ASSERT_EQ(tevqKesaXml::syncLvWidget2XML(&lv, &list, bind_rec_new, bind_rec_free, bind_rec_desc), 0);
  EXPECT_EQ(list, nullptr);
  RecPtr a, b;
  set(&a->name, "A");
  set(&b->name, "B");
  auto *ra = new tevQListViewItem(&lv);
  // The row only points to the record, which a and b go on owning. The finished list is freed with
  // bind_rec_free() as well, so it must hold copies of its own, or the records would be freed
  // twice.
  ra->setUserData(a.r, nullptr);
  auto *rb = new tevQListViewItem(&lv);
  rb->setUserData(b.r, nullptr);
  ASSERT_EQ(tevqKesaXml::syncLvWidget2XML(&lv, &list, bind_rec_new, bind_rec_free, bind_rec_desc), 0);
  ASSERT_EQ(tev_xml2_el_list_count(list), 2);
  EXPECT_STREQ(static_cast<bind_rec *>(list->v)->name, "A");
  EXPECT_STREQ(static_cast<bind_rec *>(list->next->v)->name, "B");
  // A row without a record makes the whole conversion fail instead of being skipped, so a list
  // cannot silently come out short.
  new tevQListViewItem(&lv);
  EXPECT_EQ(tevqKesaXml::syncLvWidget2XML(&lv, &list, bind_rec_new, bind_rec_free, bind_rec_desc), 1);
  EXPECT_NE(errors().find("no userdata linked to item"), std::string::npos);
  // Runs after the failed call too, so that call must leave the list either null or fit to be
  // freed.
  tev_xml2_el_list_free(list, bind_rec_free);
}

}  // namespace
