#pragma once
// Shared pieces of the data-access tests: an error stack, and the global
// reference data with their three shared cipher streams (no reference files).

#include <string>

#include "globals.h"
#include "tev_estack.h"

struct TestStack {
  tev_el_estack *s = tev_err_new();
  ~TestStack() { tev_err_free(s); }
  TestStack() = default;
  TestStack(const TestStack &) = delete;
  TestStack &operator=(const TestStack &) = delete;
  std::string text() const;
  int count() const { return s->count; }
};

// Globals with the streams of loadGlobals, published as glob; freed and
// unpublished on destruction.
struct TestGlobals {
  Globals *g = nullptr;
  TestGlobals();
  ~TestGlobals();
  TestGlobals(const TestGlobals &) = delete;
  TestGlobals &operator=(const TestGlobals &) = delete;
};

// Random 32-hex-digit key.
std::string test_random_key();
