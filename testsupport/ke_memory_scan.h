#pragma once
// Where the process's own memory holds a secret, for tests that a secret is
// wiped or kept out of core dumps. The secret is given with every bit
// flipped (ke_flip), so that the search keeps no copy of what it looks for;
// a test that must not hold the secret itself writes it in a child process
// and looks in another.

#include <string>
#include <string_view>
#include <vector>

// text with every bit of each byte flipped (its own inverse; a view, so that
// flipping a field keeps no clear copy of it).
std::string ke_flip(std::string_view text);

struct KeMemoryHit {
  std::string where;    // "<mapping> [<range>] +<offset> (bytes|UTF-16)"
  bool notDumped;       // on a page marked not to dump (VmFlags "dd")
};

// Every place in the writable memory of this process (the mappings of
// /proc/self/smaps read through /proc/self/mem; mappings beyond 1 GiB, the
// address checker's reserved shadow, left out) that holds the bytes whose
// bits are flipped in flipped, as ISO-8859-1 bytes or as UTF-16.
std::vector<KeMemoryHit> ke_memory_holding(const std::string &flipped);

// True when the page of p lies in a mapping that /proc/self/smaps marks not
// to dump (VmFlags "dd").
bool ke_memory_not_dumped(const void *p);
