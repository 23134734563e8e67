#pragma once
// The USERDATA of a stored list ("<type>.ke2" in the archive): read from the
// header of the whole-file container without deciphering it, and split into
// type, description and second description (the export suffix of a
// miscellaneous file). The list-package import and the lists window read it
// this one way; it keeps its data on the stack and pushes only on the stack
// it is given, so worker threads may call it.

struct tev_el_estack;

// type, text and text2 (each may be null) get heap copies (tev_free) or null
// when the field is empty. 0, or 1 with lines pushed: "%s: %s; %s" (path,
// error text of "fopen()"), "%s: %s; missing USERDATA", "%s: %s;
// ke_xml_listpack_decode_userdata3() fails".
int ke_listpack_file_userdata(const char *path, char **type, char **text, char **text2,
                              tev_el_estack *estack);
