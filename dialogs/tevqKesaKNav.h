#pragma once
// A check-result navigation path: the chain of steps (element or list name
// and list key) that leads from a message of the control check to a field of
// the company or employee record. Its first word is the page that took the
// path (null until one did); the containers read only that word, the pages
// take their step off the front. The path helpers belong to the control check.

class QWidget;

struct tevqKesaKNavEl {
  char *tag;             // element or list name
  char *key;             // list key, or null
  tevqKesaKNavEl *next;
};

struct tevqKesaKNav {
  QWidget *taker;         // the page that took the path, null until one did
  tevqKesaKNavEl *first;  // the remaining steps
};
