#pragma once
// Operations of a check-result navigation path (tevqKesaKNav): making,
// copying and freeing paths and steps, taking the first step off, putting
// steps in front, a dump for the log, and the path of a link of the control
// check ("FIRMA>KK_LIST:KK#1234>U1_ERST"). A path owns its steps and their
// texts.

#include <string>

#include "tevqKesaKNav.h"

// A zeroed step.
tevqKesaKNavEl *tevqKesaKNavElNew();
// Frees one step with its tag and key (not the following steps); null allowed.
void tevqKesaKNavElFree(tevqKesaKNavEl *el);
// Frees a chain of steps.
void tevqKesaKNavElFreeList(tevqKesaKNavEl *first);

// An empty path.
tevqKesaKNav *tevqKesaKNavNew();
// Deep copy (taker unchanged, steps in the same order); null gives null.
tevqKesaKNav *tevqKesaKNavCopy(const tevqKesaKNav *path);
// Frees the path with all its steps; null allowed.
void tevqKesaKNavFree(tevqKesaKNav *path);
// Detaches and returns the first step (null when empty); the caller frees it.
tevqKesaKNavEl *tevqKesaKNavShift(tevqKesaKNav *path);
// Puts a new step with copies of tag and key (null: none) in front.
void tevqKesaKNavAdd(tevqKesaKNav *path, const char *tag, const char *key);
// Puts el in front (null: nothing); the path takes it over.
void tevqKesaKNavPush(tevqKesaKNav *path, tevqKesaKNavEl *el);
// "(0x...)" with the taker, then ">TAG" or ">TAG#KEY" per step.
std::string tevqKesaKNavDump(const tevqKesaKNav *path);

// The path of a link text (already mapped back, ':' not '('): parts split at
// ">" (each trimmed, at most 32), each cut at its first "#" into tag and key
// (no key when nothing follows the "#"). Null, with a line pushed on estack
// (when given), for a text that cannot be split.
struct tev_el_estack;
tevqKesaKNav *href2KNav(const char *text, tev_el_estack *estack);
