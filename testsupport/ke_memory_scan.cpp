/*
 * Reads the process's mapping list, then the writable mappings through /proc/self/mem, and
 * compares them with a pattern that stays bit-flipped throughout. Hits carry the dump mark of
 * their mapping, the same mark that ke_memory_not_dumped looks up for one address. Both calls
 * parse smaps afresh, so an answer holds for the mappings of that moment only.
 */
#include "ke_memory_scan.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

struct KeMapping {
  unsigned long from = 0, to = 0;
  std::string line;  // the mapping's line in smaps
  bool writable = false;
  bool notDumped = false;
};

// The mappings of /proc/self/smaps with the flags of each.
std::vector<KeMapping> keMappings() {
  std::vector<KeMapping> out;
  std::ifstream smaps("/proc/self/smaps");
  for (std::string line; std::getline(smaps, line);) {
    unsigned long from = 0, to = 0;
    char perms[5] = {};
    // A mapping's first line has its first blank before its first colon ("7f00-7f01 rw-p 0
    // 08:01"); in attribute lines such as "Rss: 4 kB" the colon comes first.
    if (sscanf(line.c_str(), "%lx-%lx %4s", &from, &to, perms) == 3 &&
        line.find(':') > line.find(' ')) {
      KeMapping m;
      m.from = from;
      m.to = to;
      m.line = line;
      m.writable = perms[1] == 'w';
      out.push_back(m);
      continue;
    }
    // VmFlags belongs to the mapping pushed last. The added blank lets "dd" match as the last word
    // too.
    if (!out.empty() && line.rfind("VmFlags:", 0) == 0)
      out.back().notDumped = (line + " ").find(" dd ") != std::string::npos;
  }
  return out;
}

}  // namespace

std::string ke_flip(std::string_view text) {
  std::string f;
  for (char c : text) f += static_cast<char>(~static_cast<unsigned char>(c));
  return f;
}

bool ke_memory_not_dumped(const void *p) {
  const auto at = reinterpret_cast<unsigned long>(p);
  for (const KeMapping &m : keMappings())
    if (at >= m.from && at < m.to) return m.notDumped;
  // An address in no mapping counts as one that may be dumped.
  return false;
}

std::vector<KeMemoryHit> ke_memory_holding(const std::string &flipped) {
  std::vector<KeMemoryHit> hits;
  const std::vector<KeMapping> mappings = keMappings();
  const int mem = open("/proc/self/mem", O_RDONLY);
  if (mem < 0) return {{"/proc/self/mem cannot be opened", false}};
  const size_t n = flipped.size();
  // flipped must hold at least one byte. Only this first one is turned back to clear, as memchr
  // needs it.
  const auto clear0 = static_cast<unsigned char>(~static_cast<unsigned char>(flipped[0]));
  // The n bytes beyond the 1 MiB step let a byte match that begins at the end of one window be
  // read whole.
  std::vector<unsigned char> buf((1u << 20) + n);
  for (const KeMapping &m : mappings) {
    if (!m.writable) continue;
    if (m.to - m.from > (1ul << 30) || m.line.find("[vvar]") != std::string::npos) continue;
    for (unsigned long at = m.from; at < m.to; at += 1u << 20) {
      const size_t want = std::min<unsigned long>(buf.size(), m.to - at);
      const ssize_t got = pread(mem, buf.data(), want, static_cast<off_t>(at));
      // An unreadable stretch ends this mapping only; the search goes on with the next.
      if (got <= 0) break;
      const unsigned char *p = buf.data(), *end = buf.data() + got;
      while ((p = static_cast<const unsigned char *>(memchr(p, clear0, end - p))) != nullptr) {
        // ISO-8859-1 bytes, or UTF-16 (each byte followed by a zero byte).
        for (size_t step : {size_t(1), size_t(2)}) {
          // The zero after the last UTF-16 character is not asked for: 4 characters need 3 * 2 + 1
          // = 7 bytes.
          if (static_cast<size_t>(end - p) < (n - 1) * step + 1) continue;
          bool same = true;
          for (size_t i = 0; same && i < n; ++i)
            same = static_cast<unsigned char>(~p[i * step]) ==
                       static_cast<unsigned char>(flipped[i]) &&
                   (step == 1 || i + 1 == n || p[i * step + 1] == 0);
          if (same) {
            std::ostringstream where;
            where << m.line.substr(m.line.find_last_of(' ') + 1) << " [" << m.line.substr(0, 25)
                  << "] +" << std::hex
                  << (at - m.from + static_cast<unsigned long>(p - buf.data()))
                  << (step == 1 ? " (bytes)" : " (UTF-16)") << (m.notDumped ? " dd" : "");
            hits.push_back({where.str(), m.notDumped});
          }
        }
        ++p;
      }
    }
  }
  close(mem);
  return hits;
}
