#include "tevqKesaPersDeuvGeb.h"

#include <QLabel>

#include "tevqKesaPushButton.h"

tevqKesaPersDeuvGeb::tevqKesaPersDeuvGeb(QWidget *parent, tevqKesaIf *kesa,
                                         const l_xml2_el_personal *)
    : tevqKesaDialog(parent, kesa, "pers_deuv_geb", true) {
  setWindowTitle(QStringLiteral("Geburtsdaten"));
  setFixedSize(420, 140);
  auto *text = new QLabel(this);
  text->setGeometry(15, 15, 390, 60);
  text->setWordWrap(true);
  text->setText(QStringLiteral("Die Eingabe der Geburtsdaten ist in dieser Version noch nicht "
                               "verfügbar."));
  auto *close = new tevqKesaPushButton("&Schließen", this);
  close->setGeometry(320, 100, 85, 28);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  ok_ = true;
}

int tevqKesaPersDeuvGeb::getData(l_xml2_el_personal *) { return 0; }
