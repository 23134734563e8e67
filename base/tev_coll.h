#pragma once
// The German collation of the program: a fixed table for ISO-8859-1, the same
// on every machine and independent of the process locale.
//
//  1. Base characters: blank and punctuation before digits before letters;
//     umlauts and accented letters count as their base letter, ß as "ss",
//     Æ as "ae", Þ as "th".
//  2. Accents: the plain letter before its accented forms ("Muller" before
//     "Müller", "ss" before "ß").
//  3. Case: lower case before upper case.
//  4. Bytes: texts are equal only when their bytes are equal.
//
// Null sorts before any text, two nulls are equal. Returns -1, 0 or 1.
int tev_str_coll(const char *a, const char *b);
