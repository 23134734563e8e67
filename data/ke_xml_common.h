#pragma once
// The common records of the XML engine that the data-file records embed: the
// document header of every file, the address and the bank connection.

#include "tev_xml2_cel.h"
#include "tev_xml2_desc.h"
