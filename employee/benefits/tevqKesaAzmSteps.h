#pragma once
// The two steps of the company's working-time-model page: a new model
// (numbered with the lowest free number, appended to AZM_LIST, company
// saved) and an existing one (written back unless read-only, company
// saved). Both run the editor tevqKesaAzm.

#include <string>

class QWidget;
class tevqKesaIf;
struct l_xml2_el_firma_azm;
struct xml2_list;

// The lowest number from 1 to 999 that no model of the list uses, as "%04d";
// empty when all are taken.
std::string tevqKesaAzmFreeNr(const xml2_list *azmList);
// Runs the editor for a new model of the current company; true when a
// model was added and the company saved.
bool tevqKesaAzmNew(QWidget *parent, tevqKesaIf *kesa);
// Runs the editor on a model of the current company; true when it was
// written back and the company saved.
bool tevqKesaAzmEdit(QWidget *parent, tevqKesaIf *kesa, l_xml2_el_firma_azm *rec);
// Makes tevqKesaAzm the entry editor of the company window's
// working-time-model page (which keeps its rows until the window saves).
void tevqKesaAzmInstallEditor();
