#include "tevqKesaPersPage.h"

#include <QLabel>

#include "ke_xml_personal.h"
#include "pers_userdata.h"
#include "tevqKesaKNav.h"
#include "tevqKesaPersPageConnect.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevq_err.h"

tevqKesaPersPage::tevqKesaPersPage(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa, const char *helpKey,
                                   const char *title)
    : tevqKesaDialog(sub, kesa, nullptr, false) {
  notice_ = new QLabel(this);
  notice_->setGeometry(20, 20, 520, 60);
  notice_->setWordWrap(true);
  notice_->setText(QString::fromLatin1(title) +
                   QStringLiteral(": diese Seite ist in dieser Version noch nicht verfügbar."));
  initOnlineHelp(helpKey, nullptr, false);
  tevqKesaPersConnectSub(sub, this, &tevqKesaPersPage::on_validate);
}

void tevqKesaPersPage::syncXML2Widgets(pers_userdata *pu, bool &fail) {
  if (fail) return;
  ++fills_;
  setReadOnly(!pu || !pu->p || (pu->p->is_del != nullptr));
}

void tevqKesaPersPage::syncWidgets2XML(pers_userdata *pu, bool &fail) {
  TEVQ_ASSERT(pu);
  TEVQ_ASSERT(pu->p);
  if (fail) return;
  ++writes_;
}

void tevqKesaPersPage::on_validate(bool &) {}

void tevqKesaPersPage::hdlKNavigateTo(tevqKesaKNav *) {}
