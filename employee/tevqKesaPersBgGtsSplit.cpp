#include "tevqKesaPersBgGtsSplit.h"

#include <QLabel>

#include "tevqKesaPushButton.h"

tevqKesaPersBgGtsSplit::tevqKesaPersBgGtsSplit(QWidget *parent, tevqKesaIf *kesa,
                                               const l_xml2_el_personal *)
    : tevqKesaDialog(parent, kesa, "pers_bg_gts_split", true) {
  setWindowTitle(QStringLiteral("Aufteilung Gefahrtarifstellen"));
  setFixedSize(420, 140);
  auto *text = new QLabel(this);
  text->setGeometry(15, 15, 390, 60);
  text->setWordWrap(true);
  text->setText(QStringLiteral("Die Aufteilung auf mehrere Gefahrtarifstellen ist in dieser "
                               "Version noch nicht verfügbar."));
  auto *close = new tevqKesaPushButton("&Schließen", this);
  close->setGeometry(320, 100, 85, 28);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  ok_ = true;
}

int tevqKesaPersBgGtsSplit::syncWidgets2XML(l_xml2_el_personal *) { return 0; }
