#include "tevqKesaLogin.h"

#include <cstring>

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <openssl/crypto.h>

#include "common_settings.h"
#include "ke_embed_ke_data_ui.h"
#include "globals.h"
#include "ke_xml_config.h"
#include "ke_xml_keyring.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "tevQApplication.h"
#include "tev_coll.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevqKesaIf.h"
#include "tevqKesaPushButtonPixmap.h"
#include "tevq_err.h"
#include "tevq_password.h"
#include "tevq_validate_err.h"

namespace {

constexpr const char *kRoot = "ke";

tev_el_estack *app_stack() {
  tevQApplication *app = tevQApplication::instance();
  return app ? app->estack() : wd_err_anchor();
}

void internal_error(const char *where) { tevq_internalError(where); }

}  // namespace

tevqKesaLogin::tevqKesaLogin(tevqKesaIf *kesa, std::vector<ke_user_info> users)
    : tevQDialog(nullptr, "login", true), kesa_(kesa), users_(std::move(users)) {
  setWindowTitle(QStringLiteral("t.e.v. KesaOnline - Anmelden"));
  setFixedSize(420, 160);
  if (Globals *g = kesa_->globals()) {
    savedKeyring_ = g->keyring;
    savedUser_ = g->user;
  }
  auto *lUser = new QLabel(QStringLiteral("Benutzer:"), this);
  lUser->setGeometry(130, 5, 280, 20);
  cbxUser_ = new QComboBox(this);
  cbxUser_->setObjectName(QStringLiteral(":cbx_user"));
  cbxUser_->setGeometry(130, 25, 280, 20);
  lUser->setBuddy(cbxUser_);
  auto *lPassword = new QLabel(QStringLiteral("&Kennwort:"), this);
  lPassword->setGeometry(130, 45, 280, 20);
  lePassword_ = new QLineEdit(this);
  lePassword_->setObjectName(QStringLiteral(":le_password"));
  lePassword_->setGeometry(130, 65, 280, 20);
  // Long passwords are passphrases of the cipher: no length limit of the field.
  lePassword_->setEchoMode(QLineEdit::Password);
  lPassword->setBuddy(lePassword_);
  auto *line = new QFrame(this);
  line->setGeometry(2, 110, 416, 4);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  pbCancel_ = new QPushButton(QStringLiteral("&Abbrechen"), this);
  pbCancel_->setObjectName(QStringLiteral(":pb_cancel"));
  pbCancel_->setGeometry(260, 125, 70, 25);
  pbCancel_->setShortcut(QKeySequence(Qt::Key_F12));
  pbCancel_->setAutoDefault(false);
  connect(pbCancel_, &QPushButton::clicked, this, &tevqKesaLogin::cancel);
  pbLogin_ = new QPushButton(QStringLiteral("An&melden"), this);
  pbLogin_->setObjectName(QStringLiteral(":pb_login"));
  pbLogin_->setGeometry(340, 125, 70, 25);
  pbLogin_->setDefault(true);
  pbLogin_->setShortcut(QKeySequence(Qt::Key_F4));
  // Return and Enter in the password field reach the dialog, whose default
  // button logs in: one key, one attempt.
  connect(pbLogin_, &QPushButton::clicked, this, &tevqKesaLogin::login);
  // The online help of the login, at the left of the button row as in
  // every dialog; hidden where the installation has none.
  pbHelp_ = new tevqKesaPushButtonHelp(this);
  pbHelp_->setObjectName(QStringLiteral(":pb_help"));
  pbHelp_->setGeometry(10, 125, 70, 25);
  pbHelp_->setAutoDefault(false);
  connect(pbHelp_, &QPushButton::clicked, this, [this] { kesa_->onlineHelp("login", true); });
  if (!kesa_->hasOnlineHelp()) pbHelp_->hide();
  auto *version = new QLabel(QStringLiteral("Version: 25.0.4"), this);
  version->setGeometry(90, 125, 165, 25);
  // The program's logo beside the fields.
  QPixmap logo;
  logo.loadFromData(ke_embed_login_logo_gif, static_cast<uint>(ke_embed_login_logo_gif_len),
                    "GIF");
  logo_ = new QLabel(this);
  logo_->setObjectName(QStringLiteral("logo"));
  logo_->setGeometry(10, 10, 90, 90);
  logo_->setScaledContents(true);
  logo_->setPixmap(logo);
  lePassword_->setFocus();
  initCbxUser();
}

tevqKesaLogin::~tevqKesaLogin() = default;

void tevqKesaLogin::initCbxUser() {
  const ke_xml_config *config = kesa_->config();
  TEVQ_ASSERT(config);
  cbxUser_->clear();
  int select = -1;
  for (size_t i = 0; i < users_.size(); ++i) {
    const ke_user_info &u = users_[i];
    cbxUser_->addItem(QStringLiteral("%1 (%2)").arg(QString::fromLatin1(u.name.c_str()),
                                                    QString::fromLatin1(u.fullname.c_str())),
                      static_cast<int>(i));
    bool match = config->last_user ? tev_str_coll(config->last_user, u.name.c_str()) == 0
                                   : tev_str_coll(u.name.c_str(), kRoot) == 0;
    if (match) select = static_cast<int>(i);
  }
  if (select >= 0) cbxUser_->setCurrentIndex(select);
}

ke_xml_keyring *tevqKesaLogin::loadKeyring() const {
  Globals *g = kesa_->globals();
  const ke_xml_user *u = g->user;
  const char *key = u->access ? u->access->keyring_key : u->keyring_key;
  return keyringLoad(kesa_->datHome(), u->name, key, g->cs_rd, app_stack());
}

bool tevqKesaLogin::tryDefault() {
  Globals *g = kesa_->globals();
  TEVQ_ASSERT(g && !g->user);
  TEVQ_ASSERT(!g->keyring);
  if (kesa_->runMode() == 0 && kesa_->config() && users_.size() >= 2) return false;
  return loginRoot(commonDefaultPassword());
}

bool tevqKesaLogin::tryRoot(const char *password) {
  Globals *g = kesa_->globals();
  TEVQ_ASSERT(g && !g->user);
  TEVQ_ASSERT(!g->keyring);
  if (!password || !*password) return false;
  return loginRoot(password);
}

bool tevqKesaLogin::loginRoot(const char *password) {
  Globals *g = kesa_->globals();
  int exists = 0;
  if (userExists(kesa_->datHome(), kRoot, &exists, app_stack()) != 0) {
    tevq_err("%s: userExists() fails", TEV_LOC);
    internal_error(TEV_LOC);
    return false;
  }
  if (!exists) return false;
  int wrong = 0;
  g->user = userLoad(kesa_->datHome(), kRoot, password, &wrong, g->cs_rd, app_stack());
  if (wrong) return false;
  if (!g->user) {
    tevq_err("%s: userLoad() fails", TEV_LOC);
    internal_error(TEV_LOC);
    return false;
  }
  g->keyring = loadKeyring();
  if (!g->keyring) {
    ke_xml_user_free(g->user);
    g->user = nullptr;
    tevq_err("%s: keyringLoad() fails", TEV_LOC);
    internal_error(TEV_LOC);
    return false;
  }
  keepPassword(g->keyring, password);
  // Logged in without the dialog (as in a run mode, also where several
  // users exist), the administrator takes the other users' keys as at a
  // login by the dialog.
  if (keyringUpdateRoot_ && keyringUpdateRoot_() != 0) {
    tevq_err("%s: keyringUpdateRoot() fails", TEV_LOC);
    internal_error(TEV_LOC);
  }
  return true;
}

void tevqKesaLogin::keepPassword(ke_xml_keyring *ring, const char *password) {
  // The user file is written again with the password of the login (at the
  // end of the program); the key ring is where that password is kept,
  // sealed in memory.
  std::string kept;
  const bool same = ring->user_password && keyringPassword(ring, &kept) && kept == password;
  OPENSSL_cleanse(kept.data(), kept.size());
  if (!same) {
    ke_xml_set_secret(&ring->user_password, password);
  }
  keyringSealPassword(ring);
}

void tevqKesaLogin::login() {
  if (validateFails()) return;
  int index = cbxUser_->currentIndex();
  if (index < 0) return;
  bool ok = false;
  int entry = cbxUser_->itemData(index).toInt(&ok);
  TEVQ_ASSERT(ok && entry >= 0 && entry < static_cast<int>(users_.size()));
  std::string name = users_[entry].name;
  // The typed password is wiped, in the field as in its bytes, once the key
  // is derived (the key ring keeps it for the saves at the end). It is
  // taken as the release that set it took it: a character ISO-8859-1 lacks
  // counts as "?".
  QByteArray typed = tevq_password_checked(lePassword_);
  struct Wipe {
    QByteArray *bytes;
    ~Wipe() { tevq_password_wipe(bytes); }
  } wipeTyped{&typed};
  const char *password = typed.isEmpty() ? commonDefaultPassword() : typed.constData();
  Globals *g = kesa_->globals();
  int wrong = 0;
  ke_xml_user *user = userLoad(kesa_->datHome(), name.c_str(), password, &wrong, g->cs_rd,
                               app_stack());
  if (!user) {
    if (wrong) {
      tevq_validate_err(lePassword_, "Falsches Kennwort!\n(Evtl. Groß- und Kleinschreibung beachten.)");
      tevq_password_wipe(lePassword_);
    } else if (tev_err_has_code(app_stack(), KE_USER_ERR_FOREIGN_FILE)) {
      // Another user's file in this user's place: refused, and named.
      char *text = tev_err_join(app_stack(), "\n");
      tevq_stdError("%s", text ? text : "");
      tev_free(text);
      tev_err_clear(app_stack());
      tevq_password_wipe(lePassword_);
    } else {
      tevq_err("%s: userLoad() fails", TEV_LOC);
      internal_error(TEV_LOC);
    }
    return;
  }
  ke_xml_user *previousUser = g->user;
  g->user = user;
  ke_xml_keyring *ring = loadKeyring();
  if (!ring) {
    g->user = previousUser;
    ke_xml_user_free(user);
    tevq_err("%s: keyringLoad() fails", TEV_LOC);
    internal_error(TEV_LOC);
    return;
  }
  keepPassword(ring, password);
  tevq_password_wipe(lePassword_);
  // The new pair replaces the old one for good.
  if (previousUser && previousUser != savedUser_) ke_xml_user_free(previousUser);
  if (g->keyring && g->keyring != savedKeyring_) ke_xml_keyring_free(g->keyring);
  g->keyring = ring;
  ke_xml_user_free(savedUser_);
  ke_xml_keyring_free(savedKeyring_);
  savedUser_ = nullptr;
  savedKeyring_ = nullptr;
  if (tev_str_coll(user->name, kRoot) == 0 && keyringUpdateRoot_ && keyringUpdateRoot_() != 0) {
    tevq_err("%s: keyringUpdateRoot() fails", TEV_LOC);
    internal_error(TEV_LOC);
  }
  accept();
}

void tevqKesaLogin::cancel() {
  if (Globals *g = kesa_->globals()) {
    if (savedKeyring_) g->keyring = savedKeyring_;
    if (savedUser_) g->user = savedUser_;
  }
  savedKeyring_ = nullptr;
  savedUser_ = nullptr;
  reject();
}
