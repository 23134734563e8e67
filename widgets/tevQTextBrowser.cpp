/*
 * Turns link clicks and requests for a new source into activated() with the URL as text, loading
 * no document.
 */
#include "tevQTextBrowser.h"

tevQTextBrowser::tevQTextBrowser(QWidget *parent) : QTextBrowser(parent) {
  setOpenLinks(false);
  setOpenExternalLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this,
          [this](const QUrl &url) { emit activated(url.toString()); });
}

void tevQTextBrowser::doSetSource(const QUrl &name, QTextDocument::ResourceType) {
  emit activated(name.toString());
}
