#pragma once
// What the company window does with its person groups: a new group (the
// dialog with a proposed number, the record added to the current company,
// the company saved) or an existing one (the dialog's result written back,
// the company saved). The dialog lives in a folder above this one; the
// program installs the opener at start.

class QWidget;
class tevqKesaIf;
struct l_xml2_el_psgrp;
struct tev_el_estack;

class tevqKesaPsgrpOpener {
 public:
  virtual ~tevqKesaPsgrpOpener() = default;

  // 0 after a saved change, 2 when the dialog was cancelled, 1 on failure
  // with lines on estack.
  virtual int openNew(QWidget *parent, tevqKesaIf *kesa, const char *proposedNr,
                      tev_el_estack *estack) = 0;
  virtual int openEdit(QWidget *parent, tevqKesaIf *kesa, l_xml2_el_psgrp *group,
                       tev_el_estack *estack) = 0;

  // The installed opener (not owned), null while none is.
  static tevqKesaPsgrpOpener *installed();
  static void install(tevqKesaPsgrpOpener *opener);
};
