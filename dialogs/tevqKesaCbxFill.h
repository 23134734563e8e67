#pragma once
// Fillers of the selection fields of the pages from the payroll constants:
// a value list, the federal states and the person groups. The main window's
// services (initCbxXMLMxValList, initCbxBula, initCbxPgrp) use them.

class QComboBox;
struct mx_const;
struct xml2_list;

// Clears the box; an empty item first when asked; then one item per value
// (mx_val): keyed "key text" items (keyed items of a tevqKesaComboBox), else
// the texts.
void tevqKesaCbxFillValList(QComboBox *box, const xml2_list *values, bool empty, bool keyed);
// The names of the federal states as plain items.
void tevqKesaCbxFillBula(QComboBox *box, const mx_const *c, bool empty);
// An empty item, then the person groups (without 107, 111, 116 and 118 when
// itsg); keyed items with the name ("\n" as a blank), or with plain the bare
// numbers.
void tevqKesaCbxFillPgrp(QComboBox *box, const mx_const *c, bool itsg, bool plain);
