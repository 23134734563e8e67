/*
 * Resolves a typed selection number through one of two tables, one per window. Both wrappers share
 * a linear search that ends at the row with number 0.
 */
#include "ke_nav_aw.h"

namespace {

// Typing 11 or 15 leads to 10, which has its own row; 14 stands for itself.
const navAw firmaTable[] = {
    {10, 0}, {11, 10}, {15, 10}, {14, 0}, {12, 0}, {41, 0}, {43, 0}, {42, 0}, {44, 0},
    {59, 0}, {13, 0},  {60, 0},  {62, 0}, {80, 0}, {70, 0}, {86, 0}, {87, 0}, {98, 0},
    {89, 0}, {90, 0},  {61, 0},  {81, 0}, {83, 0}, {82, 0}, {45, 0}, {0, 0},
};

const navAw persTable[] = {
    {20, 0}, {21, 20}, {31, 0}, {41, 0}, {35, 0}, {11, 0}, {22, 0}, {32, 0}, {17, 0},
    {24, 0}, {42, 0},  {52, 0}, {58, 0}, {34, 0}, {23, 0}, {33, 0}, {54, 0}, {57, 0},
    {53, 0}, {16, 0},  {43, 0}, {55, 0}, {59, 0}, {51, 0}, {44, 0}, {76, 0}, {80, 0},
    {73, 0}, {71, 70}, {70, 0}, {75, 0}, {62, 0}, {60, 0}, {15, 0}, {94, 0}, {90, 0},
    {98, 0}, {89, 0},  {96, 0}, {95, 0}, {61, 0}, {64, 0}, {87, 0}, {88, 0}, {45, 0},
    {97, 0}, {85, 0},  {83, 0}, {99, 0},
    // The groups of "Extras 2" and "Extras 3" (federal state, special
    // fields) and the carry-forward button of "Extras 2".
    {74, 0}, {86, 0},  {0, 0},
};

}  // namespace

int navAwLookup(const navAw *table, int number) {
  // Zero marks the end of a table, so it can't be a selection number and counts as not found.
  if (!table || number == 0) return 0;
  // An alias is returned as it stands, without a second lookup: 71 in the employee table gives 70.
  for (const navAw *row = table; row->number != 0; ++row)
    if (row->number == number) return row->alias ? row->alias : row->number;
  return 0;
}

int firmaNavAw(int number) { return navAwLookup(firmaTable, number); }
int persNavAw(int number) { return navAwLookup(persTable, number); }
