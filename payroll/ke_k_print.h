#pragma once
// The control check's message list painted as a paged protocol
// ("Kontrolle: Hinweis-/Fehlerprotokoll"): a head with the page number on
// every page, the title on the first, a heading per employee (and the
// company) with lines above and below, each message with its label and code
// beside its text. A message is never broken over two pages.

#include <QString>
#include <QStringList>

class QPainter;
class QPrinter;
struct ke_xml_k;
struct mx_const;

// text without its link markup (anchors keep their words, "@" pairs their
// content) and with its character references resolved, word-wrapped to lines
// of at most width characters, replacing lines. False (lines untouched) when
// width is below 1.
bool keKPreparePrint(const QString &text, int width, QStringList &lines);

// Paints list on printer (painter already begun on it); fkn, mo and year go
// into the title; each message is labelled by its type ("Fehler" or
// "Hinweis"), as the view shows it. constants (may be null) are those of the
// period.
// Returns the number of pages painted.
int keKPrintProt(QPainter *painter, QPrinter *printer, const ke_xml_k *list, int fkn, int mo,
                 int year, const mx_const *constants);
