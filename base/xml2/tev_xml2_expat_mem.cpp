#include "tev_xml2_expat_mem.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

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
// the general allocator, freed there); the header keeps Expat's memory
// aligned as malloc's is.
constexpr size_t kHeader = alignof(std::max_align_t);
constexpr size_t kStep = 16;
constexpr int kClasses = 32;  // classes of up to 512 bytes
constexpr int kKeep = 1024;   // blocks kept per class

struct free_block {
  free_block *next;
};

struct block_lists {
  free_block *head[kClasses + 1] = {};
  int count[kClasses + 1] = {};
  bool open = true;
  ~block_lists() {
    open = false;
    for (int c = 1; c <= kClasses; ++c) {
      while (free_block *b = head[c]) {
        show(b, static_cast<size_t>(c) * kStep);
        head[c] = b->next;
        free(reinterpret_cast<char *>(b) - kHeader);
      }
    }
  }
};
thread_local block_lists t_lists;

int size_class(size_t n) {
  if (n > kStep * kClasses) return 0;
  return n == 0 ? 1 : static_cast<int>((n + kStep - 1) / kStep);
}

size_t class_size(int c) { return static_cast<size_t>(c) * kStep; }

int class_of(void *p) { return *reinterpret_cast<int *>(static_cast<char *>(p) - kHeader); }

void *take(size_t n) {
  const int c = size_class(n);
  if (c && t_lists.open) {
    if (free_block *b = t_lists.head[c]) {
      show(b, class_size(c));
      t_lists.head[c] = b->next;
      --t_lists.count[c];
      return b;
    }
  }
  char *raw = static_cast<char *>(malloc(kHeader + (c ? class_size(c) : n)));
  if (!raw) return nullptr;
  *reinterpret_cast<int *>(raw) = c;
  return raw + kHeader;
}

void give(void *p) {
  if (!p) return;
  const int c = class_of(p);
  if (c && t_lists.open && t_lists.count[c] < kKeep) {
    auto *b = static_cast<free_block *>(p);
    b->next = t_lists.head[c];
    t_lists.head[c] = b;
    ++t_lists.count[c];
    hide(b, class_size(c));
    return;
  }
  free(static_cast<char *>(p) - kHeader);
}

void *resize(void *p, size_t n) {
  if (!p) return take(n);
  const int c = class_of(p);
  if (c && n <= class_size(c)) return p;
  if (!c && size_class(n) == 0) {
    char *raw = static_cast<char *>(realloc(static_cast<char *>(p) - kHeader, kHeader + n));
    return raw ? raw + kHeader : nullptr;
  }
  void *q = take(n);
  if (!q) return nullptr;
  // A general block (over 512 bytes) moves into a class only when it shrinks.
  const size_t keep = c ? class_size(c) : n;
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
