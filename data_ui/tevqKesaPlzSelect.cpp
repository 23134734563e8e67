/*
 * Lists the towns that the loaded postal-code table holds for one code and keeps the one taken.
 * The constructor sets up columns and signals, then fills the list through init(); on_ueb() copies
 * the current row's town into ort_ before it accepts, so getOrt() has it once the dialog closes.
 */
#include "tevqKesaPlzSelect.h"

#include <cstring>

#include "globals.h"
#include "globals_company.h"
#include "tevQListViewItem.h"
#include "tevqKesaIf.h"
#include "tevqKesaListView.h"
#include "tevqKesaPushButton.h"

tevqKesaPlzSelect::tevqKesaPlzSelect(tevqKesaIf *kesa, const char *plz)
    : tevqKesaLbxSelect(kesa, "plz_select"), plz_(plz ? plz : "") {
  setWindowTitle(QStringLiteral("Ort auswählen"));
  list()->setHeaderLabels({QStringLiteral("PLZ"), QStringLiteral("Ort")});
  list()->setColumnWidth(0, 60);
  list()->setAutoResizeColumn(1);
  list()->setRootIsDecorated(false);
  connect(list(), &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem *item) { uebButton()->setEnabled(item != nullptr); });
  // A virtual call within a constructor reaches this class's init(), not an override in a further
  // derived class.
  init();
}

void tevqKesaPlzSelect::init() {
  list()->clear();
  Globals *g = kesaIf() ? kesaIf()->globals() : nullptr;
  if (g && g->plz) {
    for (xml2_list *l = g->plz->plz_list; l; l = l->next) {
      auto *e = static_cast<ke_xml_plz_el *>(l->v);
      if (!e || !e->plz || plz_ != e->plz) continue;
      new tevQListViewItem(list(), {QString::fromLatin1(e->plz),
                                    QString::fromLatin1(e->ort ? e->ort : "")});
    }
  }
  if (list()->topLevelItemCount() > 0) list()->setCurrentItem(list()->topLevelItem(0));
  // Set here too, because a list that stays empty reports no change of its current item.
  uebButton()->setEnabled(list()->currentItem() != nullptr);
  list()->setFocus();
}

void tevqKesaPlzSelect::on_ueb() {
  QTreeWidgetItem *it = list()->currentItem();
  if (!it) return;
  ort_ = it->text(1).toLatin1().toStdString();
  accept();
}
