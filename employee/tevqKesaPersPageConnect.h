#pragma once
// Connects a page of the employee window to the page protocol of its sub tab
// (fill, write-back, validation, navigation to a check result) or to that of
// the new-employee wizard (fill, write-back, validation of a wizard page).

#include "pers_userdata.h"
#include "tevqKesaPersNew.h"
#include "tevqKesaPersTab2Sub.h"

// validate: the page's slot for the sub tab's validation; null for a page
// without one.
template <class Page>
void tevqKesaPersConnectSub(tevqKesaPersTab2Sub *sub, Page *page, void (Page::*validate)(bool &)) {
  if (!sub) return;
  QObject::connect(sub, qOverload<pers_userdata *, bool &>(&tevqKesaPersTab2Sub::syncXML2Widgets),
                   page, &Page::syncXML2Widgets);
  QObject::connect(sub, qOverload<pers_userdata *, bool &>(&tevqKesaPersTab2Sub::syncWidgets2XML),
                   page, &Page::syncWidgets2XML);
  if (validate)
    QObject::connect(sub, qOverload<bool &>(&tevqKesaPersTab2Sub::validate), page, validate);
  QObject::connect(sub, &tevqKesaPersTab2Sub::kNavigateTo, page, &Page::hdlKNavigateTo);
}

template <class Page>
void tevqKesaPersConnectSub(tevqKesaPersTab2Sub *sub, Page *page) {
  tevqKesaPersConnectSub(sub, page, &Page::onValidate);
}

template <class Page>
void tevqKesaPersConnectWizard(tevqKesaPersNew *wizard, Page *page) {
  if (!wizard) return;
  QObject::connect(wizard, &tevqKesaPersNew::syncXML2Widgets, page, &Page::syncXML2Widgets);
  QObject::connect(wizard, &tevqKesaPersNew::syncWidgets2XML, page, &Page::syncWidgets2XML);
  QObject::connect(wizard, &tevqKesaPersNew::validatePage, page, &Page::onValidatePage);
}
