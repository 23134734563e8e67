#include "tev_secret_mem.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <malloc.h>
#include <mutex>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <openssl/crypto.h>

#include "tev_mem.h"

namespace {
namespace secret_area {

// One area of address space, reserved at the first request and touched only
// where blocks are handed out (MAP_NORESERVE: untouched pages cost nothing).
// Blocks come in size classes (16-byte steps up to 512 bytes, then powers of
// two up to 64 KiB), each with a header in front that names its class; a
// freed block is wiped and kept on its class's list for the next request.
constexpr size_t kArea = size_t(16) << 20;
constexpr size_t kHeader = 16;
constexpr size_t kStep = 16;
constexpr int kSmall = 32;
constexpr int kClasses = kSmall + 7;
constexpr uint32_t kMagic = 0x6b657379;  // marks a header of the area

struct Header {
  uint32_t size_class;
  uint32_t magic;
  uint64_t unused;
};
static_assert(sizeof(Header) == kHeader, "the header keeps blocks 16-byte aligned");

size_t class_size(int c) { return c <= kSmall ? size_t(c) * kStep : size_t(512) << (c - kSmall); }

int class_for(size_t n) {
  if (n == 0) n = 1;
  if (n <= kSmall * kStep) return static_cast<int>((n + kStep - 1) / kStep);
  for (int c = kSmall + 1; c <= kClasses; ++c)
    if (class_size(c) >= n) return c;
  return 0;
}

struct Area {
  std::mutex lock;
  char *base = nullptr;
  bool failed = false;       // the area could not be made: the heap serves
  size_t used = 0;           // bytes handed out from base on
  size_t locked = 0;         // bytes from base on that mlock took
  bool lock_refused = false; // the limit of locked memory is reached
  void *kept[kClasses + 1] = {};
};

std::atomic<char *> g_base{nullptr};

Area *make_area_state();

// Never destroyed: blocks of static objects are freed after every other
// static object has gone.
Area &area() {
  static Area *a = make_area_state();
  return *a;
}

// A fork waits until no thread is inside the area, so that the child finds
// its lock free.
Area *make_area_state() {
  auto *a = new Area;
  pthread_atfork([] { area().lock.lock(); }, [] { area().lock.unlock(); },
                 [] { area().lock.unlock(); });
  return a;
}

bool make_area(Area &a) {
  if (a.base) return true;
  if (a.failed) return false;
  void *p = mmap(nullptr, kArea, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                 -1, 0);
  // Without the mark the area would be ordinary memory: the heap serves then.
  if (p == MAP_FAILED || madvise(p, kArea, MADV_DONTDUMP) != 0) {
    if (p != MAP_FAILED) munmap(p, kArea);
    a.failed = true;
    return false;
  }
  a.base = static_cast<char *>(p);
  g_base.store(a.base, std::memory_order_release);
  return true;
}

// Locks the pages handed out so far, best effort (an account's limit may be
// as low as 64 KiB: what is beyond it may be swapped, but stays out of dumps).
void lock_pages(Area &a) {
  static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t want = (a.used + page - 1) / page * page;
  if (a.lock_refused || want <= a.locked) return;
  if (mlock(a.base + a.locked, want - a.locked) == 0)
    a.locked = want;
  else
    a.lock_refused = true;
}

Header *header_of(const void *p) {
  return reinterpret_cast<Header *>(const_cast<char *>(static_cast<const char *>(p)) - kHeader);
}

void *take(size_t size) {
  const int c = class_for(size);
  if (!c) return nullptr;
  Area &a = area();
  std::lock_guard<std::mutex> guard(a.lock);
  if (!make_area(a)) return nullptr;
  if (void *b = a.kept[c]) {
    // A kept block is wiped but for the link to the next one.
    memcpy(&a.kept[c], b, sizeof(void *));
    memset(b, 0, sizeof(void *));
    return b;
  }
  const size_t need = kHeader + class_size(c);
  if (a.used + need > kArea) return nullptr;
  char *h = a.base + a.used;
  a.used += need;
  lock_pages(a);
  auto *header = reinterpret_cast<Header *>(h);
  header->size_class = static_cast<uint32_t>(c);
  header->magic = kMagic;
  return h + kHeader;
}

}  // namespace secret_area
}  // namespace

bool tev_secret_owns(const void *p) {
  const char *base = secret_area::g_base.load(std::memory_order_acquire);
  const char *q = static_cast<const char *>(p);
  return base && q >= base + secret_area::kHeader && q < base + secret_area::kArea;
}

size_t tev_secret_size(const void *p) {
  if (!tev_secret_owns(p)) return 0;
  const secret_area::Header *h = secret_area::header_of(p);
  TEV_ASSERT(h->magic == secret_area::kMagic && h->size_class >= 1 &&
             h->size_class <= secret_area::kClasses);
  return secret_area::class_size(static_cast<int>(h->size_class));
}

void *tev_secret_malloc(size_t size) {
  if (void *b = secret_area::take(size)) return b;
  return tev_calloc(1, size);
}

char *tev_secret_strdup(const char *text) {
  if (!text) return nullptr;
  const size_t n = strlen(text) + 1;
  char *p = static_cast<char *>(tev_secret_malloc(n));
  memcpy(p, text, n);
  return p;
}

void tev_secret_free(void *p) {
  if (!p) return;
  if (!tev_secret_owns(p)) {
    OPENSSL_cleanse(p, malloc_usable_size(p));
    tev_free(p);
    return;
  }
  const size_t n = tev_secret_size(p);
  const int c = static_cast<int>(secret_area::header_of(p)->size_class);
  OPENSSL_cleanse(p, n);
  secret_area::Area &a = secret_area::area();
  std::lock_guard<std::mutex> guard(a.lock);
  memcpy(p, &a.kept[c], sizeof(void *));
  a.kept[c] = p;
}
