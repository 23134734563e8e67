#pragma once
// Memory for key material: the keys derived from passwords, the company keys
// and passwords of a key ring, the key-ring key of a user file, the keys of
// the cipher streams and the process's own keys that seal a password in
// memory. Its blocks lie on pages that the kernel leaves out of a core dump
// (MADV_DONTDUMP) and, as far as the account's limit of locked memory allows,
// out of swap (mlock); each block is wiped when it is freed.
//
// tev_free and tev_realloc recognise a block of this memory and hand it back
// here, so a field may hold either kind and be freed as any other.
//
// What it does not do: the pages are the process's own, so a debugger or a
// reader of /proc/<pid>/mem under the same account (or root) sees them as
// any other memory; copies made elsewhere (a window's field, a text the
// caller builds, OpenSSL's cipher contexts) are ordinary memory.

#include <cstddef>

// A block of at least size bytes, zeroed; never null. A request the area
// cannot serve (larger than 64 KiB, or the 16 MiB area used up, or a system
// without the area) is served by the ordinary heap, which tev_secret_free
// still wipes.
void *tev_secret_malloc(size_t size);
// A copy of text in such a block (null for null).
char *tev_secret_strdup(const char *text);
// Wipes and frees a block of either kind: one of tev_secret_malloc, or one of
// tev_malloc (wiped for its usable size). Null accepted.
void tev_secret_free(void *p);
// True when p lies in the area of tev_secret_malloc.
bool tev_secret_owns(const void *p);
// The bytes a block of the area holds (0 for any other pointer).
size_t tev_secret_size(const void *p);
