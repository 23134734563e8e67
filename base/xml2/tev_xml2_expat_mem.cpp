#include "tev_xml2_expat_mem.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

#include <openssl/crypto.h>

#if defined(__SANITIZE_ADDRESS__)
#define KE_EXPAT_MEM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KE_EXPAT_MEM_ASAN 1
#endif
#endif
#if defined(KE_EXPAT_MEM_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Kept blocks are out of bounds for the address checker until handed out again.
#if defined(KE_EXPAT_MEM_ASAN)
void hide(void *p, size_t n) { ASAN_POISON_MEMORY_REGION(p, n); }
void show(void *p, size_t n) { ASAN_UNPOISON_MEMORY_REGION(p, n); }
#else
void hide(void *, size_t) {}
void show(void *, size_t) {}
#endif

// Every block carries a header in front with its size class (0: a block of
// the general allocator, freed there) and, while it is kept, the next kept
// block of its class; the header keeps Expat's memory aligned as malloc's is.
// (The link stays out of the hidden part, so that the leak checker sees the
// kept blocks.)
struct header {
  int size_class;
  void *next;
};
constexpr size_t kHeader = alignof(std::max_align_t);
static_assert(sizeof(header) <= kHeader, "header fits in front of the block");
constexpr size_t kStep = 16;
constexpr int kClasses = 32;  // classes of up to 512 bytes
constexpr int kKeep = 1024;   // blocks kept per class

header *header_of(void *p) { return reinterpret_cast<header *>(static_cast<char *>(p) - kHeader); }

size_t class_size_of(int c) { return static_cast<size_t>(c) * kStep; }

struct block_lists {
  void *head[kClasses + 1] = {};
  int count[kClasses + 1] = {};
  bool open = true;
  void release() {
    for (int c = 1; c <= kClasses; ++c) {
      while (void *b = head[c]) {
        head[c] = header_of(b)->next;
        show(b, static_cast<size_t>(c) * kStep);
        free(header_of(b));
      }
      count[c] = 0;
    }
  }
  ~block_lists() {
    open = false;
    release();
  }
};
thread_local block_lists t_lists;

// While a document that holds secrets is read, every block given back is
// wiped first (it may hold the document's text).
thread_local int t_secret = 0;

void wipe_block(void *p, int c) {
  if (t_secret <= 0) return;
  const size_t n = c ? class_size_of(c) : malloc_usable_size(header_of(p)) - kHeader;
  OPENSSL_cleanse(p, n);
}

int size_class(size_t n) {
  if (n > kStep * kClasses) return 0;
  return n == 0 ? 1 : static_cast<int>((n + kStep - 1) / kStep);
}

size_t class_size(int c) { return static_cast<size_t>(c) * kStep; }

int class_of(void *p) { return header_of(p)->size_class; }

void *take(size_t n) {
  const int c = size_class(n);
  if (c && t_lists.open) {
    if (void *b = t_lists.head[c]) {
      t_lists.head[c] = header_of(b)->next;
      --t_lists.count[c];
      show(b, class_size(c));
      return b;
    }
  }
  auto *h = static_cast<header *>(malloc(kHeader + (c ? class_size(c) : n)));
  if (!h) return nullptr;
  h->size_class = c;
  h->next = nullptr;
  return reinterpret_cast<char *>(h) + kHeader;
}

void give(void *p) {
  if (!p) return;
  const int c = class_of(p);
  wipe_block(p, c);
  if (c && t_lists.open && t_lists.count[c] < kKeep) {
    hide(p, class_size(c));
    header_of(p)->next = t_lists.head[c];
    t_lists.head[c] = p;
    ++t_lists.count[c];
    return;
  }
  free(header_of(p));
}

void *resize(void *p, size_t n) {
  if (!p) return take(n);
  const int c = class_of(p);
  if (c && n <= class_size(c)) return p;
  if (!c && size_class(n) == 0 && t_secret <= 0) {
    auto *h = static_cast<header *>(realloc(header_of(p), kHeader + n));
    return h ? reinterpret_cast<char *>(h) + kHeader : nullptr;
  }
  void *q = take(n);
  if (!q) return nullptr;
  // A general block (over 512 bytes) moves into a class only when it shrinks
  // (or grows into a new block while a secret document is read).
  const size_t keep = c ? class_size(c) : malloc_usable_size(header_of(p)) - kHeader;
  memcpy(q, p, keep < n ? keep : n);
  give(p);
  return q;
}

const XML_Memory_Handling_Suite kSuite = {take, resize, give};

}  // namespace

const XML_Memory_Handling_Suite *tev_xml2_expat_memory() {
  (void)t_lists.open;
  return &kSuite;
}

void tev_xml2_expat_memory_release() { t_lists.release(); }

void tev_xml2_expat_memory_secret(bool on) { t_secret += on ? 1 : -1; }
