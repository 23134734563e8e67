/*
 * Keeps a navigation path as a linked list of tag and key pairs, with conversions from and to text
 * such as "A#1>B". A path owns its elements and their strings; a receiver takes steps off the
 * front with Shift and can put them back with Push.
 */
#include "ke_k_nav.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_split.h"

// The zeroed memory matters: tag, key and next start as null.
tevqKesaKNavEl *tevqKesaKNavElNew() {
  return static_cast<tevqKesaKNavEl *>(tev_calloc(1, sizeof(tevqKesaKNavEl)));
}

void tevqKesaKNavElFree(tevqKesaKNavEl *el) {
  if (!el) return;
  tev_free(el->tag);
  tev_free(el->key);
  tev_free(el);
}

void tevqKesaKNavElFreeList(tevqKesaKNavEl *first) {
  while (first) {
    tevqKesaKNavEl *next = first->next;
    tevqKesaKNavElFree(first);
    first = next;
  }
}

tevqKesaKNav *tevqKesaKNavNew() {
  return static_cast<tevqKesaKNav *>(tev_calloc(1, sizeof(tevqKesaKNav)));
}

// Elements and strings are duplicated, so both paths are freed separately; only the taker pointer
// is shared. tail keeps the order without searching for the end.
tevqKesaKNav *tevqKesaKNavCopy(const tevqKesaKNav *path) {
  if (!path) return nullptr;
  tevqKesaKNav *copy = tevqKesaKNavNew();
  copy->taker = path->taker;
  tevqKesaKNavEl **tail = &copy->first;
  for (const tevqKesaKNavEl *el = path->first; el; el = el->next) {
    tevqKesaKNavEl *n = tevqKesaKNavElNew();
    n->tag = el->tag ? tev_strdup(el->tag) : nullptr;
    n->key = el->key ? tev_strdup(el->key) : nullptr;
    *tail = n;
    tail = &n->next;
  }
  return copy;
}

void tevqKesaKNavFree(tevqKesaKNav *path) {
  if (!path) return;
  tevqKesaKNavElFreeList(path->first);
  tev_free(path);
}

// The element now belongs to the caller, who frees it or pushes it back; null when the path is
// empty.
tevqKesaKNavEl *tevqKesaKNavShift(tevqKesaKNav *path) {
  TEV_ASSERT(path);
  tevqKesaKNavEl *el = path->first;
  if (el) {
    path->first = el->next;
    el->next = nullptr;
  }
  return el;
}

void tevqKesaKNavAdd(tevqKesaKNav *path, const char *tag, const char *key) {
  TEV_ASSERT(path);
  tevqKesaKNavEl *el = tevqKesaKNavElNew();
  el->tag = tag ? tev_strdup(tag) : nullptr;
  el->key = key ? tev_strdup(key) : nullptr;
  tevqKesaKNavPush(path, el);
}

// Takes over el itself, without a copy, and overwrites its next.
void tevqKesaKNavPush(tevqKesaKNav *path, tevqKesaKNavEl *el) {
  TEV_ASSERT(path);
  if (!el) return;
  el->next = path->first;
  path->first = el;
}

std::string tevqKesaKNavDump(const tevqKesaKNav *path) {
  if (!path) return "(null)";
  char buf[40];
  std::snprintf(buf, sizeof buf, "(%p)", static_cast<const void *>(path->taker));
  std::string s = buf;
  for (const tevqKesaKNavEl *el = path->first; el; el = el->next) {
    s += ">";
    s += el->tag ? el->tag : "";
    if (el->key) {
      s += "#";
      s += el->key;
    }
  }
  return s;
}

tevqKesaKNav *href2KNav(const char *text, tev_el_estack *estack) {
  constexpr int kMaxParts = 32;
  std::vector<char> buf(std::strlen(text ? text : "") + 1);
  char *parts[kMaxParts + 1] = {};
  int n = tev_split(text ? text : "", buf.data(), ">", parts, kMaxParts, 3, estack);
  if (n < 0) {
    if (estack) tev_err_push(estack, -1, "%s: tev_split() fails", TEV_LOC);
    return nullptr;
  }
  tevqKesaKNav *path = tevqKesaKNavNew();
  // Adding works at the front, so the parts are read backwards: for "A#1>B", B goes in first and A
  // ends up ahead of it. "A#" gives a null key. The strings are copied, so buf may go afterwards.
  for (int i = n - 1; i >= 0; --i) {
    char *part = parts[i];
    char *hash = std::strchr(part, '#');
    const char *key = nullptr;
    if (hash) {
      *hash = '\0';
      if (hash[1]) key = hash + 1;
    }
    tevqKesaKNavAdd(path, part, key);
  }
  return path;
}
