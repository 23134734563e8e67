/*
 * Gathers document pointers in call order, skips null ones and deletes the rest on destruction.
 */
#include "TevPortalDocumentList.h"

#include "TevPortalDocument.h"

TevPortalDocumentList::~TevPortalDocumentList() {
  for (TevPortalDocument *d : documents_) delete d;
}

void TevPortalDocumentList::add(TevPortalDocument *document) {
  if (document) documents_.push_back(document);
}
