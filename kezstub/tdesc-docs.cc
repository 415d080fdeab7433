/* The built-in target-description documents: the top-level documents of
   the i386, amd64 and x32 families and the feature documents they
   include.  */
#include "tdesc-docs.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{

const char *const document_names[] = {
  "i386.xml",	      "i386-avx.xml",	"i386-avx512.xml", "i386-mpx.xml",
  "i386-mmx.xml",     "32bit-core.xml", "32bit-sse.xml",   "32bit-avx.xml",
  "32bit-avx512.xml", "32bit-mpx.xml",	"amd64.xml",	   "amd64-avx.xml",
  "amd64-avx512.xml", "x32.xml",	"x32-avx.xml",	   "x32-avx512.xml",
  "amd64-mpx.xml",    "64bit-core.xml", "64bit-sse.xml",   "64bit-avx.xml",
  "64bit-avx512.xml", "x32-core.xml",	"64bit-mpx.xml",
};

struct doc_reg
{
  std::string name;
  int bits;
  std::string type;
  std::string group;
};

std::string
feature_document (const char *feature, const std::string &types,
		  const std::vector<doc_reg> &regs)
{
  std::string d = "<?xml version=\"1.0\"?>\n"
		  "<!DOCTYPE feature SYSTEM \"kez-target.dtd\">\n"
		  "<feature name=\"";
  d += feature;
  d += "\">\n" + types;
  for (const doc_reg &r : regs)
    {
      d += "  <reg name=\"" + r.name + "\" bitsize=\""
	   + std::to_string (r.bits) + "\" type=\"" + r.type + "\"";
      if (!r.group.empty ())
	d += " group=\"" + r.group + "\"";
      d += "/>\n";
    }
  return d + "</feature>\n";
}

const char eflags_type[]
  = "  <flags id=\"i386_eflags\" size=\"4\">\n"
    "    <field name=\"CF\" start=\"0\" end=\"0\"/>\n"
    "    <field name=\"\" start=\"1\" end=\"1\"/>\n"
    "    <field name=\"PF\" start=\"2\" end=\"2\"/>\n"
    "    <field name=\"AF\" start=\"4\" end=\"4\"/>\n"
    "    <field name=\"ZF\" start=\"6\" end=\"6\"/>\n"
    "    <field name=\"SF\" start=\"7\" end=\"7\"/>\n"
    "    <field name=\"TF\" start=\"8\" end=\"8\"/>\n"
    "    <field name=\"IF\" start=\"9\" end=\"9\"/>\n"
    "    <field name=\"DF\" start=\"10\" end=\"10\"/>\n"
    "    <field name=\"OF\" start=\"11\" end=\"11\"/>\n"
    "    <field name=\"NT\" start=\"14\" end=\"14\"/>\n"
    "    <field name=\"RF\" start=\"16\" end=\"16\"/>\n"
    "    <field name=\"VM\" start=\"17\" end=\"17\"/>\n"
    "    <field name=\"AC\" start=\"18\" end=\"18\"/>\n"
    "    <field name=\"VIF\" start=\"19\" end=\"19\"/>\n"
    "    <field name=\"VIP\" start=\"20\" end=\"20\"/>\n"
    "    <field name=\"ID\" start=\"21\" end=\"21\"/>\n"
    "  </flags>\n";

const char sse_types[]
  = "  <vector id=\"v4f\" type=\"ieee_single\" count=\"4\"/>\n"
    "  <vector id=\"v2d\" type=\"ieee_double\" count=\"2\"/>\n"
    "  <vector id=\"v16i8\" type=\"int8\" count=\"16\"/>\n"
    "  <vector id=\"v8i16\" type=\"int16\" count=\"8\"/>\n"
    "  <vector id=\"v4i32\" type=\"int32\" count=\"4\"/>\n"
    "  <vector id=\"v2i64\" type=\"int64\" count=\"2\"/>\n"
    "  <union id=\"vec128\">\n"
    "    <field name=\"v4_float\" type=\"v4f\"/>\n"
    "    <field name=\"v2_double\" type=\"v2d\"/>\n"
    "    <field name=\"v16_int8\" type=\"v16i8\"/>\n"
    "    <field name=\"v8_int16\" type=\"v8i16\"/>\n"
    "    <field name=\"v4_int32\" type=\"v4i32\"/>\n"
    "    <field name=\"v2_int64\" type=\"v2i64\"/>\n"
    "    <field name=\"uint128\" type=\"uint128\"/>\n"
    "  </union>\n"
    "  <flags id=\"i386_mxcsr\" size=\"4\">\n"
    "    <field name=\"IE\" start=\"0\" end=\"0\"/>\n"
    "    <field name=\"DE\" start=\"1\" end=\"1\"/>\n"
    "    <field name=\"ZE\" start=\"2\" end=\"2\"/>\n"
    "    <field name=\"OE\" start=\"3\" end=\"3\"/>\n"
    "    <field name=\"UE\" start=\"4\" end=\"4\"/>\n"
    "    <field name=\"PE\" start=\"5\" end=\"5\"/>\n"
    "    <field name=\"DAZ\" start=\"6\" end=\"6\"/>\n"
    "    <field name=\"IM\" start=\"7\" end=\"7\"/>\n"
    "    <field name=\"DM\" start=\"8\" end=\"8\"/>\n"
    "    <field name=\"ZM\" start=\"9\" end=\"9\"/>\n"
    "    <field name=\"OM\" start=\"10\" end=\"10\"/>\n"
    "    <field name=\"UM\" start=\"11\" end=\"11\"/>\n"
    "    <field name=\"PM\" start=\"12\" end=\"12\"/>\n"
    "    <field name=\"FZ\" start=\"15\" end=\"15\"/>\n"
    "  </flags>\n";

void
add_numbered (std::vector<doc_reg> &v, const char *prefix, int first, int last,
	      const char *suffix, int bits, const char *type)
{
  for (int i = first; i <= last; i++)
    v.push_back ({ prefix + std::to_string (i) + suffix, bits, type, "" });
}

std::string
core_document (bool wide, bool x32)
{
  std::vector<doc_reg> r;
  if (wide)
    {
      for (const char *n : { "rax", "rbx", "rcx", "rdx", "rsi", "rdi" })
	r.push_back ({ n, 64, "int64", "" });
      r.push_back ({ "rbp", 64, x32 ? "int64" : "data_ptr", "" });
      r.push_back ({ "rsp", 64, x32 ? "int64" : "data_ptr", "" });
      add_numbered (r, "r", 8, 15, "", 64, "int64");
      r.push_back ({ "rip", 64, x32 ? "uint64" : "code_ptr", "" });
    }
  else
    {
      for (const char *n : { "eax", "ecx", "edx", "ebx" })
	r.push_back ({ n, 32, "int32", "" });
      r.push_back ({ "esp", 32, "data_ptr", "" });
      r.push_back ({ "ebp", 32, "data_ptr", "" });
      r.push_back ({ "esi", 32, "int32", "" });
      r.push_back ({ "edi", 32, "int32", "" });
      r.push_back ({ "eip", 32, "code_ptr", "" });
    }
  r.push_back ({ "eflags", 32, "i386_eflags", "" });
  for (const char *n : { "cs", "ss", "ds", "es", "fs", "gs" })
    r.push_back ({ n, 32, "int32", "" });
  add_numbered (r, "st", 0, 7, "", 80, "i387_ext");
  for (const char *n :
       { "fctrl", "fstat", "ftag", "fiseg", "fioff", "foseg", "fooff", "fop" })
    r.push_back ({ n, 32, "int", "float" });
  return feature_document ("org.zorv.kez.i386.core", eflags_type, r);
}

std::string
sse_document (int count)
{
  std::vector<doc_reg> r;
  add_numbered (r, "xmm", 0, count - 1, "", 128, "vec128");
  r.push_back ({ "mxcsr", 32, "i386_mxcsr", "vector" });
  return feature_document ("org.zorv.kez.i386.sse", sse_types, r);
}

std::string
avx_document (int count)
{
  std::vector<doc_reg> r;
  add_numbered (r, "ymm", 0, count - 1, "h", 128, "uint128");
  return feature_document ("org.zorv.kez.i386.avx", "", r);
}

std::string
mpx_document (bool wide)
{
  std::vector<doc_reg> r;
  add_numbered (r, "bnd", 0, 3, "raw", 128, "uint128");
  r.push_back ({ "bndcfgu", 64, "uint64", "" });
  r.push_back ({ "bndstatus", 64, "uint64", "" });
  (void) wide;
  return feature_document ("org.zorv.kez.i386.mpx", "", r);
}

std::string
avx512_document (bool wide)
{
  std::vector<doc_reg> r;
  const char *v2 = "  <vector id=\"v2ui128\" type=\"uint128\" count=\"2\"/>\n";
  if (wide)
    {
      add_numbered (r, "xmm", 16, 31, "", 128, "vec128");
      add_numbered (r, "ymm", 16, 31, "h", 128, "uint128");
    }
  add_numbered (r, "k", 0, 7, "", 64, "uint64");
  add_numbered (r, "zmm", 0, wide ? 31 : 7, "h", 256, "v2ui128");
  return feature_document ("org.zorv.kez.i386.avx512",
			   std::string (wide ? sse_types : "") + v2, r);
}

std::string
target_document (const char *arch, const std::vector<std::string> &includes)
{
  std::string d = "<?xml version=\"1.0\"?>\n"
		  "<!DOCTYPE target SYSTEM \"kez-target.dtd\">\n"
		  "<target xmlns:xi=\"http://www.w3.org/2001/XInclude\">\n"
		  "  <architecture>";
  d += arch;
  d += "</architecture>\n";
  for (const std::string &inc : includes)
    d += "  <xi:include href=\"" + inc + "\"/>\n";
  return d + "</target>\n";
}

std::string
build (const std::string &name)
{
  if (name == "32bit-core.xml")
    return core_document (false, false);
  if (name == "64bit-core.xml")
    return core_document (true, false);
  if (name == "x32-core.xml")
    return core_document (true, true);
  if (name == "32bit-sse.xml")
    return sse_document (8);
  if (name == "64bit-sse.xml")
    return sse_document (16);
  if (name == "32bit-avx.xml")
    return avx_document (8);
  if (name == "64bit-avx.xml")
    return avx_document (16);
  if (name == "32bit-mpx.xml")
    return mpx_document (false);
  if (name == "64bit-mpx.xml")
    return mpx_document (true);
  if (name == "32bit-avx512.xml")
    return avx512_document (false);
  if (name == "64bit-avx512.xml")
    return avx512_document (true);

  /* Top-level documents: family, then the extensions by suffix.  */
  const char *arch;
  const char *bits;
  const char *core;
  std::string rest;
  if (name.compare (0, 4, "i386") == 0)
    {
      arch = "i386";
      bits = "32bit-";
      core = "32bit-core.xml";
      rest = name.substr (4);
    }
  else if (name.compare (0, 5, "amd64") == 0)
    {
      arch = "i386:x86-64";
      bits = "64bit-";
      core = "64bit-core.xml";
      rest = name.substr (5);
    }
  else
    {
      arch = "i386:x64-32";
      bits = "64bit-";
      core = "x32-core.xml";
      rest = name.substr (3);
    }
  std::vector<std::string> ext;
  if (rest == "-mmx.xml")
    return target_document (arch, { core });
  if (rest == "-avx.xml")
    ext = { "sse", "avx" };
  else if (rest == "-mpx.xml")
    ext = { "sse", "avx", "mpx" };
  else if (rest == "-avx512.xml")
    ext = { "sse", "avx", "mpx", "avx512" };
  else
    ext = { "sse" };
  std::vector<std::string> includes = { core };
  for (const std::string &e : ext)
    includes.push_back (std::string (bits) + e + ".xml");
  return target_document (arch, includes);
}

} // namespace

const char *
builtin_tdesc_document (const char *name)
{
  static std::map<std::string, std::string> documents;
  if (documents.empty ())
    for (const char *n : document_names)
      documents[n] = build (n);
  auto it = documents.find (name);
  return it != documents.end () ? it->second.c_str () : nullptr;
}
