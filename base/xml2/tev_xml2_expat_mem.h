#pragma once
// Memory for the reader's Expat parsers: Expat asks for hundreds of small
// blocks per document (one per element name, attribute name, tag) and gives
// them back when the parser is reset. They are kept in per-thread lists by
// size and handed out again, instead of going through the general allocator
// each time.

#include <expat.h>

// The memory functions to pass to XML_ParserCreate_MM. The first call in a
// thread makes the thread's lists, which then outlast what is made after it.
const XML_Memory_Handling_Suite *tev_xml2_expat_memory();

// Frees the blocks the calling thread keeps (the lists stay usable). Blocks
// still held by live parsers are not touched.
void tev_xml2_expat_memory_release();

// Between secret(true) and secret(false) (nested), the calling thread's
// blocks are wiped when they are given back: a document that holds secrets
// leaves no copy of its text in the kept or freed blocks.
void tev_xml2_expat_memory_secret(bool on);
