#pragma once
// The error stack: every plain function takes one as its last argument, pushes
// located lines on failure and returns non-zero.

#include <cerrno>
#include <cstdio>

// One record serves as the head of a stack (count, name, top) and as an entry
// (code, text, next).
struct tev_el_estack {
  union {
    int count;  // head: number of entries
    int code;   // entry: error code, -1 for a plain line
  };
  union {
    char *name;  // head: optional name of the stack
    char *text;  // entry: the text of the line
  };
  union {
    tev_el_estack *top;   // head: most recent entry
    tev_el_estack *next;  // entry: the entry pushed before this one
  };
};

// Error codes on the stack besides -1.
enum {
  TEV_ERR_PLAIN = -1,
  TEV_ERR_CRYPT_CIPHER = 77,   // cipher of the file differs
  TEV_ERR_CRYPT_KEY = 78,      // key does not match
  TEV_ERR_CRYPT_NO_MAC = 79,   // authentication code missing
  TEV_ERR_CRYPT_BAD_MAC = 80,  // authentication code wrong
  TEV_ERR_CRYPT_NO_DATA = 81,  // key data missing
  TEV_ERR_SPLIT = 104,
  TEV_ERR_VALIDATE = 200,
  // A value that no data file can hold (a control character in a text): the
  // line is the German message for the clerk, naming the field's caption.
  TEV_ERR_VALUE_REFUSED = 210,
};

// "%s[%s#%d]" of function, file and line; valid until the next call in the thread.
const char *tev_err_location(const char *function, int line, const char *file);
#define TEV_LOC tev_err_location(__func__, __LINE__, __FILE_NAME__)

tev_el_estack *tev_err_new();
tev_el_estack *tev_err_push(tev_el_estack *stack, int code, const char *fmt, ...)
    __attribute__((format(printf, 3, 4)));
tev_el_estack *tev_err_push_text(tev_el_estack *stack, int code, const char *text);
int tev_err_pop(tev_el_estack *stack, char *buffer, int size, int *code);
int tev_err_clear(tev_el_estack *stack);
char *tev_err_join(const tev_el_estack *stack, const char *separator);
void tev_err_print(tev_el_estack *stack, FILE *out);
void tev_err_free(tev_el_estack *stack);
tev_el_estack *tev_err_copy(const tev_el_estack *stack);
// Puts the lines of from on top of to, in their order, and leaves from empty.
void tev_err_move(tev_el_estack *to, tev_el_estack *from);
char *tev_err_set_name(tev_el_estack *stack, const char *name);
int tev_err_has_code(const tev_el_estack *stack, int code);
int tev_err_has_msg(const tev_el_estack *stack, int code, const char *text);
int tev_err_has_entry(const tev_el_estack *stack, const tev_el_estack *entry);
int tev_err_has_node(const tev_el_estack *stack, const tev_el_estack *record);

// Texts for failed calls; valid until the next call in the same thread.
const char *tev_err_errno_text(const char *text);

// Pushes a line when there is a stack and keeps errno for the caller.
#define TEV_ERR_PUSH_KEEP_ERRNO(estack, ...)  \
  do {                                        \
    if (estack) {                             \
      int saved_errno_ = errno;               \
      tev_err_push(estack, -1, __VA_ARGS__);  \
      errno = saved_errno_;                   \
    }                                         \
  } while (0)
const char *tev_err_win32_text(const char *text, unsigned long code);
const char *tev_err_last_error_text(const char *text);

// The process-wide stack for code without a stack parameter. Pushes and prints
// are serialised by a lock, so worker threads may push too.
tev_el_estack *wd_err_anchor();
void wd_err_set_anchor(tev_el_estack *stack);
tev_el_estack *wd_err_push(int code, const char *fmt, ...)
    __attribute__((format(printf, 2, 3)));
void wd_err_print(FILE *out);

using wd_abort_hook_fn = void (*)(FILE *);
void wd_set_abort_hook(wd_abort_hook_fn hook, FILE *stream);
// Runs the abort hook, then ends the process with exit code 3.
[[noreturn]] void wd_abort();
