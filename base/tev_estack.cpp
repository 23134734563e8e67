#include "tev_estack.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <mutex>
#include <unistd.h>

#include "tev_mem.h"

namespace {

constexpr unsigned kPushBuffer = 32768;
constexpr unsigned kAnchorBuffer = 32769;

std::recursive_mutex &anchor_lock() {
  static std::recursive_mutex m;
  return m;
}

tev_el_estack *wd_estack_anchor = nullptr;
wd_abort_hook_fn abort_hook = wd_err_print;
FILE *abort_stream = nullptr;

tev_el_estack *new_record() {
  return static_cast<tev_el_estack *>(tev_calloc(1, sizeof(tev_el_estack)));
}

// Formats into buf of the given size; a longer text is a broken invariant.
void format_line(char *buf, unsigned size, const char *fmt, va_list ap) {
  int n = vsnprintf(buf, size, fmt, ap);
  if (n < 0 || static_cast<unsigned>(n) >= size) {
    fprintf(stderr, "%s buffer overflow%s\n", TEV_LOC, " (stack overflow possible!)");
    fflush(stderr);
    wd_abort();
  }
}

}  // namespace

const char *tev_err_location(const char *function, int line, const char *file) {
  thread_local char buf[1024];
  tev_sprintf(buf, sizeof buf, "%s[%s#%d]", function ? function : "", file ? file : "",
              line);
  return buf;
}

tev_el_estack *tev_err_new() { return new_record(); }

tev_el_estack *tev_err_push(tev_el_estack *stack, int code, const char *fmt, ...) {
  char *buf = static_cast<char *>(tev_malloc(kPushBuffer));
  va_list ap;
  va_start(ap, fmt);
  format_line(buf, kPushBuffer, fmt, ap);
  va_end(ap);
  tev_err_push_text(stack, code, buf);
  tev_free(buf);
  return stack;
}

tev_el_estack *tev_err_push_text(tev_el_estack *stack, int code, const char *text) {
  TEV_ASSERT(stack);
  tev_el_estack *e = new_record();
  e->code = code;
  e->text = tev_strdup(text);
  e->next = stack->top;
  stack->top = e;
  stack->count++;
  return stack;
}

int tev_err_pop(tev_el_estack *stack, char *buffer, int size, int *code) {
  TEV_ASSERT(stack);
  tev_el_estack *e = stack->top;
  if (!e) return 0;
  if (buffer && size > 0) {
    const char *t = e->text ? e->text : "";
    size_t n = strlen(t);
    if (n > static_cast<size_t>(size - 1)) n = static_cast<size_t>(size - 1);
    memcpy(buffer, t, n);
    buffer[n] = '\0';
  }
  if (code) *code = e->code;
  stack->top = e->next;
  stack->count--;
  tev_free(e->text);
  tev_free(e);
  return 1;
}

int tev_err_clear(tev_el_estack *stack) {
  while (tev_err_pop(stack, nullptr, 0, nullptr)) {
  }
  return 0;
}

char *tev_err_join(const tev_el_estack *stack, const char *separator) {
  TEV_ASSERT(stack);
  if (stack->count == 0 || !stack->top) return nullptr;
  const char *sep = separator ? separator : "";
  size_t total = 1;
  for (const tev_el_estack *e = stack->top; e; e = e->next)
    total += (e->text ? strlen(e->text) : 0) + strlen(sep) + 16;
  char *out = static_cast<char *>(tev_malloc(total));
  size_t used = 0;
  for (const tev_el_estack *e = stack->top; e; e = e->next) {
    const char *t = e->text ? e->text : "";
    int n = e->code != -1 ? snprintf(out + used, total - used, "%s [%d]%s", t, e->code, sep)
                          : snprintf(out + used, total - used, "%s%s", t, sep);
    TEV_ASSERT(n >= 0 && used + static_cast<size_t>(n) < total);
    used += static_cast<size_t>(n);
  }
  return out;
}

void tev_err_print(tev_el_estack *stack, FILE *out) {
  TEV_ASSERT(stack);
  if (stack->count == 0) return;
  char *text = tev_err_join(stack, "\n");
  if (text) fprintf(out ? out : stderr, "%s", text);
  tev_err_clear(stack);
  tev_free(text);
}

void tev_err_free(tev_el_estack *stack) {
  if (!stack) return;
  tev_err_clear(stack);
  tev_free(stack->name);
  tev_free(stack);
}

tev_el_estack *tev_err_copy(const tev_el_estack *stack) {
  TEV_ASSERT(stack);
  tev_el_estack *copy = new_record();
  copy->count = stack->count;
  copy->name = tev_strdup(stack->name);
  tev_el_estack **tail = &copy->top;
  for (const tev_el_estack *e = stack->top; e; e = e->next) {
    tev_el_estack *c = new_record();
    c->code = e->code;
    c->text = tev_strdup(e->text);
    *tail = c;
    tail = &c->next;
  }
  return copy;
}

void tev_err_move(tev_el_estack *to, tev_el_estack *from) {
  TEV_ASSERT(to && from);
  if (to == from || !from->top) return;
  tev_el_estack *bottom = from->top;
  while (bottom->next) bottom = bottom->next;
  bottom->next = to->top;
  to->top = from->top;
  to->count += from->count;
  from->top = nullptr;
  from->count = 0;
}

char *tev_err_set_name(tev_el_estack *stack, const char *name) {
  TEV_ASSERT(stack);
  tev_free(stack->name);
  stack->name = tev_strdup(name);
  return stack->name;
}

int tev_err_has_code(const tev_el_estack *stack, int code) {
  for (const tev_el_estack *e = stack->top; e; e = e->next)
    if (e->code == code) return 1;
  return 0;
}

static bool same_text(const char *a, const char *b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return strcmp(a, b) == 0;
}

int tev_err_has_msg(const tev_el_estack *stack, int code, const char *text) {
  for (const tev_el_estack *e = stack->top; e; e = e->next)
    if (e->code == code && same_text(e->text, text)) return 1;
  return 0;
}

int tev_err_has_entry(const tev_el_estack *stack, const tev_el_estack *entry) {
  if (!entry) return 0;
  return tev_err_has_msg(stack, entry->code, entry->text);
}

int tev_err_has_node(const tev_el_estack *stack, const tev_el_estack *record) {
  for (const tev_el_estack *e = stack->top; e; e = e->next)
    if (e == record) return 1;
  return 0;
}

const char *tev_err_errno_text(const char *text) {
  thread_local char buf[32769];
  int err = errno;
  const char *msg = "";
  char msgbuf[256];
  if (err > 0) {
    // strerror_r (GNU form) returns a pointer that may or may not be msgbuf.
    msg = strerror_r(err, msgbuf, sizeof msgbuf);
    if (!msg || strncmp(msg, "Unknown error", 13) == 0) msg = "";
  }
  snprintf(buf, sizeof buf, "%s (%d; %s)", text ? text : "", err, msg);
  return buf;
}

const char *tev_err_win32_text(const char *text, unsigned long code) {
  thread_local char buf[32768];
  int n = snprintf(buf, sizeof buf, "%s (%d; ", text ? text : "", static_cast<int>(code));
  if (n < 0 || static_cast<size_t>(n) >= sizeof buf - 2) n = static_cast<int>(sizeof buf) - 2;
  if (code != 0) {
    char msgbuf[256];
    const char *msg = strerror_r(static_cast<int>(code), msgbuf, sizeof msgbuf);
    if (!msg) {
      snprintf(msgbuf, sizeof msgbuf, "cannot determinat message; %d", errno);
      msg = msgbuf;
    }
    size_t room = sizeof buf - 2 - static_cast<size_t>(n);
    size_t j = static_cast<size_t>(n);
    for (const char *p = msg; *p && room > 0; ++p) {
      if (*p == '\r' || *p == '\n') continue;
      buf[j++] = *p;
      --room;
    }
    n = static_cast<int>(j);
  }
  buf[n] = ')';
  buf[n + 1] = '\0';
  return buf;
}

const char *tev_err_last_error_text(const char *text) {
  return tev_err_win32_text(text, static_cast<unsigned long>(errno));
}

tev_el_estack *wd_err_anchor() {
  std::lock_guard<std::recursive_mutex> g(anchor_lock());
  if (!wd_estack_anchor) {
    wd_estack_anchor = tev_err_new();
    TEV_ASSERT(wd_estack_anchor);
  }
  return wd_estack_anchor;
}

void wd_err_set_anchor(tev_el_estack *stack) {
  std::lock_guard<std::recursive_mutex> g(anchor_lock());
  TEV_ASSERT(stack);
  TEV_ASSERT(!wd_estack_anchor);
  wd_estack_anchor = stack;
}

tev_el_estack *wd_err_push(int code, const char *fmt, ...) {
  char *buf = static_cast<char *>(tev_malloc(kAnchorBuffer));
  va_list ap;
  va_start(ap, fmt);
  int n = vsnprintf(buf, kAnchorBuffer, fmt, ap);
  va_end(ap);
  TEV_ASSERT(n >= 0 && n < static_cast<int>(kAnchorBuffer));
  tev_el_estack *anchor = wd_err_anchor();
  {
    std::lock_guard<std::recursive_mutex> g(anchor_lock());
    tev_err_push_text(anchor, code, buf);
  }
  tev_free(buf);
  return anchor;
}

void wd_err_print(FILE *out) {
  tev_el_estack *anchor = wd_err_anchor();
  std::lock_guard<std::recursive_mutex> g(anchor_lock());
  tev_err_print(anchor, out ? out : stderr);
}

void wd_set_abort_hook(wd_abort_hook_fn hook, FILE *stream) {
  abort_hook = hook;
  abort_stream = stream;
}

void wd_abort() {
  static std::atomic_flag aborting = ATOMIC_FLAG_INIT;
  if (!aborting.test_and_set() && abort_hook) abort_hook(abort_stream ? abort_stream : stderr);
  fflush(nullptr);
  _exit(TEV_EXIT_BROKEN_INVARIANT);
}
