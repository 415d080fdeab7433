/* Target descriptions read from XML.  */
#ifndef KEZ_XML_TDESC_H
#define KEZ_XML_TDESC_H

#include "defs.h"
#include "xml-support.h"

struct target_desc;

/* The description in DOCUMENT, whose includes FETCHER supplies (called
   with each included name and BATON); null after a warning.  Texts that
   expand to the same document give the same description, which lives
   for the rest of the run.  Targets that receive a description as text
   (the remote target) parse it here.  */
const struct target_desc *tdesc_parse_xml (const char *document,
					   xml_fetch_another *fetcher,
					   void *baton);

#endif
