#pragma once
// The line below a search list that says what the search found ("2
// Finanzämter gefunden", "kein Finanzamt gefunden"), so that a search that
// finds nothing does not look like one that found something; a window may
// add a hint of its own to the text for no hit. Empty while nothing is
// searched.

#include <QLabel>
#include <QString>

class tevqKesaSearchHint : public QLabel {
  Q_OBJECT

 public:
  // one, many: what is searched, singular and plural ("Finanzamt",
  // "Finanzämter"); none: the text for no hit ("kein Finanzamt gefunden").
  tevqKesaSearchHint(QWidget *parent, const QString &one, const QString &many, const QString &none);

  // Added after the text for no hit (empty: none).
  void setNoneHint(const QString &hint) { noneHint_ = hint; }
  // The result of a search for text that found hits rows; an empty text
  // (nothing searched) empties the line.
  void showResult(const QString &text, int hits);
  // Whether the last search found nothing.
  bool nothingFound() const { return nothing_; }

 private:
  QString one_, many_, none_, noneHint_;
  bool nothing_ = false;
};
