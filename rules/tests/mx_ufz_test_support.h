#pragma once
// A constants record that holds only absence types, for the day-counting tests.

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "mx_const_ufz_xgen.h"
#include "mx_const_xgen.h"
#include "tev_estack.h"
#include "tev_mem.h"

// The letters of the absence types as the compiled-in constants give them.
inline std::vector<std::pair<int, const char *>> ufz_letters_2025() {
  return {{0, "."},  {1, "a"},  {2, "b"},  {3, "c"},  {4, "d"},  {5, "e"},  {6, "f"},
          {7, "g"},  {8, "h"},  {9, "i"},  {10, "j"}, {11, "k"}, {12, "l"}, {13, "m"},
          {14, "n"}, {16, "o"}, {17, "p"}, {18, "q"}, {19, "r"}, {23, "s"}, {24, "t"},
          {25, "P"}, {26, "Z"}, {28, "E"}, {50, "u"}, {51, "U"}, {52, "v"}, {53, "V"},
          {54, "w"}, {55, "x"}, {56, "y"}, {57, "B"}, {58, "F"}, {59, "T"}, {60, "D"},
          {61, "G"}, {62, "I"}, {63, "M"}, {64, "Q"}, {65, "R"}, {66, "H"}};
}

// Owns a constants record with the given absence types.
class UfzConstants {
 public:
  explicit UfzConstants(const std::vector<std::pair<int, const char *>> &types = ufz_letters_2025()) {
    c_ = mx_const_new();
    for (const auto &t : types) {
      mx_const_ufz *u = mx_const_ufz_new();
      u->id = t.first;
      u->aid = tev_strdup(t.second);
      tev_xml2_el_list_append(&c_->ufz_list, u);
    }
  }
  ~UfzConstants() { mx_const_free(c_); }
  UfzConstants(const UfzConstants &) = delete;
  UfzConstants &operator=(const UfzConstants &) = delete;
  const mx_const *get() const { return c_; }

 private:
  mx_const *c_;
};

// Top line of a stack, or "".
inline std::string top_text(const tev_el_estack *stack) {
  return stack && stack->top && stack->top->text ? stack->top->text : "";
}
