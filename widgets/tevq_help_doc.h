#pragma once
// The records of the help file: TEV_XML2_MAIN with ITEM_LIST:ITEM, each item
// an ID (the help key), its TEXT and an optional HREF to another item.

#include "tev_xml2_cel.h"
#include "tev_xml2_desc.h"

struct tevq_help_item {
  char *id;
  char *text;
  char *href;
};

struct tevq_help_doc {
  xml2_list *item_list;  // of tevq_help_item
  tev_xml2_cel_main *main;
};

extern const tev_xml2_el_desc tevq_help_item_desc[];
extern const tev_xml2_el_desc tevq_help_doc_desc[];

TEV_XML2_DECLARE_RECORD(tevq_help_item);
TEV_XML2_DECLARE_RECORD(tevq_help_doc);
