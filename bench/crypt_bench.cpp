// Throughput of AES-128-CBC cipher streams on 64 MiB, in pieces of the size
// given as argument, beside libcrypto's EVP interface on the same data and
// pieces (the floor the stream can reach). The counter MB is shown per second.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <openssl/evp.h>

#include "tev_crypt_stream.h"
#include "tev_estack.h"

namespace {

// Measures AES-128-CBC over one 64 MiB buffer, through the cipher stream and through EVP directly.
// stream_run and evp_run have the same shape: start a message, push the input piece by piece,
// finish, and return the output size. The encipher benchmarks run them on the shared plain data;
// the decipher benchmarks first seal that data once, outside the timing, and then open it in each
// pass. Stream, context and buffers are made once per benchmark and reused by its passes.
constexpr size_t kTotal = 64u << 20;
const unsigned char kKey[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
const unsigned char kIv[16] = {16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};

const std::vector<char> &plain() {
  static std::vector<char> data = [] {
    std::vector<char> d(kTotal);
    // The factor 131 alone would repeat every 256 bytes; the shifted term changes the pattern
    // every 4,096 bytes. Offset 0 gives 0, while offset 4,096 gives 1.
    for (size_t n = 0; n < d.size(); ++n) d[n] = static_cast<char>(n * 131 + (n >> 12));
    return d;
  }();
  return data;
}

void report(benchmark::State &state) {
  auto bytes = static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kTotal);
  state.SetBytesProcessed(bytes);
  // Counts in units of 1,000,000 bytes, so one pass adds about 67.1 MB.
  state.counters["MB"] =
      benchmark::Counter(static_cast<double>(bytes) / 1e6, benchmark::Counter::kIsRate);
}

// One whole message through a stream; returns the output size.
size_t stream_run(tev_crypt_stream *p, const char *in, size_t len, size_t piece,
                  std::vector<char> &out) {
  size_t o = 0;
  // Each message starts again from the same IV. The caller has already given the key, so the init
  // that follows passes none.
  tev_crypt_stream_init_iv(p, reinterpret_cast<const char *>(kIv), 16);
  if (tev_crypt_stream_init(p, nullptr, 0)) abort();
  for (size_t n = 0; n < len; n += piece) {
    // The last piece may be shorter: 67,108,880 sealed bytes in pieces of 256 leave 16 at the end.
    size_t l = len - n < piece ? len - n : piece;
    // Goes in as the room left in the output and comes back as the number of bytes written, so it
    // must be set before each call.
    unsigned got = static_cast<unsigned>(out.size() - o);
    if (tev_crypt_stream_process(p, in + n, static_cast<int>(l), out.data() + o, &got)) abort();
    o += got;
  }
  unsigned got = static_cast<unsigned>(out.size() - o);
  // A call without input ends the message and delivers what the stream still held back; its bytes
  // count in the returned size.
  if (tev_crypt_stream_process(p, nullptr, 0, out.data() + o, &got)) abort();
  return o + got;
}

size_t evp_run(EVP_CIPHER_CTX *ctx, int enc, const char *in, size_t len, size_t piece,
               std::vector<char> &out) {
  // Sets cipher, key, IV and direction anew, so one context can serve many messages, and even
  // switch from enciphering to deciphering.
  if (EVP_CipherInit_ex(ctx, EVP_aes_128_cbc(), nullptr, kKey, kIv, enc) != 1) abort();
  size_t o = 0;
  for (size_t n = 0; n < len; n += piece) {
    int l = static_cast<int>(len - n < piece ? len - n : piece), got = 0;
    if (EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char *>(out.data() + o), &got,
                         reinterpret_cast<const unsigned char *>(in + n), l) != 1)
      abort();
    o += static_cast<size_t>(got);
  }
  int got = 0;
  // Enciphering writes the padding block here: 64 MiB is a multiple of 16, so a full block is
  // added and the result has 67,108,880 bytes. Deciphering checks and removes it, and fails if the
  // padding is wrong.
  if (EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char *>(out.data() + o), &got) != 1) abort();
  return o + static_cast<size_t>(got);
}

void BM_StreamEncipher(benchmark::State &state) {
  size_t piece = static_cast<size_t>(state.range(0));
  tev_el_estack *st = tev_err_new();
  tev_crypt_stream *p = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES, TEV_CRYPT_STREAM_FL_ENCRYPT, st);
  tev_crypt_stream_init(p, reinterpret_cast<const char *>(kKey), 16);
  // The 32 spare bytes leave room for the padding block beyond the plain size.
  std::vector<char> out(kTotal + 32);
  for (auto _ : state) benchmark::DoNotOptimize(stream_run(p, plain().data(), kTotal, piece, out));
  report(state);
  tev_crypt_stream_free(p);
  tev_err_free(st);
}

void BM_StreamDecipher(benchmark::State &state) {
  size_t piece = static_cast<size_t>(state.range(0));
  tev_el_estack *st = tev_err_new();
  tev_crypt_stream *enc = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES, TEV_CRYPT_STREAM_FL_ENCRYPT, st);
  tev_crypt_stream_init(enc, reinterpret_cast<const char *>(kKey), 16);
  std::vector<char> sealed(kTotal + 32);
  // The size is cut to what was really written, since the unused tail isn't part of the message
  // and would spoil the deciphering. Sealing uses 64 KiB pieces whatever the measured piece size
  // is.
  sealed.resize(stream_run(enc, plain().data(), kTotal, 1u << 16, sealed));
  tev_crypt_stream *p = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES, 0, st);
  tev_crypt_stream_init(p, reinterpret_cast<const char *>(kKey), 16);
  std::vector<char> out(kTotal + 32);
  for (auto _ : state)
    benchmark::DoNotOptimize(stream_run(p, sealed.data(), sealed.size(), piece, out));
  report(state);
  tev_crypt_stream_free(p);
  tev_crypt_stream_free(enc);
  tev_err_free(st);
}

void BM_EvpEncipher(benchmark::State &state) {
  size_t piece = static_cast<size_t>(state.range(0));
  EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
  std::vector<char> out(kTotal + 32);
  for (auto _ : state) benchmark::DoNotOptimize(evp_run(ctx, 1, plain().data(), kTotal, piece, out));
  report(state);
  EVP_CIPHER_CTX_free(ctx);
}

void BM_EvpDecipher(benchmark::State &state) {
  size_t piece = static_cast<size_t>(state.range(0));
  EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
  std::vector<char> sealed(kTotal + 32);
  // The same context seals here and deciphers in the loop, as evp_run sets the direction at its
  // start.
  sealed.resize(evp_run(ctx, 1, plain().data(), kTotal, 1u << 16, sealed));
  std::vector<char> out(kTotal + 32);
  for (auto _ : state)
    benchmark::DoNotOptimize(evp_run(ctx, 0, sealed.data(), sealed.size(), piece, out));
  report(state);
  EVP_CIPHER_CTX_free(ctx);
}

// 256-byte pieces are what the data-file writer pushes (one formatted value
// at a time); 64 KiB pieces are whole-file work.
#define KE_CRYPT_BENCH(fn) \
  BENCHMARK(fn)->Arg(256)->Arg(64 << 10)->Unit(benchmark::kMillisecond)->UseRealTime()

// Each stream benchmark is followed by its EVP counterpart, so the two figures stand together in
// the output.
KE_CRYPT_BENCH(BM_StreamEncipher);
KE_CRYPT_BENCH(BM_EvpEncipher);
KE_CRYPT_BENCH(BM_StreamDecipher);
KE_CRYPT_BENCH(BM_EvpDecipher);

}  // namespace

BENCHMARK_MAIN();
