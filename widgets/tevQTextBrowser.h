#pragma once
// Rich-text view whose links do not navigate: a click emits activated().

#include <QTextBrowser>

class tevQTextBrowser : public QTextBrowser {
  Q_OBJECT

 public:
  explicit tevQTextBrowser(QWidget *parent = nullptr);

 signals:
  void activated(const QString &name);

 protected:
  void doSetSource(const QUrl &name, QTextDocument::ResourceType type) override;
};
