#pragma once
// The few base-library text helpers the rules library calls, behind one
// name each, so that the rules code does not depend on where the base
// library declares them.

int mx_base_coll(const char *a, const char *b);
int mx_base_cmp_nocase(const char *a, const char *b);
int mx_base_dbl_equal(double a, double b);

struct tev_el_estack;
struct tev_xml2_el_desc;

// The engine's readers without cipher and with debug level 0: a document in
// memory (length bytes) or a file, into a record the caller created empty.
// 0 on success, 1 with the engine's lines on the stack.
int mx_base_parse_buf(const char *text, int length, void *record, const tev_xml2_el_desc *table,
                      unsigned reader_flags, tev_el_estack *estack);
int mx_base_parse_file(const char *path, void *record, const tev_xml2_el_desc *table,
                       unsigned reader_flags, tev_el_estack *estack);
