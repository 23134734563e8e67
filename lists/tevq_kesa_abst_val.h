#pragma once
// The values of the sum reconciliation: every counted wage entry of the
// employee files of the current period folder as a collected value, filed
// into a three-level sum tree (wage-type group, wage type, value) and put in
// order. Plain functions over the main window's state, so the dialog, the
// tests and the benchmark share them.

struct tev_el_estack;
class tevqKesaIf;

// One counted list entry of one employee file.
struct tevqKesaAbstVal {
  int pnr;      // personnel number of the employee record
  int mo;       // month: the period's, or the month of a recalculation file
  int la;       // wage-type number
  int kind;     // tevqKesaSpoolFileType of the file it came from (0 to 3)
  int fix;      // 1 fixed wage type of the master data, 0 movement
  double hours;
  double amount;  // sign already applied
  tevqKesaAbstVal *next;
};

// A node of the sum tree: a group (children are wage-type nodes) or a wage
// type (children are values, kept in valChildren). key -1 marks a totals
// pseudo-node that is never stored in a tree.
struct tevqKesaAbstSum {
  int key;    // group key or wage-type number
  int group;  // 1 group node, 0 wage-type node
  double hours;
  double ums;  // sum of the movement amounts
  double fix;  // sum of the fixed amounts
  tevqKesaAbstSum *children;       // group node: its wage types
  tevqKesaAbstVal *valChildren;    // wage-type node: its values
  tevqKesaAbstSum *next;
};

// Group key of a wage type: 0 for 99, else (la mod 100) / 10 * 10.
int abstGroupKey(int la);

// Files one value into the tree (takes ownership of it).
void abstValAdd(tevqKesaAbstSum **tree, tevqKesaAbstVal *val);

// qsort orders: groups by laGroupOrder (key 0 as 99), wage types by number
// with 99 as -1; values by personnel number, month, then wage type (99 as
// -1). The arguments point to the node or value pointers.
int abstSumCompare(const void *a, const void *b);
int abstValCompare(const void *a, const void *b);

// Puts one level of nodes in order and, for group nodes, the wage types of
// each group.
void abstSort(tevqKesaAbstSum **list);

void abstValFree(tevqKesaAbstVal *val);
void abstValListFree(tevqKesaAbstVal *list);
void abstSumFree(tevqKesaAbstSum *node);       // with its children
void abstSumListFree(tevqKesaAbstSum *list);   // every node of the list

// Options of a collection.
struct tevqKesaAbstOptions {
  bool brutto = false;   // "&Bruttoermittlung": gross pay only, base files negated
  bool compute = false;  // movement amounts from hours, rate and surcharge
};

// A new, ordered sum tree of the current period folder of kesa (null when
// nothing counted). 0 on success; 1 with lines pushed and no tree when an
// employee file cannot be read or holds no employee record or personnel
// number.
int collectVal(const tevqKesaIf *kesa, const tevqKesaAbstOptions &opt, tevqKesaAbstSum **tree,
               tev_el_estack *estack);
