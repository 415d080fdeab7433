/* Objects served through "qXfer:".  */
#include "xfer.h"

#include "inferiors.h"
#include "remote-utils.h"
#include "server.h"
#include "target.h"
#include "tdesc-docs.h"
#include "tdesc.h"
#include "tracepoint.h"

#include <cstdio>
#include <cstring>
#include <elf.h>
#include <string>
#include <vector>

namespace
{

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

/* A document built by the read at offset 0 and served to the reads that
   follow, until one reaches its end and drops it.  */
struct kept_document
{
  std::string text;
  bool kept = false;
};

/* The bytes of DOC from OFFSET: 0, dropping the document, where nothing is
   kept or OFFSET is at or past its end.  */
long
serve_kept (kept_document &doc, unsigned char *readbuf, CORE_ADDR offset,
	    long len)
{
  if (!doc.kept || offset >= doc.text.size ())
    {
      doc.text.clear ();
      doc.kept = false;
      return 0;
    }
  return copy_piece (doc.text, readbuf, offset, len);
}

/* The error TEXT as the reply, which the framework then sends as it
   stands.  */
long
reply_text (const char *text)
{
  snprintf (own_buf, PBUFSIZ + 1, "%s", text);
  return -3;
}

long
xfer_auxv (const char *annex, unsigned char *readbuf,
	   const unsigned char *writebuf, CORE_ADDR offset, long len)
{
  if (the_target->read_auxv == nullptr || writebuf != nullptr)
    return -2;
  if (annex[0] != '\0' || !process_running ())
    return -1;
  return the_target->read_auxv (offset, readbuf, (unsigned) len);
}

/* The branch trace read at offset 0, served to the later reads.  */
text_buffer btrace_data;

long
xfer_btrace (const char *annex, unsigned char *readbuf,
	     const unsigned char *writebuf, CORE_ADDR offset, long len)
{
  if (the_target->read_btrace == nullptr || writebuf != nullptr)
    return -2;
  if (!process_running ())
    return -1;
  if (thread_id_equal (general_thread, null_ptid)
      || thread_id_equal (general_thread, minus_one_ptid))
    return reply_text ("E.Must select a single thread.");
  thread_info *thread = thread_find (general_thread);
  if (thread == nullptr)
    return reply_text ("E.No such thread.");
  if (thread->btrace == nullptr)
    return reply_text ("E.Btrace not enabled.");
  int type;
  if (strcmp (annex, "all") == 0)
    type = 0;
  else if (strcmp (annex, "new") == 0)
    type = 1;
  else if (strcmp (annex, "delta") == 0)
    type = 2;
  else
    return reply_text ("E.Bad annex.");

  if (offset == 0)
    {
      btrace_data.text.clear ();
      if (the_target->read_btrace (thread->btrace, &btrace_data, type) != 0)
	{
	  long r = reply_text (btrace_data.text.c_str ());
	  btrace_data.text.clear ();
	  return r;
	}
    }
  long n = copy_piece (btrace_data.text, readbuf, offset, len);
  /* Nothing was kept for this offset: a read that did not start at 0, or
     one past the end.  */
  if (n < 0)
    btrace_data.text.clear ();
  return n;
}

long
xfer_fdpic (const char *annex, unsigned char *readbuf,
	    const unsigned char *writebuf, CORE_ADDR offset, long len)
{
  if (the_target->transfer_loadmap == nullptr || writebuf != nullptr)
    return -2;
  if (!process_running ())
    return -1;
  return the_target->transfer_loadmap (annex, offset, readbuf, (unsigned) len);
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

/* The address the library list gives for a library whose text lies at
   TEXT.  A PE image is described by that address; an ELF object (what
   the platform layer reports for the libraries of a program of this
   host) by where its first segment lies, which the debugger relocates
   the whole object from: TEXT moved by the distance between the file's
   text section and its first loadable segment.  */
static CORE_ADDR
library_list_address (const std::string &name, CORE_ADDR text)
{
  FILE *f = fopen (name.c_str (), "rbe");
  if (f == nullptr)
    return text;
  auto read_at = [f] (unsigned long offset, void *buf, size_t len) {
    return fseek (f, (long) offset, SEEK_SET) == 0
	   && fread (buf, 1, len, f) == len;
  };
  CORE_ADDR result = text;
  Elf64_Ehdr eh;
  if (read_at (0, &eh, sizeof eh) && memcmp (eh.e_ident, ELFMAG, SELFMAG) == 0
      && eh.e_ident[EI_CLASS] == ELFCLASS64
      && eh.e_phentsize == sizeof (Elf64_Phdr)
      && eh.e_shentsize == sizeof (Elf64_Shdr) && eh.e_phnum <= 256
      && eh.e_shnum <= 4096 && eh.e_shstrndx < eh.e_shnum)
    {
      std::vector<Elf64_Phdr> ph (eh.e_phnum);
      std::vector<Elf64_Shdr> sh (eh.e_shnum);
      bool headers
	= read_at (eh.e_phoff, ph.data (), ph.size () * sizeof (Elf64_Phdr))
	  && read_at (eh.e_shoff, sh.data (),
		      sh.size () * sizeof (Elf64_Shdr));
      const Elf64_Phdr *first = nullptr;
      CORE_ADDR low = 0;
      for (const Elf64_Phdr &h : ph)
	if (headers && h.p_type == PT_LOAD)
	  {
	    if (first == nullptr)
	      first = &h;
	    if (h.p_vaddr < low || first == &h)
	      low = h.p_vaddr;
	  }
      /* The platform layer counts a library without a text section as
	 having its text one page above its lowest segment.  */
      CORE_ADDR text_vma = (low & ~(CORE_ADDR) 0xfff) + 0x1000;
      const Elf64_Shdr &names = headers ? sh[eh.e_shstrndx] : sh[0];
      for (const Elf64_Shdr &h : sh)
	{
	  char sect_name[6] = { 0 };
	  if (!headers || h.sh_name >= names.sh_size
	      || !read_at (names.sh_offset + h.sh_name, sect_name,
			   sizeof sect_name))
	    continue;
	  if (memcmp (sect_name, ".text", sizeof sect_name) == 0)
	    {
	      text_vma = h.sh_addr;
	      break;
	    }
	}
      if (first != nullptr)
	result = text - text_vma + first->p_vaddr;
    }
  fclose (f);
  return result;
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
      snprintf (addr, sizeof addr, "0x%lx",
		(unsigned long) library_list_address (d->name, d->base));
      doc += "  <library name=\"" + xml_escaped (d->name)
	     + "\"><segment address=\"" + addr + "\"/></library>\n";
    }
  doc += "</library-list>\n";
  return copy_piece (doc, readbuf, offset, len);
}

long
xfer_libraries_svr4 (const char *annex, unsigned char *readbuf,
		     const unsigned char *writebuf, CORE_ADDR offset, long len)
{
  if (writebuf != nullptr)
    return -2;
  if (annex[0] != '\0' || !process_running ()
      || the_target->transfer_libraries_svr4 == nullptr)
    return -1;
  return the_target->transfer_libraries_svr4 (annex, readbuf, writebuf, offset,
					      (int) len);
}

long
xfer_osdata (const char *annex, unsigned char *readbuf,
	     const unsigned char *writebuf, CORE_ADDR offset, long len)
{
  if (the_target->transfer_osdata == nullptr || writebuf != nullptr)
    return -2;
  return the_target->transfer_osdata (annex, readbuf, nullptr, offset,
				      (int) len);
}

long
xfer_siginfo (const char *annex, unsigned char *readbuf,
	      const unsigned char *writebuf, CORE_ADDR offset, long len)
{
  if (the_target->transfer_siginfo == nullptr)
    return -2;
  if (annex[0] != '\0' || !process_running ())
    return -1;
  return the_target->transfer_siginfo (annex, readbuf, writebuf, offset,
				       (int) len);
}

long
xfer_spu (const char *annex, unsigned char *readbuf,
	  const unsigned char *writebuf, CORE_ADDR offset, long len)
{
  if (the_target->transfer_spu == nullptr)
    return -2;
  if (!process_running ())
    return -1;
  return the_target->transfer_spu (annex, readbuf, writebuf, offset,
				   (int) len);
}

long
xfer_statictrace (const char *annex, unsigned char *readbuf,
		  const unsigned char *writebuf, CORE_ADDR offset, long len)
{
  if (writebuf != nullptr)
    return -2;
  if (annex[0] != '\0' || !process_running ())
    return -1;
  int count;
  if (!traceframe_read_static_data (offset, readbuf, (int) len, &count))
    return -1;
  return count;
}

/* The thread list kept from the read at offset 0.  */
kept_document threads_document;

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
      threads_document.text = "<threads>\n";
      for (thread_info *t = all_threads.head; t != nullptr; t = t->next)
	{
	  /* A thread that ended, its end still to be reported, is left
	     out: nothing of it can be read any more.  */
	  if (the_target->thread_alive != nullptr
	      && !the_target->thread_alive (t->id))
	    continue;
	  std::string id = format_thread_id (t->id);
	  int core = the_target->thread_core != nullptr
		       ? the_target->thread_core (t->id)
		       : -1;
	  if (core >= 0)
	    threads_document.text += "<thread id=\"" + id + "\" core=\""
				     + std::to_string (core) + "\"/>\n";
	  else
	    threads_document.text += "<thread id=\"" + id + "\"/>\n";
	}
      threads_document.text += "</threads>\n";
      threads_document.kept = true;
    }
  return serve_kept (threads_document, readbuf, offset, len);
}

/* The traceframe-info document kept from the read at offset 0.  */
kept_document traceframe_document;

long
xfer_traceframe_info (const char *annex, unsigned char *readbuf,
		      const unsigned char *writebuf, CORE_ADDR offset,
		      long len)
{
  if (writebuf != nullptr)
    return -2;
  if (!process_running () || *annex != '\0')
    return -1;
  if (offset == 0)
    {
      traceframe_document.kept = false;
      if (!traceframe_info_document (&traceframe_document.text))
	return -1;
      traceframe_document.kept = true;
    }
  return serve_kept (traceframe_document, readbuf, offset, len);
}

const xfer_object xfer_objects[]
  = { { "auxv", xfer_auxv },
      { "btrace", xfer_btrace },
      { "fdpic", xfer_fdpic },
      { "features", xfer_features },
      { "libraries", xfer_libraries },
      { "libraries-svr4", xfer_libraries_svr4 },
      { "osdata", xfer_osdata },
      { "siginfo", xfer_siginfo },
      { "spu", xfer_spu },
      { "statictrace", xfer_statictrace },
      { "threads", xfer_threads },
      { "traceframe-info", xfer_traceframe_info },
      { nullptr, nullptr } };

} // namespace

const xfer_object *
find_xfer_object (const char *name)
{
  for (const xfer_object *o = xfer_objects; o->name != nullptr; o++)
    if (strcmp (o->name, name) == 0)
      return o;
  return nullptr;
}
