#pragma once
// The begin and end of every print-out: a print that cannot be made (a PDF
// file in a folder that does not exist or may not be written, a printer
// that is gone) is told to the clerk in an error box naming the file or the
// printer, instead of ending without a word.

class QPainter;
class QPrinter;

// Begins painting on the printer the clerk chose; false (the box shown)
// when the printer or its file cannot be opened.
bool tevqPrintBegin(QPainter *painter, QPrinter *printer);
// Ends the painting; false (the box shown) when the print-out could not be
// completed.
bool tevqPrintEnd(QPainter *painter, QPrinter *printer);
// The box of a print-out that cannot be made, for a caller that prepares the
// printer's file itself.
void tevqPrintRefused(const QPrinter *printer);
