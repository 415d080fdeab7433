/* Target descriptions read from XML.  */
#ifndef KEZ_XML_TDESC_H
#define KEZ_XML_TDESC_H

#include "defs.h"
#include "xml-support.h"

struct target_desc;
struct target_vector;

/* The description in DOCUMENT, whose includes FETCHER supplies (called
   with each included name and BATON); null after a warning.  Texts that
   expand to the same document give the same description, which lives
   for the rest of the run.  Targets that receive a description as text
   (the remote target) parse it here.  */
const struct target_desc *tdesc_parse_xml (const char *document,
					   xml_fetch_another *fetcher,
					   void *baton);

/* The XML reader: a description from the file FILENAME or from the
   target's "target.xml", or null.  */
const struct target_desc *file_read_description_xml (const char *filename);
const struct target_desc *
target_read_description_xml (struct target_vector *target);

#endif
