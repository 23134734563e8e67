#pragma once
// Scratch files of the benchmarks: a fresh folder below /tmp and a file of
// pseudo-random bytes (the same bytes for the same seed in every run).

#include <cstdio>
#include <cstdlib>
#include <string>

// mkdtemp of a template such as "/tmp/ke-x-bench-XXXXXX"; a failure ends the
// benchmark.
inline std::string keBenchTempDir(const char *tmpl) {
  std::string dir = tmpl;
  if (!mkdtemp(dir.data())) abort();
  return dir;
}

// Writes bytes (whole MiB) of noise from a linear congruential generator.
inline void keBenchWriteNoise(const std::string &path, size_t bytes, unsigned seed) {
  FILE *out = fopen(path.c_str(), "wb");
  if (!out) abort();
  std::string block(1 << 20, '\0');
  unsigned x = seed;
  for (size_t done = 0; done < bytes; done += block.size()) {
    for (char &c : block) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    fwrite(block.data(), 1, block.size(), out);
  }
  fclose(out);
}
