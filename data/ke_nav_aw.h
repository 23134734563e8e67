#pragma once
// Selection numbers of the company and employee windows: the numbers typed
// into the navigation window's selection field that lead to a field group of
// one of those windows. A few numbers are aliases of another one.

// One row {number, alias}; alias 0: the number stands for itself. A table
// ends with the row {0, 0}.
struct navAw {
  int number;
  int alias;
};

// The number itself, or its alias, when it stands in the table; 0 otherwise.
int navAwLookup(const navAw *table, int number);
// The same over the company window's and the employee window's numbers.
int firmaNavAw(int number);
int persNavAw(int number);
