/* Objects served through "qXfer:".  */
#include "xfer.h"

#include "inferiors.h"
#include "remote-utils.h"
#include "target.h"
#include "tdesc-docs.h"
#include "tdesc.h"
#include "tracepoint.h"

#include <cstring>
#include <string>

namespace {

bool
process_running ()
{
  return all_threads.head != nullptr;
}

/* Copies the piece of DOC at OFFSET: -1 past its end.  */
long
copy_piece (const std::string &doc, unsigned char *readbuf, CORE_ADDR offset,
	    long len)
{
  if (offset > doc.size ())
    return -1;
  long n = (long) (doc.size () - offset);
  if (len < n)
    n = len;
  memcpy (readbuf, doc.data () + offset, n);
  return n;
}

long
xfer_features (const char *annex, unsigned char *readbuf,
	       const unsigned char *writebuf, CORE_ADDR offset, long len)
{
  if (writebuf != nullptr)
    return -2;
  if (!process_running ())
    return -1;
  const target_desc *desc = description_in_use ();
  std::string name = annex;
  if (name == "target.xml")
    {
      if (!desc->xmltarget.empty () && desc->xmltarget[0] == '@')
	return copy_piece (desc->xmltarget.substr (1), readbuf, offset, len);
      name = desc->xmltarget;
    }
  const char *doc = builtin_tdesc_document (name.c_str ());
  if (doc == nullptr)
    return -1;
  return copy_piece (doc, readbuf, offset, len);
}

std::string
xml_escaped (const std::string &text)
{
  std::string out;
  for (char c : text)
    switch (c)
      {
      case '\'':
	out += "&apos;";
	break;
      case '"':
	out += "&quot;";
	break;
      case '&':
	out += "&amp;";
	break;
      case '<':
	out += "&lt;";
	break;
      case '>':
	out += "&gt;";
	break;
      default:
	out += c;
      }
  return out;
}

long
xfer_libraries (const char *annex, unsigned char *readbuf,
		const unsigned char *writebuf, CORE_ADDR offset, long len)
{
  if (writebuf != nullptr)
    return -2;
  if (annex[0] != '\0' || !process_running ())
    return -1;
  std::string doc = "<library-list>\n";
  for (dll_info *d = all_dlls.head; d != nullptr; d = d->next)
    {
      char addr[32];
      snprintf (addr, sizeof addr, "0x%lx", (unsigned long) d->base);
      doc += "  <library name=\"" + xml_escaped (d->name)
	     + "\"><segment address=\"" + addr + "\"/></library>\n";
    }
  doc += "</library-list>\n";
  return copy_piece (doc, readbuf, offset, len);
}

/* The thread list kept from the read at offset 0.  */
std::string threads_document;
bool threads_document_kept;

long
xfer_threads (const char *annex, unsigned char *readbuf,
	      const unsigned char *writebuf, CORE_ADDR offset, long len)
{
  if (writebuf != nullptr)
    return -2;
  if (!process_running () || annex[0] != '\0')
    return -1;
  if (offset == 0)
    {
      threads_document = "<threads>\n";
      for (thread_info *t = all_threads.head; t != nullptr; t = t->next)
	{
	  std::string id = format_thread_id (t->id);
	  int core = the_target->thread_core != nullptr
		     ? the_target->thread_core (t->id) : -1;
	  if (core >= 0)
	    threads_document += "<thread id=\"" + id + "\" core=\""
				+ std::to_string (core) + "\"/>\n";
	  else
	    threads_document += "<thread id=\"" + id + "\"/>\n";
	}
      threads_document += "</threads>\n";
      threads_document_kept = true;
    }
  if (!threads_document_kept || offset >= threads_document.size ())
    {
      threads_document.clear ();
      threads_document_kept = false;
      return 0;
    }
  return copy_piece (threads_document, readbuf, offset, len);
}

long
xfer_traceframe_info (const char *annex, unsigned char *readbuf,
		      const unsigned char *writebuf, CORE_ADDR offset,
		      long len)
{
  if (writebuf != nullptr || *annex != '\0')
    return -2;
  if (!target_supports_tracepoints ())
    return -2;
  std::string doc;
  if (!traceframe_info_document (&doc))
    return -1;
  return copy_piece (doc, readbuf, offset, len);
}

const xfer_object xfer_objects[] = {
  { "features", xfer_features },
  { "libraries", xfer_libraries },
  { "threads", xfer_threads },
  { "traceframe-info", xfer_traceframe_info },
  { nullptr, nullptr }
};

} // namespace

const xfer_object *
find_xfer_object (const char *name)
{
  for (const xfer_object *o = xfer_objects; o->name != nullptr; o++)
    if (strcmp (o->name, name) == 0)
      return o;
  return nullptr;
}
