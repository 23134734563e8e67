#pragma once
// What's-this help texts: the items of the help file (tevq_help_doc.h), looked
// up by ID; an item with HREF stands for the text of the item it names.

struct xml2_list;

class tevQHelp {
 public:
  // No file gives an empty, loaded help; a file that cannot be read leaves
  // the help empty and not loaded, with the failure on the error stack.
  explicit tevQHelp(const char *file);
  ~tevQHelp();
  tevQHelp(const tevQHelp &) = delete;
  tevQHelp &operator=(const tevQHelp &) = delete;

  // Reads the file; 0 on success, 1 on failure (the help is then empty).
  int load(const char *file);
  // The text of the item with that id, following HREF references; null when
  // the id is missing, a reference leads nowhere or references form a cycle.
  const char *lookup(const char *id) const;
  bool isLoaded() const { return loaded_; }
  const xml2_list *items() const { return items_; }

 private:
  void freeItems();

  bool loaded_ = false;
  xml2_list *items_ = nullptr;  // owned, of tevq_help_item
};
