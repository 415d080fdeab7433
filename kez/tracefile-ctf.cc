/* The CTF trace writer: "tsave -ctf" writes a directory holding the
   text "metadata" that declares the events and the binary "datastream"
   of packets, one for the definitions and one per trace frame.  */

#include "defs.h"
#include "breakpoint-table.h"
#include "tracepoint.h"
#include "tracefile.h"
#include "utils.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>

#include <readline/tilde.h>

namespace
{

// Writes a saved trace as a CTF directory: event layouts are declared as text in the metadata
// stream, and the matching binary records go to the datastream. The caller runs start,
// write_header, the definition writers and write_definition_end, then frame_start to frame_end
// once per trace frame, and last end. The methods share m_packet_start, the file offset of the
// open packet, and m_content_size, the bytes counted in it so far. Padding is worked out from that
// count, so the contents of a packet must go through the counting helpers.
const int CTF_MAGIC = (int) 0xC1FC1FC1;
const int CTF_SAVE_MAJOR = 1;
const int CTF_SAVE_MINOR = 8;

// The ids tie the two files together: each is printed in a metadata declaration and written ahead
// of the records of that kind, so a new event needs both.
enum
{
  CTF_EVENT_ID_REGISTER = 0,
  CTF_EVENT_ID_TSV = 1,
  CTF_EVENT_ID_MEMORY = 2,
  CTF_EVENT_ID_FRAME = 3,
  CTF_EVENT_ID_STATUS = 4,
  CTF_EVENT_ID_TSV_DEF = 5,
  CTF_EVENT_ID_TP_DEF = 6
};

class ctf_writer : public trace_writer
{
public:
  // Closes whatever start managed to open, so an error raised part way through a save leaks no
  // stream.
  ~ctf_writer () override
  {
    if (m_metadata != nullptr)
      fclose (m_metadata);
    if (m_datastream != nullptr)
      fclose (m_datastream);
  }

  // There is no target-side save in this format: 0 makes trace_data_save raise its error when both
  // are asked for.
  int
  save_on_target (const char *) override
  {
    return 0;
  }

  void
  start (const char *name) override
  {
    char *expanded = tilde_expand (name);
    std::string dirname = expanded;
    free (expanded);
    if (mkdir (dirname.c_str (), 0755) != 0 && errno != EEXIST)
      raise_error ("Unable to open directory '%s' for saving trace data (%s)",
		   dirname.c_str (), strerror (errno));
    m_content_size = 0;
    m_packet_start = 0;
    std::string meta = dirname + "/metadata";
    m_metadata = fopen (meta.c_str (), "w");
    if (m_metadata == nullptr)
      raise_error ("Unable to open file '%s' for saving trace data (%s)",
		   meta.c_str (), strerror (errno));
    metadata_printf ("/* CTF %d.%d */\n", CTF_SAVE_MAJOR, CTF_SAVE_MINOR);
    metadata_printf ("typealias integer { size = 8; align = 8; "
		     "signed = false; encoding = ascii;} := ascii;\n");
    metadata_printf ("typealias integer { size = 8; align = 8; "
		     "signed = false; } := uint8_t;\n");
    metadata_printf ("typealias integer { size = 16; align = 16;"
		     "signed = false; } := uint16_t;\n");
    metadata_printf ("typealias integer { size = 32; align = 32;"
		     "signed = false; } := uint32_t;\n");
    metadata_printf ("typealias integer { size = 64; align = 64;"
		     "signed = false; base = hex;} := uint64_t;\n");
    metadata_printf ("typealias integer { size = 32; align = 32;"
		     "signed = true; } := int32_t;\n");
    metadata_printf ("typealias integer { size = 64; align = 64;"
		     "signed = true; } := int64_t;\n");
    metadata_printf ("typealias string { encoding = ascii; } := chars;\n");
    metadata_printf ("\n");
    // The packet header and context declared here fix the 14 bytes that frame_start lays down:
    // magic 4, content_size 4, packet_size 4, tpnum 2. The byte order is declared as "le", while
    // the integers are written just as the host holds them.
    metadata_printf ("\ntrace {\n\tmajor = %u;\n\tminor = %u;\n"
		     "\tbyte_order = %s;\n\tpacket.header := struct {\n"
		     "\t\tuint32_t magic;\n\t};\n};\n\nstream {\n"
		     "\tpacket.context := struct {\n"
		     "\t\tuint32_t content_size;\n"
		     "\t\tuint32_t packet_size;\n\t\tuint16_t tpnum;\n\t};\n"
		     "\tevent.header := struct {\n\t\tuint32_t id;\n\t};\n"
		     "};\n",
		     CTF_SAVE_MAJOR, CTF_SAVE_MINOR, "le");
    metadata_printf ("\n");
    std::string data = dirname + "/datastream";
    m_datastream = fopen (data.c_str (), "wb");
    if (m_datastream == nullptr)
      raise_error ("Unable to open file '%s' for saving trace data (%s)",
		   data.c_str (), strerror (errno));
  }

  void
  write_header () override
  {
    metadata_printf ("\n");
    metadata_printf ("event {\n\tname = \"memory\";\n\tid = %u;\n"
		     "\tfields := struct { \n\t\tuint64_t address;\n"
		     "\t\tuint16_t length;\n\t\tuint8_t contents[length];\n"
		     "\t};\n};\n",
		     CTF_EVENT_ID_MEMORY);
    metadata_printf ("\n");
    metadata_printf ("event {\n\tname = \"tsv\";\n\tid = %u;\n"
		     "\tfields := struct { \n\t\tuint64_t val;\n"
		     "\t\tuint32_t num;\n\t};\n};\n",
		     CTF_EVENT_ID_TSV);
    metadata_printf ("\n");
    metadata_printf ("event {\n\tname = \"frame\";\n\tid = %u;\n"
		     "\tfields := struct { \n\t};\n};\n",
		     CTF_EVENT_ID_FRAME);
    metadata_printf ("\n");
    metadata_printf ("event {\n\tname = \"tsv_def\";\n\tid = %u;\n"
		     "\tfields := struct { \n\t\tint64_t initial_value;\n"
		     "\t\tint32_t number;\n\t\tint32_t builtin;\n"
		     "\t\tchars name;\n\t};\n};\n",
		     CTF_EVENT_ID_TSV_DEF);
    metadata_printf ("\n");
    metadata_printf ("event {\n\tname = \"tp_def\";\n\tid = %u;\n"
		     "\tfields := struct { \n\t\tuint64_t addr;\n"
		     "\t\tuint64_t traceframe_usage;\n\t\tint32_t number;\n"
		     "\t\tint32_t enabled;\n\t\tint32_t step;\n"
		     "\t\tint32_t pass;\n\t\tint32_t hit_count;\n"
		     "\t\tint32_t type;\n\t\tchars cond;\n"
		     "\t\tuint32_t action_num;\n"
		     "\t\tchars actions[action_num];\n"
		     "\t\tuint32_t step_action_num;\n"
		     "\t\tchars step_actions[step_action_num];\n"
		     "\t\tchars at_string;\n\t\tchars cond_string;\n"
		     "\t\tuint32_t cmd_num;\n"
		     "\t\tchars cmd_strings[cmd_num];\n\t};\n};\n",
		     CTF_EVENT_ID_TP_DEF);
    // The definitions form the first packet, so nothing may have gone to the datastream before.
    // That packet carries the tracepoint number 0.
    kez_assert_as (m_content_size == 0, "ctf_write_header",
		   "writer->tcs.content_size == 0");
    kez_assert_as (m_packet_start == 0, "ctf_write_header",
		   "writer->tcs.packet_start == 0");
    frame_start (0);
  }

  // Adds to the metadata only. The size is part of the declared type, so each register block
  // written later must have this very size.
  void
  write_regblock_type (int size) override
  {
    metadata_printf ("\n");
    metadata_printf ("event {\n\tname = \"register\";\n\tid = %u;\n"
		     "\tfields := struct { \n\t\tascii contents[%d];\n"
		     "\t};\n};\n",
		     CTF_EVENT_ID_REGISTER, size);
  }

  void
  write_status (struct trace_status *ts) override
  {
    metadata_printf ("\n");
    metadata_printf ("event {\n\tname = \"status\";\n\tid = %u;\n"
		     "\tfields := struct { \n\t\tint32_t stop_reason;\n"
		     "\t\tint32_t stopping_tracepoint;\n"
		     "\t\tint32_t traceframe_count;\n"
		     "\t\tint32_t traceframes_created;\n"
		     "\t\tint32_t buffer_free;\n\t\tint32_t buffer_size;\n"
		     "\t\tint32_t disconnected_tracing;\n"
		     "\t\tint32_t circular_buffer;\n\t};\n};\n",
		     CTF_EVENT_ID_STATUS);
    // The eight values follow in the order of the declaration above, as the stream itself carries
    // no field names.
    event (CTF_EVENT_ID_STATUS);
    int32_t fields[8] = { (int32_t) ts->stop_reason, ts->stopping_tracepoint,
			  ts->traceframe_count,	     ts->traceframes_created,
			  ts->buffer_free,	     ts->buffer_size,
			  ts->disconnected_tracing,  ts->circular_buffer };
    for (int32_t f : fields)
      align_write (&f, 4, 4);
  }

  void
  write_uploaded_tsv (struct uploaded_tsv *tsv) override
  {
    event (CTF_EVENT_ID_TSV_DEF);
    int64_t initial = tsv->initial_value;
    align_write (&initial, 8, 8);
    int32_t number = tsv->number;
    align_write (&number, 4, 4);
    int32_t builtin = tsv->builtin;
    align_write (&builtin, 4, 4);
    write_string (tsv->name);
  }

  void
  write_uploaded_tp (struct uploaded_tp *tp) override
  {
    event (CTF_EVENT_ID_TP_DEF);
    int64_t addr = (int64_t) tp->addr;
    align_write (&addr, 8, 8);
    int64_t usage = (int64_t) tp->traceframe_usage;
    align_write (&usage, 8, 8);
    /* The field holds the breakpoint type of the tracepoint.  */
    int32_t kind = tp->kind == 'F'   ? bp_fast_tracepoint
		   : tp->kind == 'S' ? bp_static_tracepoint
				     : bp_tracepoint;
    int32_t ints[6]
      = { tp->number, tp->enabled, tp->step, tp->pass, tp->hit_count, kind };
    for (int32_t v : ints)
      align_write (&v, 4, 4);
    write_string (tp->cond);
    write_strings (tp->actions);
    write_strings (tp->step_actions);
    write_string (tp->at_string);
    write_string (tp->cond_string);
    write_strings (tp->cmd_strings);
  }

  void
  write_definition_end () override
  {
    frame_end ();
  }

  void
  frame_start (int tpnum) override
  {
    uint32_t magic = (uint32_t) CTF_MAGIC;
    align_write (&magic, 4, 4);
    // Leaves room for content_size and packet_size, which are known only in frame_end. The two
    // skips count as content, so the padding of what follows stays right.
    seek (4, SEEK_CUR);
    seek (4, SEEK_CUR);
    uint16_t num = (uint16_t) tpnum;
    align_write (&num, 2, 2);
    // The header ends at 14, so 2 bytes of padding follow and the id lies at 16. An empty frame
    // therefore has 20 bytes of content.
    event (CTF_EVENT_ID_FRAME);
  }

  void
  frame_write_regblock (const kez_byte *buf, int size) override
  {
    event (CTF_EVENT_ID_REGISTER);
    align_write (buf, size, 1);
  }

  void
  frame_write_memblock_header (ULONGEST addr, int length) override
  {
    event (CTF_EVENT_ID_MEMORY);
    uint64_t a = addr;
    align_write (&a, 8, 8);
    // The length comes before the bytes because the metadata declares contents[length]; the
    // content calls that follow must add up to it.
    uint16_t len = (uint16_t) length;
    align_write (&len, 2, 2);
  }

  void
  frame_write_memblock_content (const kez_byte *buf, int len) override
  {
    align_write (buf, len, 1);
  }

  void
  frame_write_var_block (int num, LONGEST val) override
  {
    event (CTF_EVENT_ID_TSV);
    // The value goes before the number, as declared in the metadata; a V block of the raw trace
    // buffer has them the other way round.
    int64_t v = val;
    align_write (&v, 8, 8);
    int32_t n = num;
    align_write (&n, 4, 4);
  }

  void
  frame_end () override
  {
    // Goes back to offset 4 of the packet to fill in the two sizes, in bits. With 20 bytes of
    // content they are 160 and 192, the 32 extra bits being the four zero bytes written after the
    // content. The next packet then starts 24 bytes on.
    long content = m_content_size;
    seek (m_packet_start + 4, SEEK_SET);
    uint32_t bits = (uint32_t) (content * 8);
    uint32_t packet_bits = bits + 32;
    raw_write (&bits, 4);
    raw_write (&packet_bits, 4);
    m_content_size = content;
    seek (m_packet_start + content, SEEK_SET);
    uint32_t zero = 0;
    raw_write (&zero, 4);
    m_packet_start += content + 4;
    seek (m_packet_start, SEEK_SET);
    m_content_size = 0;
  }

  void
  end () override
  {
    kez_assert_as (m_content_size == 0, "ctf_end",
		   "writer->tcs.content_size == 0");
    // A datastream that ends below offset 4096 gets one more packet with only a header. With
    // m_packet_start at 96 its packet size is 4000 * 8 = 32000 bits, and the single zero byte at
    // offset 4095 stretches the file to 4096 bytes.
    if (m_packet_start <= 4095)
      {
	uint32_t magic = (uint32_t) CTF_MAGIC;
	raw_write (&magic, 4);
	/* The content is the packet's own header: readers refuse a content
	   size smaller than that.  */
	uint32_t header_bits = 14 * 8;
	raw_write (&header_bits, 4);
	uint32_t size = m_packet_start + 12 <= 4095
			  ? (uint32_t) ((4096 - m_packet_start) * 8)
			  : 12 * 8;
	raw_write (&size, 4);
	uint16_t tpnum = 0;
	raw_write (&tpnum, 2);
	if (m_packet_start + 14 <= 4095)
	  {
	    // Calls fseek directly, since the assertion in seek refuses a position beyond the bytes
	    // counted so far.
	    if (fseek (m_datastream, 4095, SEEK_SET) != 0)
	      raise_error ("Unable to seek file for saving trace data (%s)",
			   strerror (errno));
	    unsigned char z = 0;
	    raw_write (&z, 1);
	  }
      }
    // Stream output is buffered, so a full disk may show only at this flush.
    if (fflush (m_datastream) != 0 || fflush (m_metadata) != 0)
      raise_error ("Unable to write file for saving trace data (%s)",
		   strerror (errno));
  }

private:
  void
  metadata_printf (const char *fmt, ...) ATTRIBUTE_PRINTF (2, 3)
  {
    va_list ap;
    va_start (ap, fmt);
    int n = vfprintf (m_metadata, fmt, ap);
    va_end (ap);
    if (n < 0)
      raise_error ("Unable to write metadata file (%s)", strerror (errno));
  }

  /* Bytes written without counting them in the packet's content.  */
  void
  raw_write (const void *buf, size_t size)
  {
    if (fwrite (buf, 1, size, m_datastream) != size)
      raise_error ("Unable to write file for saving trace data (%s)",
		   strerror (errno));
  }

  void
  stream_write (const void *buf, size_t size)
  {
    raw_write (buf, size);
    m_content_size += (long) size;
  }

  // Keeps the content count in step with relative moves. An absolute move leaves the count alone,
  // so a caller that changes packets must reset it.
  void
  seek (long offset, int whence)
  {
    kez_assert_as (whence != SEEK_END, "ctf_save_fseek", "whence != SEEK_END");
    kez_assert_as (whence != SEEK_SET
		     || offset <= m_content_size + m_packet_start,
		   "ctf_save_fseek",
		   "whence != SEEK_SET || offset <= "
		   "handler->content_size + handler->packet_start");
    if (fseek (m_datastream, offset, whence) != 0)
      raise_error ("Unable to seek file for saving trace data (%s)",
		   strerror (errno));
    if (whence == SEEK_CUR)
      m_content_size += offset;
  }

  void
  align_write (const void *buf, size_t size, size_t align)
  {
    // Alignment is relative to the packet, not the file: with 14 bytes of content and align 4 the
    // pad is (4 - 2) % 4 = 2, and with 16 bytes it is 0. The align argument must be from 1 to 8,
    // the size of zeros.
    long pad = (long) ((align - (size_t) m_content_size % align) % align);
    if (pad != 0)
      {
	/* Zero bytes, so that the padding never reads as stale data.  */
	static const unsigned char zeros[8] = {};
	stream_write (zeros, (size_t) pad);
      }
    stream_write (buf, size);
  }

  void
  event (uint32_t id)
  {
    align_write (&id, 4, 4);
  }

  // Writes the closing null byte too, as that is what ends the string for a reader.
  void
  write_string (const std::string &text)
  {
    stream_write (text.c_str (), text.size () + 1);
  }

  // Writes a count aligned to 4, then the texts back to back: "ab" and "c" at an aligned position
  // take 4 + 3 + 2 = 9 bytes. An empty list is just a zero count.
  void
  write_strings (const std::vector<std::string> &texts)
  {
    uint32_t n = (uint32_t) texts.size ();
    align_write (&n, 4, 4);
    for (const std::string &t : texts)
      write_string (t);
  }

  FILE *m_metadata = nullptr;
  FILE *m_datastream = nullptr;
  long m_content_size = 0;
  long m_packet_start = 0;
};

} // namespace

std::unique_ptr<trace_writer>
ctf_writer_new (void)
{
  return std::make_unique<ctf_writer> ();
}
