/*
 * Builds and runs the modal dialog for an internal error. Both constructors store their route's
 * connection data and then call init, which copies the error data, splits the message into a
 * technical part and a user sentence, and lays out the collapsed window. The extra height worked
 * out there shifts every later position, so on_detail can switch between two fixed layouts.
 * on_report opens the report dialog on top and closes this one afterwards. A file-wide flag, set
 * while a report runs, makes error dialogs built in that time hide their report button.
 */
#include "tevqKesaError.h"

#include <algorithm>

#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QKeyEvent>

#include <cstring>

#include "http_transfer.h"
#include "tevQApplication.h"
#include "tevQLabel.h"
#include "tevQPushButton.h"
#include "tevQTextEdit.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_icons.h"
#include "tevq_text.h"
#include "tevq_version.h"
#include "tevqKesaErrorReport.h"
#include "win32_registry.h"

namespace {

// Shared by all instances; on_report sets it, and init reads it once while building a dialog.
bool keErrorReportOpen = false;

// Ignores case, so "Assertion failed" matches. Adding 6 to i, rather than subtracting it from the
// unsigned size, keeps texts shorter than six characters from wrapping round: for "ab" the loop
// never starts.
bool keErrorContainsAssert(const std::string &text) {
  for (size_t i = 0; i + 6 <= text.size(); ++i)
    if (strncasecmp(text.c_str() + i, "assert", 6) == 0) return true;
  return false;
}

// Turns null into an empty string, because building a std::string from a null pointer is
// undefined.
std::string keErrorText(const char *text) { return text ? text : ""; }

}  // namespace

bool tevqKesaError::reportDialogOpen() { return keErrorReportOpen; }

void tevqKesaError::execDialog(QWidget *parent, const char *message, const char *fknList,
                               const tev_el_estack *estack, const char *reportDir,
                               const char *email, const char *phone, int fkn,
                               tevDocuments::HttpTransfer *transfer) {
  tevqKesaError dlg(parent, message, fknList, estack, reportDir, email, phone, fkn, transfer);
  tevq_execDialog(&dlg);
}

void tevqKesaError::execDialogFileTransfer(QWidget *parent, const char *message,
                                           const char *fknList, const tev_el_estack *estack,
                                           const char *reportDir, const char *email,
                                           const char *phone, int fkn, const char *url,
                                           const char *usersDir, const char *certDir,
                                           const char *proxyHost, int proxyPort,
                                           const char *proxyUser, const char *proxyPassword,
                                           int timeoutMs, const char *caFile) {
  tevqKesaError dlg(parent, message, fknList, estack, reportDir, email, phone, fkn, url, usersDir,
                    certDir, proxyHost, proxyPort, proxyUser, proxyPassword, timeoutMs, caFile);
  tevq_execDialog(&dlg);
}

tevqKesaError::tevqKesaError(QWidget *parent, const char *message, const char *fknList,
                             const tev_el_estack *estack, const char *reportDir,
                             const char *email, const char *phone, int fkn,
                             tevDocuments::HttpTransfer *transfer)
    : tevQDialog(parent, "tevqKesaError", true), transfer_(transfer) {
  // Only the URL is copied from the transfer object. The pointer itself is kept without ownership,
  // so the object must live at least as long as the dialog.
  if (transfer_) url_ = transfer_->url();
  init(message, fknList, estack, reportDir, email, phone, fkn);
}

// A null proxyHost and an empty one are stored alike as text; hasProxy_ keeps the difference, and
// proxyHost() returns null only for the first. A timeoutMs of 0 or below becomes 60000.
tevqKesaError::tevqKesaError(QWidget *parent, const char *message, const char *fknList,
                             const tev_el_estack *estack, const char *reportDir,
                             const char *email, const char *phone, int fkn, const char *url,
                             const char *usersDir, const char *certDir, const char *proxyHost,
                             int proxyPort, const char *proxyUser, const char *proxyPassword,
                             int timeoutMs, const char *caFile)
    : tevQDialog(parent, "tevqKesaError", true),
      url_(keErrorText(url)),
      hasProxy_(proxyHost != nullptr),
      proxyHost_(keErrorText(proxyHost)),
      proxyUser_(keErrorText(proxyUser)),
      proxyPassword_(keErrorText(proxyPassword)),
      usersDir_(keErrorText(usersDir)),
      certDir_(keErrorText(certDir)),
      caFile_(keErrorText(caFile)),
      proxyPort_(proxyPort),
      timeoutMs_(timeoutMs > 0 ? timeoutMs : 60000) {
  init(message, fknList, estack, reportDir, email, phone, fkn);
}

tevqKesaError::~tevqKesaError() { tev_err_free(estack_); }

void tevqKesaError::init(const char *message, const char *fknList, const tev_el_estack *estack,
                         const char *reportDir, const char *email, const char *phone, int fkn) {
  // The stack is deep-copied, so the caller may clear or free its own while the dialog is open.
  // Without one, a new stack is made, and the destructor has something to free in either case.
  estack_ = estack ? tev_err_copy(estack) : tev_err_new();
  fknList_ = keErrorText(fknList);
  message_ = keErrorText(message);
  reportDir_ = keErrorText(reportDir);
  email_ = keErrorText(email);
  phone_ = keErrorText(phone);
  fkn_ = fkn;

  // Splits at the first marker. In "open failed\t_#_\tBitte warten" it is found at 11 and is 5
  // characters long, so the sentence starts at 16 and message_ keeps "open failed". The sentence
  // must be taken before erase cuts the message.
  size_t marker = message_.find(kHintMarker);
  if (marker != std::string::npos) {
    shown_ = message_.substr(marker + strlen(kHintMarker));
    message_.erase(marker);
  } else {
    shown_ = "Ein interner Fehler ist aufgetreten.";
    // Without a hint, a message that contains "assert" also tells the user that the program will
    // end.
    if (keErrorContainsAssert(message_)) shown_ += " Das Programm wird beendet.";
  }

  tevQApplication *app = tevQApplication::instance();
  setWindowTitle(tevq_l1(app ? app->appName() : "") + QStringLiteral(" - Fehler"));
  // A long message takes the lines it needs and what is below it moves
  // down, as far as the window with its details still fits the screen;
  // beyond that the message scrolls in its place.
  auto *area = new QScrollArea(this);
  area->setFrameShape(QFrame::NoFrame);
  // The label is 480 wide in an area of 500, which leaves room for a vertical scroll bar without
  // the need to scroll sideways.
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setWidgetResizable(false);
  auto *shown = new tevQLabel(shown_.c_str(), area);
  shown->setWordWrap(true);
  shown->setTextFormat(Qt::PlainText);
  // The basic layout already holds 40 pixels of text, so only the height beyond that counts. A
  // text 100 high gives need 60.
  const int need = std::max(0, shown->heightForWidth(480) - 40);
  QScreen *screen = QGuiApplication::primaryScreen();
  const int screenH = screen ? screen->availableGeometry().height() : 768;
  // 600 px with the details, and room for the window system's frame.
  const int room = std::max(40, screenH - 600 - 60);
  // On a screen 768 high, room is 768 - 660 = 108. A need of 60 is met in full and the window
  // becomes 205 high; a need of 200 is cut to 108, and the label, 240 high, scrolls in an area of
  // 148.
  extra_ = std::min(need, room);
  shown->resize(480, 30 + need + 10);
  area->setWidget(shown);
  area->setGeometry(90, 50, 500, 30 + extra_ + 10);
  shownArea_ = area;
  setFixedSize(600, 145 + extra_);
  auto *icon = new tevQLabel(this);
  icon->setGeometry(10, 10, 80, 80);
  icon->setAlignment(Qt::AlignCenter);
  icon->setPixmap(tevq_icon(tevq_icon_kind::Failure));
  auto *hotline = new tevQLabel(
      keErrorReportOpen ? "Bitte wenden Sie sich an unsere Hotline."
                        : "Bitte senden Sie einen Fehlerbericht oder wenden Sie sich an unsere "
                          "Hotline.",
      this);
  hotline->setGeometry(90, 15, 500, 30);
  detailsLabel_ = new tevQLabel("Details:", this);
  detailsLabel_->setGeometry(10, 215 + extra_, 100, 15);
  detailsLabel_->hide();
  line_ = new QFrame(this);
  line_->setFrameStyle(QFrame::HLine | QFrame::Sunken);

  detail_ = new tevQPushButton("Details einblenden", this);
  connect(detail_, &QPushButton::clicked, this, &tevqKesaError::on_detail);
  report_ = new tevQPushButton("Fehlerbericht senden", this);
  connect(report_, &QPushButton::clicked, this, &tevqKesaError::on_report);
  // The button is hidden but still created, because placeButtons and reportButton() use it in
  // every case.
  if (keErrorReportOpen) report_->hide();
  close_ = new tevQPushButton("Schließen", this);
  close_->setAccel(Qt::Key_F4);
  close_->setAccel(Qt::Key_F12);
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
  placeButtons(110 + extra_);
  line_->setGeometry(2, 95 + extra_, 596, 4);
}

// Only the row's height on the window changes between the layouts. In both, the buttons end 10
// pixels above the lower edge: 110 + 25 + 10 = 145 collapsed, 565 + 25 + 10 = 600 expanded.
void tevqKesaError::placeButtons(int y) {
  detail_->setGeometry(10, y, 130, 25);
  report_->setGeometry(360, y, 140, 25);
  close_->setGeometry(510, y, 80, 25);
}

void tevqKesaError::keyPressEvent(QKeyEvent *event) {
  // A plain Escape does not close the dialog.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    // Accepting the event without passing it on keeps it from QDialog, which would reject the
    // dialog on Escape. Escape with a modifier still goes to the base class.
    event->accept();
    return;
  }
  tevQDialog::keyPressEvent(event);
}

std::string tevqKesaError::stackText() const {
  // The joined text belongs to this method, so it is copied into the string before it is freed. A
  // null result gives an empty text.
  char *joined = tev_err_join(estack_, "\n");
  std::string out = joined ? joined : "";
  tev_free(joined);
  return out;
}

std::string tevqKesaError::detailsText() const {
  tevQApplication *app = tevQApplication::instance();
  std::string out = std::string("AppInfo:\nProgramm: ") + (app ? app->appName() : "") +
                    "\nVersion: " + ke_version() + "\nBetriebssystem: " + win32OsDescription() +
                    "\n";
  // The UUID and FKN lines are left out when empty. The first character of uuid() is read
  // directly, so it must not return null.
  if (app && *app->uuid()) out += std::string("UUID: ") + app->uuid() + "\n";
  if (!fknList_.empty()) out += "FKN(s): " + fknList_ + "\n";
  out += "\nErrorStack:\n\n" + stackText();
  return out;
}

void tevqKesaError::on_detail() {
  // The edits can be used here without a null check, since detailsShown_ becomes true only after
  // they have been made.
  if (detailsShown_) {
    setFixedSize(600, 145 + extra_);
    line_->setGeometry(2, 95 + extra_, 596, 4);
    placeButtons(110 + extra_);
    detail_->setText("Details einblenden");
    messageEdit_->hide();
    detailsEdit_->hide();
    detailsLabel_->hide();
    detailsShown_ = false;
    return;
  }
  // Both edits are made together, so testing one is enough. Their text is set only this once;
  // later expansions show the same widgets again.
  if (!messageEdit_) {
    messageEdit_ = new tevQTextEdit(this);
    messageEdit_->setGeometry(10, 95 + extra_, 580, 115);
    messageEdit_->setReadOnly(true);
    messageEdit_->setHtml(QStringLiteral("<qt><p>") + tevq_l1(message_) +
                          QStringLiteral("</p></qt>"));
    detailsEdit_ = new tevQTextEdit(this);
    detailsEdit_->setGeometry(10, 230 + extra_, 580, 310);
    detailsEdit_->setReadOnly(true);
    detailsEdit_->setPlainText(tevq_l1(detailsText()));
  }
  // From top to bottom, without extra_: message 95 to 210, label 215 to 230, details 230 to 540,
  // line at 550, buttons at 565. A change to one height means moving everything below it, and the
  // 600 in init's room calculation as well.
  setFixedSize(600, 600 + extra_);
  line_->setGeometry(2, 550 + extra_, 596, 4);
  placeButtons(565 + extra_);
  messageEdit_->show();
  detailsEdit_->show();
  detailsLabel_->show();
  detail_->setText("Details ausblenden");
  detailsShown_ = true;
}

void tevqKesaError::on_report() {
  tevqKesaErrorReport report(this);
  // Checked before the flag is set, so this early return leaves the flag false and the error
  // dialog open for another try.
  if (!report.isValid()) {
    tevq_err("%s: tevqKesaErrorReport constructor fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  // The flag must span the whole modal run, so that an error dialog built during the report does
  // not offer a further report.
  keErrorReportOpen = true;
  tevq_execDialog(&report);
  keErrorReportOpen = false;
  // The error dialog closes once the report dialog has ended, whatever its result, which is not
  // looked at.
  accept();
}
