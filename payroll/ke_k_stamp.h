#pragma once
// What the control check read, as a text to compare later: a check window
// whose period folder changed since its run says so and checks again. The
// program writes every data file to a new name and renames it into place,
// so each save changes the folder itself and the entry of the file.

#include <string>

// Shallow (deep false): the period folder's own identity, link count and
// times, cheap enough for a timer. Deep: also every entry's name, identity,
// size and modification time, in name order. Empty when dir cannot be read.
std::string keKPeriodStamp(const std::string &dir, bool deep);
