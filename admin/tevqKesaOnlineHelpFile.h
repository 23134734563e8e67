#pragma once
// One page of the online-help folder: its page anchor (the first
// "<!--anchor NAME-->" comment), its further anchors and its tooltip comments
// ("<!--tooltip NAME TEXT-->"). Comments must stand on one line.

#include <string>
#include <vector>

class tevqKesaOnlineHelpFile {
 public:
  // Locations and tooltip texts are cut to these lengths.
  static constexpr std::size_t kMaxLocation = 1024;
  static constexpr std::size_t kMaxTooltip = 2047;

  // Reads folder/file; 0, or 1 when the file cannot be opened (reported on
  // standard error). Comments that are opened but not closed on their line
  // are reported and skipped; the rest of the file still counts.
  int parse(const std::string &folder, const std::string &file);
  // Scans one line for the comments of one keyword ("anchor" or "tooltip");
  // 0, or 1 at a comment without its ">" (those found before stay).
  int parseTags(const std::string &line, bool anchorScan);

  // The location ("file" or "file#name") of a help key PAGE or PAGE:NAME;
  // false when this page does not answer it.
  bool findAnchor(const std::string &key, std::string *location) const;
  // The tooltip text of a key PAGE:NAME; false when this page has none.
  bool findTooltip(const std::string &key, std::string *text) const;

  std::string pageAnchor;
  std::string fileName;
  std::vector<std::string> anchors;
  std::vector<std::string> tooltips;
};

// White space removed at both ends.
std::string tevqKesaOnlineHelpTrim(const std::string &s);
// The content of a comment: text from `from` up to and including the ">" at
// `gt`, less its last three characters, trimmed.
std::string tevqKesaOnlineHelpContent(const std::string &line, std::size_t from, std::size_t gt);
