#pragma once
// Unpacking of gzip files.

struct tev_el_estack;

// Writes the decompressed content of the gzip file to out_path (created, or
// emptied when it exists). A damaged or truncated gzip file is an error, and
// the incomplete output is removed. 0 success, 1 failure.
int tev_zlib_unzip(const char *gz_path, const char *out_path, tev_el_estack *estack);
