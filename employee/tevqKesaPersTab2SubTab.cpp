#include "tevqKesaPersTab2SubTab.h"

#include "tevqKesaPersTab2Sub.h"

tevqKesaPersTab2SubTab::tevqKesaPersTab2SubTab(tevqKesaPersTab2Sub *sub)
    : QTabWidget(sub), sub_(sub) {}
