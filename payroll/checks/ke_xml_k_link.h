#pragma once
// Explicit links in message texts, and the e-mail address test.

// Writes the anchor <a href="href">caption</a> into buf (size bytes) and
// returns buf. Both texts are escaped for the rich-text view. An anchor that
// does not fit becomes the plain caption, or an empty text.
char *ke_xml_k_link(char *buf, int size, const char *caption, const char *href);

// 1 for a syntactically valid e-mail address, else 0 (also for null).
int ke_xml_k_email_valid(const char *text);
