#include "tevqKesaPersNew.h"

#include <QLabel>

#include "tevqKesaPushButton.h"

tevqKesaPersNew::tevqKesaPersNew(tevqKesaIf *kesa, int psgrp, QWidget *parent)
    : tevqKesaDialog(parent, kesa, nullptr, true), psgrp_(psgrp) {
  setWindowTitle(QStringLiteral("t.e.v. KesaOnline - Neuer Mitarbeiter"));
  setFixedSize(420, 140);
  auto *text = new QLabel(this);
  text->setGeometry(15, 15, 390, 60);
  text->setWordWrap(true);
  text->setText(QStringLiteral(
      "Der Assistent für neue Mitarbeiter ist in dieser Version noch nicht verfügbar."));
  auto *close = new tevqKesaPushButton("&Schließen", this);
  close->setGeometry(320, 100, 85, 28);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  valid_ = true;
}
