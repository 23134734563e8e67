// The data-directory move dialog: the target refusals, the CD and network
// cases from a fake mount table, the result handed to the main window.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ke_drive_info.h"
#include "ke_fake_mounts.h"
#include "ke_err_messages.h"
#include "ke_fake_kesa.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_by_hand.h"
#include "tevqKesaMvData.h"
#include "tev_estack.h"

namespace {

namespace mvDataFs = std::filesystem;

// The main window's data-directory check, as far as the dialog needs it.
int mvDataCheck(const QString &dir, bool *missing, bool *empty, QString *text) {
  *missing = !QFileInfo(dir).isDir();
  *empty = true;
  text->clear();
  // A missing folder also returns 1 and leaves the text empty, so the caller tells the cases apart
  // by missing, empty and text, not by the return value.
  if (*missing) return 1;
  // Plain files count as entries too, hidden ones do not: a folder that holds only a dot file is
  // reported as empty.
  const QStringList e = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  *empty = e.isEmpty();
  QString items;
  if (!e.contains(QStringLiteral("etc"))) items += QStringLiteral("<li><i>etc</i></li>");
  if (!e.contains(QStringLiteral("spool24")) && !e.contains(QStringLiteral("spool25")))
    items += QStringLiteral("<li><i>spool24</i> oder <i>spool25</i></li>");
  // Lacking folders are named only when the directory has something in it. With just spool24
  // inside, items holds etc alone and the text is set; an empty directory lacks both but keeps an
  // empty text.
  if (!*empty && !items.isEmpty())
    *text = QStringLiteral("ist beschädigt. Es fehlen diese Ordner:<ul>") + items +
            QStringLiteral("</ul> ... samt Inhalt");
  return *empty || !text->isEmpty() ? 1 : 0;
}

// Runs the dialog against a fake program object, a fake mount table and a scripted folder chooser.
// The mount table and the chooser are installed as static hooks that point into the fixture, so
// SetUp and TearDown have to stay in step.
class MvDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ke_gui_app();
    // The canonical form has links resolved, so the paths built from root can be compared as
    // strings with those the dialog and the mount table give back.
    root = mvDataFs::canonical(mvDataFs::path(kesa.datHome()).parent_path()).string();
    // For mvDataCheck, "leer" is empty, "voll" is complete, and "alt" is damaged because it has
    // spool24 but no etc.
    for (const char *d : {"leer", "netz/ziel", "cd/daten", "voll/etc", "voll/spool25",
                          "alt/spool24", "mit leer'zeichen"})
      mvDataFs::create_directories(root + "/" + d);
    // The root entry covers every path; the entries for netz and cd are longer matches below it
    // and give those two folders their own file system type.
    mounts.table = {{"/dev/vda", "/", "ext4"},
                    {"//srv/daten", root + "/netz", "cifs"},
                    {"/dev/sr0", root + "/cd", "iso9660"}};
    keDriveInfo::setInstance(&mounts);
    tevqKesaMvData::setChooseDirectory([this](QWidget *, const QString &caption, const QString &) {
      captions.push_back(caption);
      return QString::fromStdString(chosen);
    });
  }
  void TearDown() override {
    // Both hooks refer to members of this fixture and must be gone before it is destroyed.
    keDriveInfo::setInstance(nullptr);
    tevqKesaMvData::setChooseDirectory({});
    tev_err_clear(wd_err_anchor());
  }

  // Chooses the folder and presses the dialog's button; the refusal shown,
  // empty when accepted.
  QString tryMove(tevqKesaMvData &dlg, const std::string &folder, bool pathOnly) {
    choose(dlg, folder);
    EXPECT_TRUE(ke_set_checked(dlg.findChild<QCheckBox *>(), pathOnly));
    // Counted after the folder was chosen, so a message raised by the choice itself is not taken
    // for the answer to the button.
    const size_t before = answers.shown().size();
    EXPECT_TRUE(ke_click_shown(&dlg, QStringLiteral("Datenverzeichnis ändern")));
    // No new message and no acceptance gives "?", which makes a dialog that silently does nothing
    // fail the comparison with an empty string.
    if (answers.shown().size() == before) return dlg.result() == QDialog::Accepted ? QString() : QStringLiteral("?");
    return answers.shown().back().text;
  }

  // The dialog shown and "..." clicked; the folder chooser answers folder.
  void choose(tevqKesaMvData &dlg, const std::string &folder) {
    // Must be set before the click, because the chooser hook reads it while the click is being
    // handled.
    chosen = folder;
    if (!dlg.isVisible()) {
      dlg.show();
      // A failed ASSERT leaves only this method, and it needs a void return type; the caller goes
      // on.
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    }
    EXPECT_TRUE(ke_click_shown(&dlg, QStringLiteral("...")));
  }

  keFakeKesa kesa;
  keFakeMounts mounts;
  KeScriptedAnswers answers;
  KeErrMessages errs{ke_gui_app()};
  std::string root, chosen;
  std::vector<QString> captions;
};

// Finds the button by the start of its label; null when no button matches.
QPushButton *mvDataOkButton(tevqKesaMvData &dlg) {
  for (QPushButton *b : dlg.findChildren<QPushButton *>())
    if (b->text().startsWith(QStringLiteral("Datenverzeichnis"))) return b;
  return nullptr;
}

TEST_F(MvDataTest, StartsWithTheCurrentDirectoryAndNothingToAccept) {
  tevqKesaMvData dlg(&kesa, mvDataCheck);
  ASSERT_TRUE(dlg.valid());
  EXPECT_EQ(dlg.newPath().toStdString(), kesa.datHome());
  EXPECT_FALSE(mvDataOkButton(dlg)->isEnabled());
  // The folder is chosen with "...", its path shown read-only.
  auto *path = dlg.findChild<QLineEdit *>(QStringLiteral("le_path_new"));
  ASSERT_NE(path, nullptr);
  EXPECT_TRUE(path->isEnabled()) << "the path is drawn greyed out";
  EXPECT_FALSE(ke_can_change(path));
  EXPECT_TRUE(dlg.infoText().contains(QStringLiteral("kopiert")));
  EXPECT_FALSE(dlg.infoText().contains(QStringLiteral("Netzwerk")));
  // Goes through the chooser, unlike the start state checked above, and must still leave nothing
  // to accept.
  choose(dlg, kesa.datHome());  // the current directory again
  EXPECT_FALSE(mvDataOkButton(dlg)->isEnabled());
  EXPECT_TRUE(ke_set_checked(dlg.findChild<QCheckBox *>(), true));
  EXPECT_FALSE(dlg.infoText().contains(QStringLiteral("kopiert")));
}

TEST_F(MvDataTest, TargetRefusalsAndAcceptance) {
  const std::string cur = kesa.datHome();
  mvDataFs::create_directories(cur + "/neu");
  // The name "<current>2" begins with the whole current path, so a plain prefix comparison would
  // wrongly call this folder an inner one.
  mvDataFs::create_directories(cur + "2/x");
  const struct {
    std::string folder;
    bool pathOnly;
    const char *refusal;  // empty: accepted
  } rows[] = {
      {cur + "/neu", false, "innerhalb des aktuellen Datenverzeichnisses"},
      {cur + "/./neu/..//neu", false, "innerhalb des aktuellen Datenverzeichnisses"},
      {cur + "2/x", false, ""},  // beside the current one: not inside
      {root + "/fehlt", false, "existiert nicht"},
      {root + "/leer", true, "ist leer und somit kein gültiges Datenverzeichnis für KesaOnline 25"},
      {root + "/leer", false, ""},
      {root + "/voll", true, ""},
      {root + "/voll", false, "Dieses Verzeichnis ist nicht leer."},
      {root + "/alt", true, "KesaOnline 25. Es ist beschädigt. Es fehlen diese Ordner:\netc\n... samt Inhalt."},
  };
  // Each row gets a fresh dialog, so neither the result nor the chosen path of the row before can
  // leak into it.
  for (const auto &r : rows) {
    tevqKesaMvData dlg(&kesa, mvDataCheck);
    ASSERT_TRUE(dlg.valid());
    const QString shown = tryMove(dlg, r.folder, r.pathOnly);
    if (!*r.refusal) {
      EXPECT_EQ(shown, QString()) << r.folder;
      EXPECT_EQ(dlg.copyData(), !r.pathOnly);
      // The dialog hands on the cleaned path, so the expected value is cleaned the same way.
      EXPECT_EQ(dlg.newPath().toStdString(), QDir::cleanPath(QString::fromStdString(r.folder)).toStdString());
    } else {
      EXPECT_TRUE(shown.contains(QString::fromLatin1(r.refusal))) << r.folder << " " << shown.toStdString();
      EXPECT_NE(dlg.result(), QDialog::Accepted);
    }
  }
  EXPECT_EQ(captions.front(), QStringLiteral("t.e.v. KesaOnline - neues Datenverzeichnis wählen"));
}

TEST_F(MvDataTest, CdFolderIsRefusedWithTheInformationBox) {
  tevqKesaMvData dlg(&kesa, mvDataCheck);
  // Only the choice is made and the accept button is never pressed: the refusal has to come at
  // once, and the path has to stay at the current directory.
  choose(dlg, root + "/cd/daten");
  ASSERT_FALSE(answers.shown().empty());
  EXPECT_EQ(answers.shown().back().text,
            QStringLiteral("Ein Verzeichnis auf einer CD-ROM kann nicht verwendet werden."));
  EXPECT_EQ(dlg.newPath().toStdString(), kesa.datHome());
}

TEST_F(MvDataTest, NetworkFolderShowsItsShareAndKeepsThePath) {
  tevqKesaMvData dlg(&kesa, mvDataCheck);
  // ziel lies below the mount point netz, so the text must name the mount point and its share, not
  // the chosen folder.
  const QString shown = tryMove(dlg, root + "/netz/ziel", false);
  EXPECT_EQ(shown, QString());
  EXPECT_TRUE(dlg.infoText().contains(
      QStringLiteral("<p><i>%1/netz</i> ist ein Netzwerk-Laufwerk: <i>//srv/daten</i></p>")
          .arg(QString::fromStdString(root))))
      << dlg.infoText().toStdString();
  EXPECT_EQ(dlg.newPath().toStdString(), root + "/netz/ziel");
}

TEST_F(MvDataTest, CurrentDirectoryOnANetworkDriveAndBrokenMountTable) {
  // Here the mount point is the data directory itself, with another network file system type than
  // the one in SetUp.
  mounts.table.push_back({"//srv/ke", kesa.datHome(), "smb3"});
  {
    tevqKesaMvData dlg(&kesa, mvDataCheck);
    ASSERT_TRUE(dlg.valid());
    EXPECT_TRUE(dlg.infoText().contains(QStringLiteral("//srv/ke")));
  }
  // With the table unreadable the constructor itself must end in an invalid dialog.
  mounts.broken = true;
  tevqKesaMvData dlg(&kesa, mvDataCheck);
  EXPECT_FALSE(dlg.valid());
}

TEST_F(MvDataTest, FolderNamesWithBlanksAndQuotesArriveWhole) {
  tevqKesaMvData dlg(&kesa, mvDataCheck);
  // Guards against the path being cut at the blank or changed at the quote on its way through the
  // dialog.
  EXPECT_EQ(tryMove(dlg, root + "/mit leer'zeichen", false), QString());
  EXPECT_EQ(dlg.newPath().toStdString(), root + "/mit leer'zeichen");
}

class MvDataNoHomeKesa : public keFakeKesa {
 public:
  const char *datHome() const override { return ""; }
};

TEST_F(MvDataTest, WithoutADataDirectoryOnlyThePathCanChange) {
  MvDataNoHomeKesa none;
  tevqKesaMvData dlg(&none, mvDataCheck);
  ASSERT_TRUE(dlg.valid());
  auto *cb = dlg.findChild<QCheckBox *>();
  EXPECT_TRUE(cb->isChecked());
  EXPECT_FALSE(ke_can_change(cb));
  EXPECT_TRUE(cb->isEnabled()) << "the choice is drawn greyed out";
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  // A real click on the visible box: it must stay checked although it is not drawn as disabled.
  ke_click_button(cb);
  EXPECT_TRUE(cb->isChecked());
  EXPECT_TRUE(dlg.newPath().isEmpty());
}

}  // namespace
