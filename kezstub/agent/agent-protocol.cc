/* The agent's command layouts.  */
#include "agent-protocol.h"

#include <cstring>

namespace
{

// The array's size counts its closing NUL; without it 10 characters remain, and those are what
// goes into the command.
const size_t prefix_length = sizeof fast_trace_command_prefix - 1;

/* Bodies of commands and replies have no use for more than this; a
   larger count read from a buffer is a corrupted one.  */
const uint64_t max_bytes = 1 << 24;

void
put_le (std::vector<unsigned char> *out, uint64_t v, int n)
{
  // The lowest byte goes first: 0x1234 with N = 2 is stored as 34 12. Callers cast negative
  // int32_t values to uint32_t, so -1 travels as ff ff ff ff and the decoder's cast restores it.
  for (int i = 0; i < n; i++)
    out->push_back ((unsigned char) (v >> (8 * i)));
}

/* Reads from a bounded buffer; any read past its end fails the rest.  */
struct reader
{
  const unsigned char *p;
  const unsigned char *end;
  bool ok = true;

  uint64_t
  le (int n)
  {
    // Failure is sticky: once OK is false, P stays put and later calls return 0, so a decoder can
    // read a run of fields and test OK once at the end.
    if (!ok || end - p < n)
      {
	ok = false;
	return 0;
      }
    uint64_t v = 0;
    for (int i = 0; i < n; i++)
      v |= (uint64_t) p[i] << (8 * i);
    p += n;
    return v;
  }

  bool
  bytes (uint64_t n, std::vector<unsigned char> *out)
  {
    // The limit is tested before the copy, so a corrupted count cannot cause a huge allocation. On
    // failure neither P nor *OUT changes.
    if (!ok || n > max_bytes || (uint64_t) (end - p) < n)
      return ok = false;
    out->assign (p, p + n);
    p += n;
    return true;
  }
};

} // namespace

std::vector<unsigned char>
encode_fast_trace_command (const agent_tracepoint_def &def)
{
  std::vector<unsigned char> out (fast_trace_command_prefix,
				  fast_trace_command_prefix + prefix_length);
  put_le (&out, (uint32_t) def.number, 4);
  put_le (&out, def.address, 8);
  put_le (&out, (uint32_t) def.type, 4);
  out.push_back (def.enabled ? 1 : 0);
  put_le (&out, def.step_count, 8);
  put_le (&out, def.pass_count, 8);
  // Only the count goes here; the actions themselves come after the condition, so the decoder must
  // hold on to it until then.
  put_le (&out, def.actions.size (), 4);
  put_le (&out, def.hit_count, 8);
  put_le (&out, def.traceframe_usage, 8);
  put_le (&out, def.compiled_cond, 8);
  put_le (&out, (uint32_t) def.orig_size, 4);
  put_le (&out, def.condition.size (), 4);
  out.insert (out.end (), def.condition.begin (), def.condition.end ());
  for (const agent_action_def &a : def.actions)
    {
      out.push_back ((unsigned char) a.type);
      if (a.type == 'M')
	{
	  put_le (&out, a.offset, 8);
	  put_le (&out, a.length, 8);
	  put_le (&out, (uint32_t) a.basereg, 4);
	}
      else if (a.type == 'X')
	{
	  put_le (&out, a.bytecode.size (), 4);
	  out.insert (out.end (), a.bytecode.begin (), a.bytecode.end ());
	}
    }
  if (def.type == agent_fast_tracepoint)
    put_le (&out, def.jump_pad, 8);
  return out;
}

bool
decode_fast_trace_command (const unsigned char *buf, size_t len,
			   agent_tracepoint_def *out)
{
  if (len < prefix_length
      || memcmp (buf, fast_trace_command_prefix, prefix_length) != 0)
    return false;
  reader r{ buf + prefix_length, buf + len };
  agent_tracepoint_def def;
  def.number = (int32_t) r.le (4);
  def.address = r.le (8);
  def.type = (int32_t) r.le (4);
  def.enabled = r.le (1) != 0;
  def.step_count = r.le (8);
  def.pass_count = r.le (8);
  uint64_t nactions = r.le (4);
  def.hit_count = r.le (8);
  def.traceframe_usage = r.le (8);
  def.compiled_cond = r.le (8);
  def.orig_size = (int32_t) r.le (4);
  r.bytes (r.le (4), &def.condition);
  if (nactions > max_bytes)
    return false;
  for (uint64_t i = 0; i < nactions && r.ok; i++)
    {
      agent_action_def a;
      a.type = (char) r.le (1);
      switch (a.type)
	{
	case 'M':
	  a.offset = r.le (8);
	  a.length = r.le (8);
	  a.basereg = (int32_t) r.le (4);
	  break;
	case 'X':
	  r.bytes (r.le (4), &a.bytecode);
	  break;
	case 'R':
	case 'L':
	  break;
	default:
	  // An unknown type has no known length, so nothing behind it could be located. A type byte
	  // missing at the end of the buffer reads as 0 and lands here too.
	  return false;
	}
      def.actions.push_back (std::move (a));
    }
  if (def.type == agent_fast_tracepoint)
    def.jump_pad = r.le (8);
  // Leftover bytes are refused as well: with no condition and no actions a command is exactly 79
  // bytes, or 87 for a fast tracepoint. *OUT is assigned only past this test, so a failed call
  // leaves it alone.
  if (!r.ok || r.p != r.end)
    return false;
  *out = std::move (def);
  return true;
}

std::vector<unsigned char>
encode_fast_trace_reply (const agent_fast_trace_reply &reply, bool fast)
{
  std::vector<unsigned char> out{ 'O', 'K' };
  put_le (&out, reply.agent_address, 8);
  if (fast)
    {
      put_le (&out, reply.jump_pad_end, 8);
      put_le (&out, reply.jump_insn.size (), 4);
      out.insert (out.end (), reply.jump_insn.begin (),
		  reply.jump_insn.end ());
    }
  return out;
}

bool
decode_fast_trace_reply (const unsigned char *buf, size_t len, bool fast,
			 agent_fast_trace_reply *out, std::string *error)
{
  if (len < 2 || buf[0] != 'O' || buf[1] != 'K')
    {
      // The text may lack a NUL within LEN bytes, hence the bounded length. Any other bad reply
      // leaves *ERROR as the caller set it.
      if (len > 0 && buf[0] == 'E')
	error->assign ((const char *) buf, strnlen ((const char *) buf, len));
      return false;
    }
  reader r{ buf + 2, buf + len };
  agent_fast_trace_reply rep;
  rep.agent_address = r.le (8);
  if (fast)
    {
      rep.jump_pad_end = r.le (8);
      r.bytes (r.le (4), &rep.jump_insn);
    }
  if (!r.ok)
    return false;
  *out = std::move (rep);
  return true;
}
