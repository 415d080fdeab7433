/* The built-in target-description documents served through
   "qXfer:features:read:".  */
#ifndef KEZSTUB_TDESC_DOCS_H
#define KEZSTUB_TDESC_DOCS_H

/* The document of that name, or none.  */
const char *builtin_tdesc_document (const char *name);

#endif
