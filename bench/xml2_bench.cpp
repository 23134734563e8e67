// XML record engine figures: files/s for reading 5,000 employee-sized records
// (about 250 elements with lists) beside a bare Expat parse of the same bytes
// (the floor), write+read of 1,000 enciphered records beside the plain reader,
// enciphered reading alone beside its floor (bare Expat over the same files and
// their deciphered blocks, with Base64 and AES from OpenSSL), raw AES-128-CBC
// throughput, and a compiled-in document. The ratios and their goals are
// printed after the runs; the enciphered reader is also shown beside bare
// Expat over the plain record plus AES over the enciphered bytes, which leaves
// out the blocks' Base64 text and their second parse.

#include <benchmark/benchmark.h>
#include <expat.h>
#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ke_bench_files.h"
#include "ke_bench_ratio.h"
#include "ke_embed_ke_xml2_bench.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_desc.h"
#include "tev_xml2_parse.h"
#include "tev_xml2_wr.h"

namespace {

constexpr int kFields = 150;
constexpr int kBanks = 5;
constexpr int kWageTypes = 10;
constexpr int kPlainFiles = 5000;
constexpr int kCryptFiles = 1000;
const char kKey[] = "00112233445566778899aabbccddeeff";

struct b_bank {
  char *f[10];
  char *i_dml_hint;
};
struct b_la {
  char *f[5];
  char *i_dml_hint;
};
struct b_emp {
  tev_xml2_cel_main *main;
  char *f[kFields];
  tev_xml2_cel_adr *adr;
  xml2_list *banks;
  xml2_list *las;
};

std::vector<std::string> g_names;
const char *name(const std::string &n) {
  g_names.reserve(1024);
  g_names.push_back(n);
  return g_names.back().c_str();
}

template <typename T, int N>
std::vector<tev_xml2_el_desc> string_rows(const char *prefix) {
  std::vector<tev_xml2_el_desc> rows;
  for (int i = 0; i < N; ++i) {
    char buf[32];
    snprintf(buf, sizeof buf, "%s%03d", prefix, i);
    rows.push_back({name(buf), TEV_XML2_EL_STRING,
                    static_cast<int>(offsetof(T, f) + i * sizeof(char *)), nullptr, nullptr,
                    nullptr, 0, nullptr, nullptr});
  }
  return rows;
}

std::vector<tev_xml2_el_desc> g_bank, g_la, g_emp, g_emp_crypt;
TEV_XML2_DECLARE_RECORD(b_bank);
TEV_XML2_DECLARE_RECORD(b_la);
TEV_XML2_DECLARE_RECORD(b_emp);
TEV_XML2_DEFINE_RECORD(b_bank, g_bank.data())
TEV_XML2_DEFINE_RECORD(b_la, g_la.data())
TEV_XML2_DEFINE_RECORD(b_emp, g_emp.data())

void build_tables() {
  if (!g_emp.empty()) return;
  g_bank = string_rows<b_bank, 10>("B");
  g_bank[0].flags = TEV_XML2_FL_KEY;
  g_bank.push_back({"I_DML_HINT", TEV_XML2_EL_ATTR_STRING, offsetof(b_bank, i_dml_hint), nullptr,
                    nullptr, nullptr, TEV_XML2_FL_DML_HINT, nullptr, nullptr});
  g_bank.push_back(TEV_XML2_NULL_ROW);
  g_la = string_rows<b_la, 5>("L");
  g_la[0].flags = TEV_XML2_FL_KEY;
  g_la.push_back({"I_DML_HINT", TEV_XML2_EL_ATTR_STRING, offsetof(b_la, i_dml_hint), nullptr,
                  nullptr, nullptr, TEV_XML2_FL_DML_HINT, nullptr, nullptr});
  g_la.push_back(TEV_XML2_NULL_ROW);
  g_emp.push_back({TEV_XML2_MAIN, TEV_XML2_EL_RECORD, offsetof(b_emp, main), tev_xml2_cel_main_new,
                   tev_xml2_cel_main_free, tev_xml2_cel_main_desc, 0, nullptr, nullptr});
  for (auto &r : string_rows<b_emp, kFields>("E")) g_emp.push_back(r);
  g_emp.push_back({"ADR", TEV_XML2_EL_RECORD, offsetof(b_emp, adr), tev_xml2_cel_adr_new,
                   tev_xml2_cel_adr_free, tev_xml2_cel_adr_desc, 0, nullptr, nullptr});
  g_emp.push_back({"BANK_LIST:BANK", TEV_XML2_EL_LIST, offsetof(b_emp, banks), b_bank_new,
                   b_bank_free, g_bank.data(), 0, nullptr, nullptr});
  g_emp.push_back({"LA_LIST:LA", TEV_XML2_EL_LIST, offsetof(b_emp, las), b_la_new, b_la_free,
                   g_la.data(), 0, nullptr, nullptr});
  g_emp.push_back(TEV_XML2_NULL_ROW);
  // The enciphered variant: address and list members as blocks, as employee files are.
  g_emp_crypt = g_emp;
  for (auto &r : g_emp_crypt)
    if (r.type == TEV_XML2_EL_LIST || (r.name && std::string(r.name) == "ADR"))
      r.flags |= TEV_XML2_FL_CRYPT;
}

b_emp *make_emp(int n) {
  auto *e = static_cast<b_emp *>(b_emp_new(nullptr, nullptr));
  e->main = static_cast<tev_xml2_cel_main *>(tev_xml2_cel_main_new(nullptr, nullptr));
  e->main->type = tev_strdup("KE_PERSONAL");
  char buf[64];
  for (int i = 0; i < kFields; ++i) {
    snprintf(buf, sizeof buf, "Wert %d/%d Müller & Co", n, i);
    e->f[i] = tev_strdup(buf);
  }
  e->adr = static_cast<tev_xml2_cel_adr *>(tev_xml2_cel_adr_new(nullptr, nullptr));
  e->adr->name = tev_strdup("Müller");
  e->adr->ort = tev_strdup("Köln");
  for (int b = 0; b < kBanks; ++b) {
    auto *bank = static_cast<b_bank *>(b_bank_new(nullptr, nullptr));
    for (int i = 0; i < 10; ++i) {
      snprintf(buf, sizeof buf, "%d-%d", b, i);
      bank->f[i] = tev_strdup(buf);
    }
    tev_xml2_el_list_append(&e->banks, bank);
  }
  for (int l = 0; l < kWageTypes; ++l) {
    auto *la = static_cast<b_la *>(b_la_new(nullptr, nullptr));
    for (int i = 0; i < 5; ++i) {
      snprintf(buf, sizeof buf, "%03d.%02d", l, i);
      la->f[i] = tev_strdup(buf);
    }
    tev_xml2_el_list_append(&e->las, la);
  }
  return e;
}

struct Files {
  std::filesystem::path dir;
  std::vector<std::string> paths;
  size_t bytes = 0;
  ~Files() {
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
};

tev_crypt_stream *stream(bool encrypt, tev_el_estack *st) {
  tev_crypt_stream *cs = tev_crypt_stream_new(
      TEV_CRYPT_STREAM_AES, TEV_CRYPT_STREAM_FL_KEYGEN | (encrypt ? TEV_CRYPT_STREAM_FL_ENCRYPT : 0u), st);
  tev_crypt_stream_init(cs, tev_crypt_stream_keygen_ascii2key(kKey, st), 16);
  return cs;
}

// count employee files prefix<n>.xml in a fresh folder, each written by
// write(path, employee, st).
template <class Write>
void write_files(Files &files, int count, const char *prefix, Write write) {
  build_tables();
  files.dir = keBenchTempDir("/tmp/ke-xml2-bench-XXXXXX");
  tev_el_estack *st = tev_err_new();
  for (int n = 0; n < count; ++n) {
    b_emp *e = make_emp(n);
    std::string p = (files.dir / (prefix + std::to_string(n) + ".xml")).string();
    write(p, e, st);
    b_emp_free(e);
    files.bytes += std::filesystem::file_size(p);
    files.paths.push_back(p);
  }
  tev_err_free(st);
}

Files &plain_files() {
  static Files files;
  if (!files.paths.empty()) return files;
  write_files(files, kPlainFiles, "p", [](const std::string &p, b_emp *e, tev_el_estack *st) {
    if (tev_xml2_wr(p.c_str(), e, g_emp.data(), 0, st)) abort();
  });
  return files;
}

void files_per_second(benchmark::State &state, int64_t files, size_t bytes) {
  state.counters["files"] = benchmark::Counter(static_cast<double>(state.iterations() * files),
                                               benchmark::Counter::kIsRate);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void BM_ReadPlainFiles(benchmark::State &state) {
  Files &files = plain_files();
  tev_el_estack *st = tev_err_new();
  for (auto _ : state) {
    for (const std::string &p : files.paths) {
      b_emp *e = static_cast<b_emp *>(b_emp_new(nullptr, nullptr));
      if (tev_xml2_parse(p.c_str(), e, g_emp.data(), 0, 0, st)) abort();
      b_emp_free(e);
    }
  }
  files_per_second(state, kPlainFiles, files.bytes);
  tev_err_free(st);
}
BENCHMARK(BM_ReadPlainFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExpatFloor(benchmark::State &state) {
  Files &files = plain_files();
  std::vector<char> buf(65536);
  for (auto _ : state) {
    for (const std::string &p : files.paths) {
      FILE *f = fopen(p.c_str(), "rb");
      XML_Parser parser = XML_ParserCreate(nullptr);
      size_t n;
      do {  // the last (short) read is the final piece
        n = fread(buf.data(), 1, buf.size(), f);
        if (XML_Parse(parser, buf.data(), static_cast<int>(n), n < buf.size()) == XML_STATUS_ERROR)
          abort();
      } while (n == buf.size());
      XML_ParserFree(parser);
      fclose(f);
    }
  }
  files_per_second(state, kPlainFiles, files.bytes);
}
BENCHMARK(BM_ExpatFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteReadEnciphered(benchmark::State &state) {
  build_tables();
  std::filesystem::path dir = keBenchTempDir("/tmp/ke-xml2-bench-XXXXXX");
  tev_el_estack *st = tev_err_new();
  std::vector<b_emp *> emps;
  for (int n = 0; n < kCryptFiles; ++n) emps.push_back(make_emp(n));
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (int n = 0; n < kCryptFiles; ++n) {
      std::string p = (dir / ("c" + std::to_string(n) + ".xml")).string();
      tev_crypt_stream *wr = stream(true, st);
      if (tev_xml2_wr_crypt(p.c_str(), nullptr, emps[n], g_emp_crypt.data(),
                            TEV_XML2_WR_FL_MAC_ALL, wr, st))
        abort();
      tev_crypt_stream_free(wr);
      bytes += std::filesystem::file_size(p);
      tev_crypt_stream *rd = stream(false, st);
      b_emp *e = static_cast<b_emp *>(b_emp_new(nullptr, nullptr));
      if (tev_xml2_parse_crypt(p.c_str(), e, g_emp_crypt.data(), TEV_XML2_PARSE_FL_MAC_ALL, rd, 0, st)) {
        tev_err_print(st, stderr);
        abort();
      }
      b_emp_free(e);
      tev_crypt_stream_free(rd);
    }
  }
  files_per_second(state, kCryptFiles, bytes);
  for (b_emp *e : emps) b_emp_free(e);
  tev_err_free(st);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WriteReadEnciphered)->Unit(benchmark::kMillisecond)->UseRealTime();

// 1,000 enciphered employee files (AES, blocks, authentication code over all
// values), written once.
Files &crypt_files() {
  static Files files;
  if (!files.paths.empty()) return files;
  write_files(files, kCryptFiles, "c", [](const std::string &p, b_emp *e, tev_el_estack *st) {
    tev_crypt_stream *wr = stream(true, st);
    if (tev_xml2_wr_crypt(p.c_str(), nullptr, e, g_emp_crypt.data(), TEV_XML2_WR_FL_MAC_ALL, wr, st))
      abort();
    tev_crypt_stream_free(wr);
  });
  return files;
}

void BM_ReadEnciphered(benchmark::State &state) {
  // Reading alone (written once before), MAC over all values checked.
  Files &files = crypt_files();
  tev_el_estack *st = tev_err_new();
  for (auto _ : state) {
    for (const std::string &p : files.paths) {
      tev_crypt_stream *rd = stream(false, st);
      b_emp *e = static_cast<b_emp *>(b_emp_new(nullptr, nullptr));
      if (tev_xml2_parse_crypt(p.c_str(), e, g_emp_crypt.data(), TEV_XML2_PARSE_FL_MAC_ALL, rd, 0, st))
        abort();
      b_emp_free(e);
      tev_crypt_stream_free(rd);
    }
  }
  files_per_second(state, kCryptFiles, files.bytes);
  tev_err_free(st);
}
BENCHMARK(BM_ReadEnciphered)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExpatAesFloor(benchmark::State &state) {
  // For comparison: for each of the 1,000 files, read the enciphered file,
  // decipher as many bytes with AES-128-CBC as it holds, and parse the same
  // record's plain text with bare Expat (less XML than the enciphered file
  // and its blocks hold).
  Files &crypt = crypt_files();
  Files &plain = plain_files();
  std::vector<char> buf(65536);
  std::vector<unsigned char> text, clear;
  unsigned char key[16] = {1}, iv[16] = {2};
  EVP_CIPHER_CTX *c = EVP_CIPHER_CTX_new();
  for (auto _ : state) {
    for (int n = 0; n < kCryptFiles; ++n) {
      FILE *f = fopen(crypt.paths[n].c_str(), "rb");
      text.clear();
      size_t got;
      while ((got = fread(buf.data(), 1, buf.size(), f)) > 0) text.insert(text.end(), buf.data(), buf.data() + got);
      fclose(f);
      clear.resize(text.size() + 32);
      int k = 0;
      EVP_DecryptInit_ex(c, EVP_aes_128_cbc(), nullptr, key, iv);
      EVP_CIPHER_CTX_set_padding(c, 0);
      EVP_DecryptUpdate(c, clear.data(), &k, text.data(), static_cast<int>(text.size() & ~size_t{15}));
      benchmark::DoNotOptimize(clear.data());
      f = fopen(plain.paths[n].c_str(), "rb");
      XML_Parser parser = XML_ParserCreate(nullptr);
      do {
        got = fread(buf.data(), 1, buf.size(), f);
        if (XML_Parse(parser, buf.data(), static_cast<int>(got), got < buf.size()) ==
            XML_STATUS_ERROR)
          abort();
      } while (got == buf.size());
      XML_ParserFree(parser);
      fclose(f);
    }
  }
  EVP_CIPHER_CTX_free(c);
  files_per_second(state, kCryptFiles, crypt.bytes);
}
BENCHMARK(BM_ExpatAesFloor)->Unit(benchmark::kMillisecond)->UseRealTime();


// What the floor of the enciphered reader gathers of a file: the Base64 text
// of each block and the IV of the element around it (kept from file to file,
// so that their storage is reused).
struct BlockFloor {
  XML_Parser parser = nullptr;
  std::string iv;
  std::vector<std::string> ivs, texts;
  size_t count = 0;
};

void XMLCALL block_floor_start(void *d, const XML_Char *name, const XML_Char **attrs) {
  auto *b = static_cast<BlockFloor *>(d);
  if (strcmp(name, TEV_XML2_CRYPT) == 0 && attrs[0]) b->iv = attrs[1];
}
void XMLCALL block_floor_text(void *d, const XML_Char *s, int len) {
  auto *b = static_cast<BlockFloor *>(d);
  b->texts[b->count].append(s, static_cast<size_t>(len));
}
void XMLCALL block_floor_cdata_start(void *d) {
  auto *b = static_cast<BlockFloor *>(d);
  if (b->count == b->texts.size()) {
    b->texts.emplace_back();
    b->ivs.emplace_back();
  }
  b->texts[b->count].clear();
  XML_SetCharacterDataHandler(b->parser, block_floor_text);
}
void XMLCALL block_floor_cdata_end(void *d) {
  auto *b = static_cast<BlockFloor *>(d);
  XML_SetCharacterDataHandler(b->parser, nullptr);
  b->ivs[b->count++] = b->iv;
}

void BM_ExpatAesBlocksFloor(benchmark::State &state) {
  // The floor of the enciphered reader on the same files, done by the
  // libraries alone: for each of the 1,000 files, bare Expat over the file as
  // it stands (gathering each block's Base64 text and IV), each block decoded
  // and deciphered with AES-128-CBC (OpenSSL), and the deciphered text of all
  // the file's blocks parsed by bare Expat as one document. Both parsers are
  // reset for the next file, as the reader does.
  Files &crypt = crypt_files();
  tev_el_estack *st = tev_err_new();
  unsigned char key[16];
  memcpy(key, tev_crypt_stream_keygen_ascii2key(kKey, st), 16);
  std::vector<char> buf(65536);
  std::vector<unsigned char> bytes(65536), clear(65536 + 32);
  std::string text;
  EVP_CIPHER_CTX *c = EVP_CIPHER_CTX_new();
  EVP_ENCODE_CTX *e = EVP_ENCODE_CTX_new();
  BlockFloor b;
  b.parser = XML_ParserCreate(nullptr);
  XML_Parser blocks = XML_ParserCreate(nullptr);
  static const char head[] = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><B>";
  for (auto _ : state) {
    for (const std::string &p : crypt.paths) {
      XML_ParserReset(b.parser, nullptr);
      XML_SetUserData(b.parser, &b);
      XML_SetStartElementHandler(b.parser, block_floor_start);
      XML_SetCdataSectionHandler(b.parser, block_floor_cdata_start, block_floor_cdata_end);
      b.count = 0;
      FILE *f = fopen(p.c_str(), "rb");
      size_t got;
      do {
        got = fread(buf.data(), 1, buf.size(), f);
        if (XML_Parse(b.parser, buf.data(), static_cast<int>(got), got < buf.size()) ==
            XML_STATUS_ERROR)
          abort();
      } while (got == buf.size());
      fclose(f);
      text.assign(head);
      EVP_DecryptInit_ex(c, EVP_aes_128_cbc(), nullptr, key, nullptr);
      for (size_t i = 0; i < b.count; ++i) {
        unsigned char iv[32];
        if (EVP_DecodeBlock(iv, reinterpret_cast<const unsigned char *>(b.ivs[i].data()),
                            static_cast<int>(b.ivs[i].size())) < 16)
          abort();
        int n = 0, m = 0, k = 0;
        EVP_DecodeInit(e);
        if (EVP_DecodeUpdate(e, bytes.data(), &n,
                             reinterpret_cast<const unsigned char *>(b.texts[i].data()),
                             static_cast<int>(b.texts[i].size())) < 0 ||
            EVP_DecodeFinal(e, bytes.data() + n, &m) != 1)
          abort();
        n += m;
        if (EVP_DecryptInit_ex(c, nullptr, nullptr, nullptr, iv) != 1 ||
            EVP_DecryptUpdate(c, clear.data(), &k, bytes.data(), n) != 1 ||
            EVP_DecryptFinal_ex(c, clear.data() + k, &m) != 1)
          abort();
        text.append(reinterpret_cast<const char *>(clear.data()), static_cast<size_t>(k + m));
      }
      text.append("</B>");
      XML_ParserReset(blocks, nullptr);
      if (XML_Parse(blocks, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_ERROR)
        abort();
    }
  }
  XML_ParserFree(blocks);
  XML_ParserFree(b.parser);
  EVP_ENCODE_CTX_free(e);
  EVP_CIPHER_CTX_free(c);
  tev_err_free(st);
  files_per_second(state, kCryptFiles, crypt.bytes);
}
BENCHMARK(BM_ExpatAesBlocksFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawAes(benchmark::State &state) {
  // The bytes of 1,000 plain employee files, enciphered and deciphered once.
  Files &files = plain_files();
  size_t total = files.bytes / kPlainFiles * kCryptFiles;
  std::vector<unsigned char> in(total, 'x'), out(total + 32), back(total + 32);
  unsigned char key[16] = {1}, iv[16] = {2};
  for (auto _ : state) {
    EVP_CIPHER_CTX *c = EVP_CIPHER_CTX_new();
    int n = 0, m = 0;
    EVP_EncryptInit_ex(c, EVP_aes_128_cbc(), nullptr, key, iv);
    EVP_EncryptUpdate(c, out.data(), &n, in.data(), static_cast<int>(total));
    EVP_EncryptFinal_ex(c, out.data() + n, &m);
    EVP_DecryptInit_ex(c, EVP_aes_128_cbc(), nullptr, key, iv);
    int k = 0;
    EVP_DecryptUpdate(c, back.data(), &k, out.data(), n + m);
    EVP_DecryptFinal_ex(c, back.data() + k, &m);
    EVP_CIPHER_CTX_free(c);
    benchmark::DoNotOptimize(back.data());
  }
  files_per_second(state, kCryptFiles, total);
}
BENCHMARK(BM_RawAes)->Unit(benchmark::kMillisecond);

void BM_CompiledInDocument(benchmark::State &state) {
  // A document compiled into the program (read with its own generic table: every
  // element skipped but the header).
  tev_el_estack *st = tev_err_new();
  for (auto _ : state) {
    auto *doc = static_cast<tev_xml2_cel_main_doc_rec *>(tev_xml2_cel_main_doc_rec_new(nullptr, nullptr));
    if (tev_xml2_parse_buf(reinterpret_cast<const char *>(ke_embed_doc_plain_xml),
                           static_cast<int>(ke_embed_doc_plain_xml_len), doc, tev_xml2_cel_main_doc,
                           TEV_XML2_PARSE_FL_IGN_UNKNOWN, 0, st))
      abort();
    tev_xml2_cel_main_doc_rec_free(doc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ke_embed_doc_plain_xml_len));
  tev_err_free(st);
}
BENCHMARK(BM_CompiledInDocument);

}  // namespace

int main(int argc, char **argv) {
  // Ten repetitions: a reading pass takes a fraction of a second, and on a
  // shared machine one side of a ratio can miss the quick spells in five.
  return ke_bench::runWithRatios(
      argc, argv, false,
      [](const ke_bench::RatioReporter &r) {
        r.faster("BM_ReadPlainFiles", "BM_ExpatFloor", 0.8);
        r.faster("BM_ReadEnciphered", "BM_ExpatAesBlocksFloor", 0.67);
        r.shown("BM_ReadEnciphered", "BM_ExpatAesFloor");
        r.shown("BM_ExpatAesBlocksFloor", "BM_ExpatAesFloor");
      },
      10);
}
