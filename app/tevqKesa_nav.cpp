// The navigation window of the main window: present while the configuration
// switches navigation on.

#include <functional>

#include <QEvent>
#include <QObject>
#include <QTimer>

#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "tev_estack.h"
#include "tevqKesa.h"
#include "tevqKesaNav.h"
#include "tevqKesaState.h"
#include "tevq_err.h"

namespace {

// Tells when the watched window is closed, however it is closed (its own
// keys and buttons, or the window's title bar).
class CloseWatch : public QObject {
 public:
  CloseWatch(QObject *parent, std::function<void()> fn) : QObject(parent), fn_(std::move(fn)) {}
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Close) fn_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> fn_;
};

}  // namespace

void tevqKesa::syncNavWindow() {
  const ke_xml_config *c = state_->config();
  const bool wanted = c && ke_xml_same_text(c->fl_in_nav, "1");
  auto *nav = qobject_cast<tevqKesaNav *>(state_->navWindow());
  if (wanted && !nav) {
    nav = new tevqKesaNav(state_, this);
    nav->setWindowFlag(Qt::Window, true);
    state_->setNavWindow(nav);
    // Handled once the window's close is over: the handler removes it.
    nav->installEventFilter(new CloseWatch(nav, [this] {
      QTimer::singleShot(0, this, &tevqKesa::navClosed);
    }));
    connect(nav, &tevqKesaNav::navigate, state_, &tevqKesaState::hdlNav);
    connect(state_, &tevqKesaIf::navChanged, nav, &tevqKesaNav::hdlNavChanged);
    nav->show();
  } else if (!wanted && nav) {
    nav->saveWinPos();
    state_->setNavWindow(nullptr);
    // The window may be the sender of the signal that brought us here.
    nav->hide();
    nav->deleteLater();
  }
}

void tevqKesa::navClosed() {
  ke_xml_config *c = state_->config();
  TEVQ_ASSERT(c);
  if (!ke_xml_same_text(c->fl_in_nav, "1")) {
    syncNavWindow();
    return;
  }
  ke_xml_set_text(&c->fl_in_nav, nullptr);
  // The notification runs hdlConfigChanged, which removes the window. A
  // configuration that cannot be written is reported; the window goes anyway.
  if (state_->wrConfig(true) != 0) {
    tevq_err("%s: wrConfig() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    syncNavWindow();
  }
}
