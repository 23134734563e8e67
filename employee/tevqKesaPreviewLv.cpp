/*
 * Shows a read-only snapshot of the wage-type rows of a page. The constructor does all the work:
 * it copies the texts of the first four columns, and later changes on the page do not reach the
 * list.
 */
#include "tevqKesaPreviewLv.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "tevqKesaListView.h"
#include "tevqKesaPersFix.h"
#include "tevqKesaPushButton.h"

tevqKesaPreviewLv::tevqKesaPreviewLv(tevqKesaIf *kesa, tevqKesaPersFix *page)
    : tevqKesaDialog(page, kesa, "preview_lv", true) {
  setWindowTitle(QStringLiteral("Vorschau Abrechnungsliste"));
  resize(600, 400);
  auto *outer = new QVBoxLayout(this);
  lv_ = new QTreeWidget(this);
  lv_->setRootIsDecorated(false);
  lv_->setHeaderLabels({QStringLiteral("LA"), QStringLiteral("Bezeichnung"),
                        QStringLiteral("Betrag"), QStringLiteral("Std-Satz")});
  // Without a page the list stays empty.
  if (page)
    for (int i = 0; i < page->listView()->topLevelItemCount(); ++i) {
      QTreeWidgetItem *src = page->listView()->topLevelItem(i);
      // The new item is added to lv_ by its constructor, and lv_ owns it from then on.
      new QTreeWidgetItem(lv_, {src->text(0), src->text(1), src->text(2), src->text(3)});
    }
  outer->addWidget(lv_);
  auto *buttons = new QHBoxLayout();
  buttons->addStretch();
  auto *close = new tevqKesaPushButton("&Schließen", this);
  buttons->addWidget(close);
  outer->addLayout(buttons);
  connect(close, &QPushButton::clicked, this, &tevqKesaPreviewLv::accept);
}
