/*
 * Fetches from the portal in a background thread, on a timer or on request, and reports the
 * outcome through one tool button. create() makes the thread, on_portal starts a pass in it, and
 * on_portal_finished, driven by a second timer, takes the thread's log entries and sorts them into
 * a news text and an error text. Which of these texts is filled decides the button's state, and a
 * click shows and empties one of them. stop() asks a running pass to end and waits for a limited
 * time; the destructor waits without limit.
 */
#include "tevqKesaPortal.h"

#include <QDateTime>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <cstring>

#include "TevPortalConnection.h"
#include "TevPortalLog.h"
#include "TevPortalLogEntry.h"
#include "ke_xml_config.h"
#include "tev_estack.h"
#include "tevqKesaIf.h"
#include "tevqKesaInfo.h"
#include "tevqKesaInfoDialog.h"
#include "tevqKesaLog.h"
#include "tevqKesaPortalState.h"
#include "tevqPortalLock.h"
#include "tevqPortalThread.h"

namespace {

const QString kPortalNoticeTitle = QStringLiteral("Portal-Benachrichtigungen");

// The three status pictures: a grey, a green and a red disc.
QPixmap portalStatusIcon(const QColor &color) {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(color.darker(140));
  g.setBrush(color);
  // The disc spans 1.5 to 14.5 in the 16 pixel square, so the outline, half a pixel to either side
  // of that edge, is not clipped.
  g.drawEllipse(QRectF(1.5, 1.5, 13, 13));
  return p;
}

// Exactly "1" counts as on; null, an empty string or "true" is off.
bool portalConfigIsOn(const char *value) { return value && strcmp(value, "1") == 0; }

// The entries carry UTF-8; the program log and the error stacks Latin-1.
std::string portalLatin1(const std::string &utf8) {
  return std::string(QString::fromStdString(utf8).toLatin1().constData());
}

}  // namespace

tevqKesaPortal::tevqKesaPortal(tevqKesaIf *kesa_, QWidget *window, QToolButton *button,
                               std::function<void(bool)> showButton)
    : kesa(kesa_),
      window_(window),
      tbNewDocs(button),
      showButton_(std::move(showButton)),
      portalTimer(new QTimer(this)),
      portalDoneTimer(new QTimer(this)) {
  // The index is the status code that syncPortalStatus computes: 0 nothing to tell, 1 news, 2
  // errors.
  icons_[0] = portalStatusIcon(QColor(160, 160, 160));
  icons_[1] = portalStatusIcon(QColor(40, 150, 60));
  icons_[2] = portalStatusIcon(QColor(200, 30, 30));
  connect(portalTimer, &QTimer::timeout, this, &tevqKesaPortal::on_portal);
  connect(portalDoneTimer, &QTimer::timeout, this, &tevqKesaPortal::on_portal_finished);
  if (tbNewDocs) connect(tbNewDocs, &QToolButton::clicked, this, &tevqKesaPortal::on_portal_status);
}

tevqKesaPortal::~tevqKesaPortal() {
  // With both timers stopped, no further tick can start a pass or collect entries during the wait
  // below.
  portalTimer->stop();
  portalDoneTimer->stop();
  if (portalThread) {
    kesa->portalState()->setRunning(false);
    // The pass reads the working state: it must end before that goes.
    portalThread->wait();
  }
  tev_err_free(portalEstack);
}

void tevqKesaPortal::setDelays(int firstPollMs, int collectMs) {
  firstPollMs_ = firstPollMs;
  collectMs_ = collectMs;
  // A running collect timer takes the new delay at once; the first-poll delay is used at the next
  // initPortalPolling().
  if (portalDoneTimer->isActive()) portalDoneTimer->start(collectMs_);
}

// Later calls do nothing once the thread exists. The lock file is used just for an archive on a
// network path; otherwise the thread gets a null lock.
void tevqKesaPortal::create() {
  if (portalThread) return;
  QString archive;
  if (tevqPortalThread::createPath(kesa, -1, &archive) && tevqPortalThread::isNetworkPath(archive))
    portalLock = std::make_unique<tevqPortalLock>(
        600, tevqPortalThread::createFilename(archive, QStringLiteral("portal.lock")),
        QDateTime::currentDateTime());
  portalThread = std::make_unique<tevqPortalThread>(kesa, portalLock.get());
  portalDoneTimer->start(collectMs_);
}

// In milliseconds; a missing configuration or value gives 10000, that is 10 s.
int tevqKesaPortal::portalPollInterval() const {
  const ke_xml_config *c = kesa->config();
  if (!c || !c->dta_portal_poll_interval) return 10000;
  return atoi(c->dta_portal_poll_interval);
}

// Interval "60000" starts the timer and shows the button. "-1" leaves the timer stopped but shows
// the button, which then requests each pass, and the result is false. Another negative value, an
// empty one or a switched-off portal stops the timer and hides the button.
bool tevqKesaPortal::initPortalPolling() {
  const ke_xml_config *c = kesa->config();
  const bool on = c && portalConfigIsOn(c->fl_dta_portal);
  const bool intervalSet = c && c->dta_portal_poll_interval && *c->dta_portal_poll_interval;
  const int interval = intervalSet ? atoi(c->dta_portal_poll_interval) : 0;
  if (on && intervalSet && interval >= 0) {
    // The first tick comes after the short start delay; on_portal then changes the timer to the
    // configured interval.
    portalTimer->start(firstPollMs_);
    if (showButton_) showButton_(true);
    return true;
  }
  portalTimer->stop();
  if (showButton_) showButton_(on && intervalSet && interval == -1);
  return false;
}

void tevqKesaPortal::on_portal() {
  tevqKesaLog *log = kesa->log();
  if (portalThread) {
    if (log) log->info("Portal: portalThread");
    if (portalThread->isBigError()) {
      if (log) log->info("Portal: portalThread->isBigError()");
    } else if (!portalThread->isRunning()) {
      if (log) log->info("Portal: !portalThread->running()");
      // Reached when the previous pass has ended, so passes do not overlap; a tick during a
      // running pass just waits for the next one.
      portalThread->startPass();
    }
  }
  // A negative interval polls only on request: the timer stays stopped.
  const int interval = portalPollInterval();
  if (interval >= 0)
    portalTimer->start(interval);
  else
    portalTimer->stop();
}

void tevqKesaPortal::on_portal_finished() {
  // While showPortalStatus has the poll timer stopped, this keeps new entries away from the texts
  // and the stack being shown. A requested pass runs without that timer, so onRequest_ lets its
  // entries through.
  if (!portalThread || !(portalTimer->isActive() || onRequest_)) return;
  if (!portalEstack) portalEstack = tev_err_new();
  // Asked before the entries are taken: a pass that has ended has left all of
  // its entries.
  const bool passOver = !portalThread->isRunning();
  const TevPortalLog entries = portalThread->getErrors(true);
  tevqKesaLog *log = kesa->log();
  for (const TevPortalLogEntry &entry : entries.entries()) {
    // The copy is recoded for the stack and the log; the pieces for the user are built from the
    // UTF-8 original.
    TevPortalLogEntry e = entry;
    e.setMessage(portalLatin1(entry.message()));
    e.setDetail(portalLatin1(entry.detail()));
    QString *target = nullptr;
    QString piece;
    if (e.level() == TEVQ_PORTAL_RESULT_NEW_DOCUMENTS) {
      // The notice is the thread's own HTML, made of numbers.
      target = &portalNewsText;
      piece = QString::fromStdString(entry.detail());
    } else if ((e.level() == TEVQ_PORTAL_RESULT_LOGIN || e.level() == TEVQ_PORTAL_RESULT_FILE) &&
               TevPortalLogEntry::toEstack(portalEstack, e, true)) {
      // Texts from the portal and from files: never markup.
      target = &portalErrorText;
      piece = QStringLiteral("<b>%1</b><br>%2")
                  .arg(QString::fromStdString(entry.message()).toHtmlEscaped(),
                       QString::fromStdString(entry.detail()).toHtmlEscaped());
    }
    // Every entry is handled here: logged, and the ones the user is told
    // about kept on the portal's own stack until the button shows them. None
    // stays behind on the process-wide stack, where a later, unrelated report
    // (or the end of the program) would show it again.
    if (log) log->info("Portal: '%s'", e.toString().c_str());
    if (target) {
      if (!target->isEmpty()) *target += QStringLiteral("<br>");
      *target += piece;
    }
  }
  // Cleared before syncPortalStatus(), which enables the button again according to this flag.
  if (onRequest_ && passOver) onRequest_ = false;
  syncPortalStatus();
}

void tevqKesaPortal::syncPortalStatus() {
  // Errors go before news. With both texts filled the code is 2; a click shows and clears the
  // errors, the code becomes 1, and the next click shows the news.
  portalStatusCode = !portalErrorText.isEmpty() ? 2 : !portalNewsText.isEmpty() ? 1 : 0;
  setPortalStatus(portalStatusCode);
}

void tevqKesaPortal::setPortalStatus(int status) {
  portalReachable =
      portalThread && TevPortalConnection::isReachable(portalThread->curlCode());
  // Overrides the local status alone: portalStatusCode still says which text is waiting. Without a
  // thread the portal counts as unreachable too.
  if (!portalReachable) status = 2;
  if (!tbNewDocs) return;
  QString text;
  switch (status) {
    case 1: text = QStringLiteral("Portalabruf erfolgreich"); break;
    case 2:
      text = portalReachable ? QStringLiteral("Probleme beim Portalabruf")
                             : QStringLiteral("Portalverbindung nicht möglich");
      break;
    default: text = QStringLiteral("Informationen zum Portalabruf"); break;
  }
  tbNewDocs->setIcon(QIcon(icons_[status >= 0 && status <= 2 ? status : 0]));
  tbNewDocs->setText(text);
  tbNewDocs->setToolTip(text);
  tbNewDocs->setToolButtonStyle(status == 0 ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
  tbNewDocs->setEnabled(!onRequest_);
}

void tevqKesaPortal::showPortalStatus() {
  portalTimer->stop();
  // Tested first, and the collected texts stay untouched, so they can still be shown once the
  // portal is reachable.
  if (!portalReachable) {
    const QString text =
        QStringLiteral("Es konnte keine Verbindung zu %1 aufgebaut werden. Bitte überprüfen Sie "
                       "Ihre Internetverbindung oder versuchen Sie es später erneut. Bleibt das "
                       "Problem bestehen, wenden Sie sich bitte an uns.")
            .arg(QString::fromStdString(kesa->portalUrl()));
    (new tevqKesaInfoDialog(window_, kesa, kPortalNoticeTitle, text, true))->show();
  } else if (portalStatusCode == 2) {
    const QByteArray text = portalErrorText.toLatin1();
    kesa->errMessage(text.constData(), portalEstack);
    portalErrorText.clear();
    // Text and stack describe the same entries and are emptied together, or the next report would
    // repeat old errors.
    if (portalEstack) tev_err_clear(portalEstack);
  } else if (portalStatusCode == 1) {
    const QString text = portalNewsText;
    portalNewsText.clear();
    tevqKesaInfo::showInfo(kesa, kPortalNoticeTitle, text);
  }
  syncPortalStatus();
  const ke_xml_config *c = kesa->config();
  const int interval = portalPollInterval();
  // The value itself is tested as well, because portalPollInterval() answers a missing one with
  // 10000 and would start a polling that initPortalPolling() refuses.
  if (c && portalConfigIsOn(c->fl_dta_portal) && c->dta_portal_poll_interval && interval >= 0)
    portalTimer->start(interval);
}

void tevqKesaPortal::on_portal_status() {
  const ke_xml_config *c = kesa->config();
  const bool onRequest = c && c->dta_portal_poll_interval && atoi(c->dta_portal_poll_interval) == -1;
  // Waiting results come first: with code 1 or 2 the click shows them, and a new pass is requested
  // when nothing is left to show.
  if (onRequest && portalStatusCode == 0) {
    onRequest_ = true;
    QTimer::singleShot(0, this, &tevqKesaPortal::on_portal);
    if (tbNewDocs) {
      tbNewDocs->setText(QStringLiteral("Bitte warten..."));
      tbNewDocs->setToolButtonStyle(Qt::ToolButtonTextOnly);
      tbNewDocs->setEnabled(false);
    }
    return;
  }
  showPortalStatus();
}

// True when no pass is running any more, false when one outlasts waitMs; the thread object stays
// in either case.
bool tevqKesaPortal::stop(int waitMs) {
  portalTimer->stop();
  portalDoneTimer->stop();
  if (!portalThread) return true;
  kesa->portalState()->setRunning(false);
  if (!portalThread->isRunning()) return true;
  return portalThread->wait(QDeadlineTimer(waitMs));
}
