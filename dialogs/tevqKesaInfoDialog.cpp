#include "tevqKesaInfoDialog.h"

#include <QImage>
#include <QPixmap>

#include "ke_embed_ke_dialogs.h"
#include "tevQFrame.h"
#include "tevQLabel.h"
#include "tevQTextEdit.h"
#include "tevqKesaPushButton.h"

tevqKesaInfoDialog::tevqKesaInfoDialog(QWidget *parent, tevqKesaIf *kesa_, const QString &name,
                                       const QString &text, bool failure)
    : tevqKesaDialog(parent, kesa_, nullptr, true), failure_(failure) {
  setObjectName(name);
  setFixedSize(400, 150);
  setCaption(QStringLiteral("t.e.v. KesaOnline - Informationen"));

  picture_ = new tevQLabel(this);
  picture_->setGeometry(10, 10, 80, 80);
  picture_->hide();
  QImage image;
  const bool loaded =
      failure ? image.loadFromData(ke_embed_info_failure_gif, int(ke_embed_info_failure_gif_len), "GIF")
              : image.loadFromData(ke_embed_info_success_gif, int(ke_embed_info_success_gif_len), "GIF");
  if (loaded) {
    picture_->setPixmap(QPixmap::fromImage(image));
    picture_->show();
  }

  text_ = new tevQTextEdit(this);
  text_->setGeometry(100, 10, 290, 75);
  text_->setReadOnly(true);
  text_->setAcceptRichText(false);
  text_->setPlainText(text);

  auto *line = new tevQFrame(this, nullptr);
  line->setGeometry(2, 100, 396, 4);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);

  ok_ = new tevqKesaPushButton("Schließen", this);
  ok_->setObjectName(QStringLiteral(":pb_ok"));
  ok_->setGeometry(310, 115, 80, 25);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &tevqKesaInfoDialog::on_ok);

  initOnlineHelp("infoDialog");
}

void tevqKesaInfoDialog::on_ok() { accept(); }
