#pragma once
// The numbers of the company window whose form is wrong are marked when
// they are left, as the IBAN is: the company numbers of the employment
// agency, the tax number by the state of the tax office's number, and the
// tax office's number when the name and address beside it are another
// office's of the table of tax offices.

class tevqKesaFirmaPage;
class tevqKesaIf;

// Sets up the checks of the fields of the pages "Firma" and "Steuer".
void keFirmaNumberForms(tevqKesaFirmaPage *firma, tevqKesaFirmaPage *steuer, tevqKesaIf *kesa);
// Judges the tax office's fields anew, after the page was filled (each
// field reads the others).
void keFirmaNumberFormsMark(tevqKesaFirmaPage *steuer);
