#pragma once
// State of one document being written. Everything the writer keeps between
// elements (output stream, file cipher stream, MAC, Base64 coder and its line
// counter, work buffers) lives here, so two threads can write two files at once.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "tev_xml2_desc.h"

struct tev_crypt_stream;
struct tev_sha256;
struct tev_base64_stream;

// While a document of TEV_XML2_WR_FL_SECRET is written on this thread (the
// scope is open), the writer's work texts are wiped before their memory goes
// back, also the buffer a growing text leaves behind.
class tev_xml2_wr_secret_scope {
 public:
  explicit tev_xml2_wr_secret_scope(bool on);
  ~tev_xml2_wr_secret_scope();
  tev_xml2_wr_secret_scope(const tev_xml2_wr_secret_scope &) = delete;
  tev_xml2_wr_secret_scope &operator=(const tev_xml2_wr_secret_scope &) = delete;

 private:
  bool on_;
};
// Wipes n bytes at p while such a scope is open on this thread.
void tev_xml2_wr_wipe_buffer(void *p, size_t n);

template <class T>
struct tev_xml2_wr_alloc {
  using value_type = T;
  tev_xml2_wr_alloc() = default;
  template <class U>
  tev_xml2_wr_alloc(const tev_xml2_wr_alloc<U> &) {}
  T *allocate(size_t n) { return std::allocator<T>().allocate(n); }
  void deallocate(T *p, size_t n) {
    tev_xml2_wr_wipe_buffer(p, n * sizeof(T));
    std::allocator<T>().deallocate(p, n);
  }
  template <class U>
  bool operator==(const tev_xml2_wr_alloc<U> &) const {
    return true;
  }
};
// A work text of the writer that may hold a value of the record.
using tev_xml2_wr_text = std::basic_string<char, std::char_traits<char>, tev_xml2_wr_alloc<char>>;

struct tev_xml2_wr_doc {
  FILE *f = nullptr;
  tev_el_estack *estack = nullptr;
  tev_crypt_stream *cs_main = nullptr;  // the caller's stream
  tev_crypt_stream *cs = nullptr;       // file stream of the enciphered blocks
  bool own_cs = false;                  // cs made by this document
  tev_sha256 *mac = nullptr;            // running authentication code
  bool own_mac = false;
  const char *ns_uri = nullptr;         // namespace URI, null without namespaces
  tev_base64_stream *b64 = nullptr;     // Base64 coder of the current block
  int b64_col = 0;                      // characters on the current Base64 line
  tev_xml2_wr_text raw;                 // work buffer of the output function
  bool failed = false;
};

// Writes text through the document: UTF-8 conversion with the flag, encipherment
// and Base64 inside a block, else line ends as CR LF. 0 or 1 (pushed).
int tev_xml2_wr_out(tev_xml2_wr_doc *doc, unsigned flags, std::string_view text);
// Writes bytes to the file as they are (no conversion). 0 or 1 (pushed).
int tev_xml2_wr_raw(tev_xml2_wr_doc *doc, const char *data, size_t len);
// Content of a record at depth (>= 1).
int tev_xml2_wr_content(tev_xml2_wr_doc *doc, const void *record, const tev_xml2_el_desc *table,
                        int depth, unsigned flags);
// The record's attributes (and the namespace declaration when ns_uri is given).
int tev_xml2_wr_attr(tev_xml2_wr_doc *doc, unsigned flags, const void *record,
                     const tev_xml2_el_desc *table, const tev_xml2_el_desc *ns_end,
                     const char *ns_uri);

// The envelope of enciphered files (see tev_xml2_crypt_wr.cpp).
// Writes CRYPTINFO (and DATA with an RSA key) and sets doc->cs. 0 or 1.
int tev_xml2_wr_attr_crypt_info(tev_xml2_wr_doc *doc, const char *rsa_public_key_path,
                                tev_el_estack *estack);
// Writes the record's content at depth as one enciphered block.
int tev_xml2_wr_block(tev_xml2_wr_doc *doc, const void *record, const tev_xml2_el_desc *table,
                      int depth, unsigned flags);
// Enciphers plain text of a block with the file stream and writes it as Base64.
int tev_xml2_wr_block_out(tev_xml2_wr_doc *doc, const char *text, unsigned len);
// Pushes enciphered bytes through the block's Base64 coder (data null: flush),
// breaking lines after 76 characters.
int wr_fprintf_b64(tev_xml2_wr_doc *doc, const char *data, unsigned len);
// Enters name and value into the MAC.
int tev_xml2_wr_mac_value(tev_xml2_wr_doc *doc, const char *name, const char *value);
// Creates the MAC context of the document.
int tev_xml2_wr_mac_begin(tev_xml2_wr_doc *doc);
// Finishes the MAC and writes its element.
int tev_xml2_wr_mac_hdl(tev_xml2_wr_doc *doc);
// Frees what the envelope made (file stream, MAC, Base64 coder).
void tev_xml2_wr_crypt_release(tev_xml2_wr_doc *doc);
