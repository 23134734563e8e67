#pragma once
// What's-this help texts: an XML data file of ITEM elements (ID, TEXT and an
// optional HREF naming another item whose text is used instead).

#include <string>
#include <utility>
#include <vector>

// One help item as read from the file (texts in ISO-8859-1).
struct tevq_help_item {
  std::string id;
  std::string text;
  std::string href;
  bool hasText = false;
  bool hasHref = false;
};

// The help file as read: its items and the header attributes of its root.
struct tevq_help_doc {
  std::vector<tevq_help_item> items;
  std::vector<std::pair<std::string, std::string>> header;
};

class tevQHelp {
 public:
  // No file gives an empty, loaded help; a file that cannot be read leaves
  // the help empty and not loaded, with the failure on the error stack.
  explicit tevQHelp(const char *file);

  // Reads the file; 0 on success, 1 on failure (the help is then empty).
  int load(const char *file);
  // The text of the item with that id, following HREF references; null when
  // the id is missing, a reference leads nowhere or references form a cycle.
  const char *lookup(const char *id) const;
  bool isLoaded() const { return loaded_; }
  const std::vector<tevq_help_item> &items() const { return items_; }

 private:
  bool loaded_ = false;
  std::vector<tevq_help_item> items_;
};
