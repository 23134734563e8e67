#pragma once
// "Pers.Nr. Vorschlag": which personnel numbers of the current company are in
// use (in any employee file of the periods of the current year and the two
// years before) and which ranges are free. The user takes the first number of
// a free range; the opener reads it with getSelected after acceptance.

#include <vector>

#include "tevqKesaLbxSelect.h"

class QTreeWidgetItem;
class tevqKesaSpool;

class tevqKesaPnrVorschlag : public tevqKesaLbxSelect {
  Q_OBJECT

 public:
  // The highest personnel number (six digits).
  static constexpr int kMaxPnr = 999999;

  // One row of the list: numbers from..to, free or in use.
  struct Range {
    int from;
    int to;
    bool free;
  };

  explicit tevqKesaPnrVorschlag(tevqKesaIf *kesa);

  // The first number of the chosen free range; 0 when no row or a used range
  // is current.
  int getSelected() const;

  // Marks (used[n] = 1) the number of every employee file (main and
  // recalculation files) in the period folders of fkn from year - 2 to year,
  // months 1 to 12. used must hold kMaxPnr + 1 bytes and is not cleared here.
  static void markUsed(const tevqKesaSpool *spool, int fkn, int year, unsigned char *used);
  // The free and used ranges of 1..kMaxPnr, in order.
  static std::vector<Range> buildRanges(const unsigned char *used);

 private slots:
  void on_ueb() override;
  void init() override;
  void lvCurrentChanged(QTreeWidgetItem *item);
};
