/*
 * Reads one help page line by line for its anchor and tooltip comments, then answers keys from
 * them. parse has to come first; it fills the file name, page anchor, anchors and tooltips that
 * findAnchor and findTooltip compare with a key of the form "page:name".
 */
#include "tevqKesaOnlineHelpFile.h"

#include <cstdio>
#include <fstream>

std::string tevqKesaOnlineHelpTrim(const std::string &s) {
  const char *ws = " \t\r\n\v\f";
  std::size_t b = s.find_first_not_of(ws);
  if (b == std::string::npos) return {};
  std::size_t e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

std::string tevqKesaOnlineHelpContent(const std::string &line, std::size_t from, std::size_t gt) {
  // Counts from "from" through the ">" and takes off the three characters of "-->". In "<!--anchor
  // ab-->" with from 11 and gt 15, len is 5, then 2: "ab".
  std::size_t len = gt + 1 - from;
  // A comment shorter than its end ("<!--anchor >") has no content.
  len = len >= 3 ? len - 3 : 0;
  return tevqKesaOnlineHelpTrim(line.substr(from, len));
}

// Collects every comment of one kind in the line. The first anchor with content names the page,
// the later ones are places in it. An unclosed comment gives 1, but those found before it are
// kept.
int tevqKesaOnlineHelpFile::parseTags(const std::string &line, bool anchorScan) {
  const std::string open = anchorScan ? "<!--anchor " : "<!--tooltip ";
  std::size_t pos = 0;
  for (;;) {
    std::size_t at = line.find(open, pos);
    if (at == std::string::npos) return 0;
    std::size_t from = at + open.size();
    std::size_t gt = line.find('>', at);
    if (gt == std::string::npos) {
      std::fprintf(stderr, "Error: tag was opened, but not closed\n");
      return 1;
    }
    std::string content = tevqKesaOnlineHelpContent(line, from, gt);
    if (anchorScan) {
      if (pageAnchor.empty())
        pageAnchor = content;
      else
        anchors.push_back(content);
    } else {
      tooltips.push_back(content);
    }
    pos = gt + 1;
  }
}

// Adds to the lists without clearing them, so each page needs a fresh object. Only a file that
// cannot be opened fails; a bad line is reported and reading goes on.
int tevqKesaOnlineHelpFile::parse(const std::string &folder, const std::string &file) {
  std::string path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  path += file;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "could not open file: %s\n", path.c_str());
    return 1;
  }
  fileName = file;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (parseTags(line, true))
      std::fprintf(stderr, "Error while parsing anchors of file '%s'\n", path.c_str());
    if (parseTags(line, false))
      std::fprintf(stderr, "Error while parsing tooltips of file '%s'\n", path.c_str());
  }
  return 0;
}

bool tevqKesaOnlineHelpFile::findAnchor(const std::string &key, std::string *location) const {
  // A page without an anchor comment names nothing.
  if (pageAnchor.empty()) return false;
  // Splits at the last colon, so a page anchor may contain colons itself.
  std::size_t colon = key.rfind(':');
  std::string name = colon == std::string::npos ? key : key.substr(colon + 1);
  std::string loc;
  if (tevqKesaOnlineHelpTrim(key) == pageAnchor) {
    loc = fileName;
  } else {
    // The page has to match exactly. If the name is not among its anchors, the page alone is still
    // a hit: with page "a" in x.html and anchor "b", "a:b" gives "x.html#b" and "a:c" gives
    // "x.html".
    if (colon == std::string::npos || key.substr(0, colon) != pageAnchor) return false;
    loc = fileName;
    for (const std::string &a : anchors)
      if (a == name) {
        loc = fileName + "#" + name;
        break;
      }
  }
  if (loc.size() > kMaxLocation) loc.resize(kMaxLocation);
  *location = loc;
  return true;
}

bool tevqKesaOnlineHelpFile::findTooltip(const std::string &key, std::string *text) const {
  std::size_t colon = key.rfind(':');
  if (colon == std::string::npos || pageAnchor.empty() || key.substr(0, colon) != pageAnchor)
    return false;
  std::string name = key.substr(colon + 1);
  for (const std::string &t : tooltips) {
    // An entry is the field name, a blank and the text: "le_x Name der Datei" answers "page:le_x"
    // with "Name der Datei". Without a blank the text is empty, yet the key counts as found.
    std::size_t blank = t.find(' ');
    if (t.substr(0, blank) != name) continue;
    std::string s = blank == std::string::npos ? std::string() : tevqKesaOnlineHelpTrim(t.substr(blank + 1));
    if (s.size() > kMaxTooltip) s.resize(kMaxTooltip);
    *text = s;
    return true;
  }
  return false;
}
