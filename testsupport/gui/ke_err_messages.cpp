/*
 * Turns each errMessage signal into one string in texts, from construction until destruction
 * disconnects and switches the emitting off.
 */
#include "ke_err_messages.h"

#include <QObject>

#include "tev_estack.h"
#include "tev_mem.h"
#include "tevQApplication.h"

KeErrMessages::KeErrMessages(tevQApplication *app) : app_(app) {
  app_->setEmitErrMessage(true);
  conn_ = QObject::connect(app_, &tevQApplication::errMessage,
                           [this](const char *text, tev_el_estack *stack) {
                             std::string s = text ? text : "";
                             char *t = stack ? tev_err_join(stack, "\n") : nullptr;
                             // With a null text the entry starts with the newline.
                             if (t) s += "\n" + std::string(t);
                             tev_free(t);
                             texts.push_back(s);
                           });
}

KeErrMessages::~KeErrMessages() {
  // The lambda holds this and was connected without a context object, so only this call ends the
  // connection with the catcher.
  QObject::disconnect(conn_);
  app_->setEmitErrMessage(false);
}
