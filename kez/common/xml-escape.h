/* XML escaping.  */
#ifndef KEZ_COMMON_XML_ESCAPE_H
#define KEZ_COMMON_XML_ESCAPE_H

/* A new string: TEXT with ', ", &, < and > replaced by their entities.  */
char *xml_text_escape (const char *text);

#endif
