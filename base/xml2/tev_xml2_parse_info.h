#pragma once
// State of one parse (and of each enciphered block being read).

#include <expat.h>

#include <string>
#include <memory>
#include <vector>

#include "tev_xml2_desc.h"

struct tev_crypt_stream;
struct tev_sha256;
struct tev_base64_stream;
struct tev_xml2_cel_main;

struct tev_xml2_parse_rec {
  const tev_xml2_el_desc *row = nullptr;  // null for the top record
  void *record = nullptr;                  // for a list: the node that receives the member
  const tev_xml2_el_desc *table = nullptr; // for a list: the member table
  xml2_list *head = nullptr;               // list: empty node in front of the members
  xml2_list *last = nullptr;               // list: last node
  tev_xml2_el_desc *member_row = nullptr;  // list: the member row (heap)
  const tev_xml2_el_desc *next = nullptr;  // row after the last one found (files follow table order)
};

struct tev_xml2_parse_el {
  const tev_xml2_el_desc *row = nullptr;   // null for an element being skipped
  std::string unknown_name;                 // the skipped element's name
  void *record = nullptr;                   // record holding the field of row
};

struct tev_xml2_parse_info {
  int depth = 0;
  int verbosity = 0;
  int failed = 0;
  XML_Parser parser = nullptr;
  tev_el_estack *estack = nullptr;
  unsigned flags = 0;
  int list_sort = 2;
  int in_crypt = 0;
  tev_base64_stream *b64_hdl = nullptr;
  tev_crypt_stream *cs_main = nullptr;
  tev_crypt_stream *cs = nullptr;       // file stream from CRYPTINFO
  bool own_cs = false;
  tev_sha256 *mac_hdl = nullptr;
  std::string iv;                       // IV of the current AES block
  std::string mac_iv;
  std::string mac;                      // the MAC's Base64 text
  bool has_mac = false;
  bool in_mac = false;                  // inside TEV_XML2_CRYPT_MAC
  bool collecting = false;              // collecting a simple element's text
  std::string val;                      // collected text (UTF-8 as Expat gives it)
  bool latin1 = false;                  // the text is ISO-8859-1 as read
  bool utf8 = true;                     // the text is UTF-8 as read (no declaration says else)
  bool text_taken = false;              // taken holds the element's text as read (ISO-8859-1)
  std::vector<char> taken;              // the text taken from Expat's buffer, zero-ended
  size_t taken_len = 0;
  XML_CharacterDataHandler text_handler = nullptr;  // the handler set on parser
  bool cdata_taken = false;             // the block's text was taken as read
  bool block_read = false;              // the whole block was read when its CDATA opened
  std::vector<tev_xml2_parse_rec> stack;
  std::vector<tev_xml2_parse_el> el_stack;
  tev_xml2_parse_info *sub_pi = nullptr;
  tev_xml2_parse_info *parent = nullptr;  // the state of the document around a block
  std::string encoding;                 // encoding declared by the document
  bool block_open = false;              // reading the CDATA of a block (state around it)
  // The blocks of one document go through one parser, one after the other,
  // inside a wrapper element that the handlers skip (state of the blocks).
  bool block_wrapper = false;           // the wrapper element has been seen
  bool closing_block = false;           // the block's own end tag is being fed
  const char *block_close_at = nullptr; // where the block's own end tag lies in the buffer
  int block_depth = 0;                  // depth of the element around the block
  unsigned long line_offset = 0;        // lines of the stream before the current block
  unsigned long hash_salt = 0;          // Expat hash salt of the document (0: Expat's own)
  // Names and values not yet hashed (outermost state, with an authentication
  // code to check).
  static constexpr size_t kMacBuf = 8192;
  std::unique_ptr<char[]> mac_buf;
  size_t mac_len = 0;
};

// Checks the root's CRYPTINFO against the caller's stream and makes the file stream.
int tev_xml2_parse_cryptinfo(tev_xml2_parse_info *pi, const char *cryptinfo);
int tev_xml2_parse_verify_mac(tev_xml2_parse_info *pi);
// Hashes what the outermost state pi gathered for the authentication code; 0 or 1.
int tev_xml2_parse_mac_flush(tev_xml2_parse_info *pi);
int tev_xml2_xml_parse(tev_xml2_parse_info *pi, const char *text, int len, int plain, int final);
const char *tev_xml2_parse_path(tev_xml2_parse_info *pi);
