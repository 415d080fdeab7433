/* The text forms targets and trace files describe a trace in: status
   lines, tracepoint and variable definitions, source strings and the
   contents of a trace frame.  */
#include "tracepoint.h"
#include "test-support.h"
#include "utils.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{

std::string
hex (const std::string &text)
{
  std::string out;
  for (unsigned char c : text)
    out += string_printf ("%02x", c);
  return out;
}

TEST (TraceStatusParse, StopReasonsAndFields)
{
  struct
  {
    std::string line;
    int running;
    enum trace_stop_reason reason;
    const char *desc;
    int stopping;
  } cases[] = {
    { "0;tnotrun:0", 0, trace_never_run, "", 0 },
    { "1;tnotrun:0", 1, trace_never_run, "", 0 },
    { "0;tstop:0", 0, tstop_command, "", 0 },
    { "0;tstop:" + hex ("enough") + ":0", 0, tstop_command, "enough", 0 },
    { "0;tfull:0", 0, trace_buffer_full, "", 0 },
    { "0;tdisconnected:0", 0, trace_disconnected, "", 0 },
    { "0;tpasscount:3", 0, tracepoint_passcount, "", 3 },
    { "0;terror:" + hex ("bad: thing") + ":a", 0, tracepoint_error,
      "bad: thing", 10 },
    { "0;tmystery:1", 0, trace_stop_reason_unknown, "", 0 },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.line);
      struct trace_status ts = {};
      trace_status_parse (c.line.c_str (), &ts);
      EXPECT_EQ (ts.running_known, 1);
      EXPECT_EQ (ts.running, c.running);
      EXPECT_EQ (ts.stop_reason, c.reason);
      EXPECT_EQ (ts.stop_desc, c.desc);
      EXPECT_EQ (ts.stopping_tracepoint, c.stopping);
      /* Fields not given are unknown.  */
      EXPECT_EQ (ts.traceframe_count, -1);
      EXPECT_EQ (ts.buffer_free, -1);
    }

  struct trace_status ts = {};
  std::string line = "0;tstop:0;tframes:1f;tcreated:20;tfree:100;tsize:400;"
		     "circular:1;disconn:1;starttime:f4240;stoptime:1e8480;"
		     "username:"
		     + hex ("bob") + ";notes:" + hex ("a;b") + ":";
  trace_status_parse (line.c_str (), &ts);
  EXPECT_EQ (ts.traceframe_count, 31);
  EXPECT_EQ (ts.traceframes_created, 32);
  EXPECT_EQ (ts.buffer_free, 256);
  EXPECT_EQ (ts.buffer_size, 1024);
  EXPECT_EQ (ts.circular_buffer, 1);
  EXPECT_EQ (ts.disconnected_tracing, 1);
  EXPECT_EQ (ts.start_time, 1000000);
  EXPECT_EQ (ts.stop_time, 2000000);
  EXPECT_EQ (ts.user_name, "bob");
  EXPECT_EQ (ts.notes, "a;b");
}

/* A line is read up to its end and no further: each buffer holds a line
   ended early by a NUL, followed by text that would parse.  */
TEST (TraceStatusParse, StopsAtTheEndOfAnEmptyLine)
{
  static const char line[] = "\0;tframes:5;tstop:0";
  struct trace_status ts = {};
  trace_status_parse (line, &ts);
  EXPECT_EQ (ts.running_known, 1);
  EXPECT_EQ (ts.running, 0);
  EXPECT_EQ (ts.traceframe_count, -1);
  EXPECT_EQ (ts.stop_reason, trace_stop_reason_unknown);
}

/* A field without its colon is refused with the line it came in.  */
TEST (TraceStatusParse, FieldWithoutColonIsMalformed)
{
  struct trace_status ts = {};
  EXPECT_EQ (test_error_of (
	       [&] () { trace_status_parse ("0;tframes:5;circular", &ts); }),
	     "Malformed trace status, at circular\n"
	     "Status line: '0;tframes:5;circular'\n");
}

/* A line of an unknown kind is skipped with a warning naming its kind.  */
TEST (TracepointDefParse, UnknownPieceIsIgnoredWithAWarning)
{
  test_streams_init ();
  test_stderr_take ();
  struct uploaded_tp *list = nullptr;
  tracepoint_def_parse ("Q1:401000:whatever", &list);
  EXPECT_NE (test_stderr_take ().find (
	       "warning: Unrecognized tracepoint piece 'Q', ignoring\n"),
	     std::string::npos);
  ASSERT_NE (list, nullptr);
  EXPECT_TRUE (list->actions.empty ());
  uploaded_tps_free (&list);
}

TEST (TracepointDefParse, MalformedLinesAreRefusedWithinTheLine)
{
  struct
  {
    const char *what;
    std::string line;
    const char *message;
  } cases[] = {
    { "empty line",
      std::string ("\0"
		   "1:2",
		   4),
      "Invalid tracepoint definition: " },
    { "no enabled flag", std::string ("T1:2:\0:0:0", 11),
      "Invalid tracepoint definition: T1:2:" },
    /* Twice the length wraps round to 2.  */
    { "condition length overflows", "T1:2:E:0:0:X8000000000000001,22",
      "Invalid tracepoint definition: T1:2:E:0:0:X8000000000000001,22" },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.what);
      struct uploaded_tp *list = nullptr;
      std::string msg;
      struct exception_record rec = test_run_caught (
	[&] () { tracepoint_def_parse (c.line.c_str (), &list); }, &msg);
      EXPECT_EQ (rec.reason, EXC_REASON_ERROR);
      EXPECT_EQ (msg, c.message);
      if (list != nullptr)
	{
	  EXPECT_EQ (list->cond, "");
	}
      uploaded_tps_free (&list);
    }
}

TEST (TracepointDefParse, DefinitionPiecesGatherByNumberAndAddress)
{
  struct uploaded_tp *list = nullptr;
  tracepoint_def_parse ("T1:401000:E:2:5:X3,220127", &list);
  tracepoint_def_parse ("A1:401000:M-1,0000000000404040,4", &list);
  tracepoint_def_parse ("A1:401000:R3", &list);
  tracepoint_def_parse ("S1:401000:R1", &list);
  tracepoint_def_parse (("Z1:401000:at:0:4:" + hex ("bump")).c_str (), &list);
  tracepoint_def_parse (("Z1:401000:cond:0:5:" + hex ("x > 1")).c_str (),
			&list);
  tracepoint_def_parse (("Z1:401000:cmd:0:3:" + hex ("end")).c_str (), &list);
  tracepoint_def_parse ("V1:401000:7:1a", &list);
  tracepoint_def_parse ("T2:402000:D:0:0:F5", &list);
  ASSERT_NE (list, nullptr);
  struct uploaded_tp *u = list;
  EXPECT_EQ (u->number, 1);
  EXPECT_EQ (u->addr, 0x401000u);
  EXPECT_EQ (u->enabled, 1);
  EXPECT_EQ (u->step, 2);
  EXPECT_EQ (u->pass, 5);
  EXPECT_EQ (u->kind, 'T');
  EXPECT_EQ (u->cond, "220127");
  EXPECT_EQ (u->actions,
	     (std::vector<std::string>{ "M-1,0000000000404040,4", "R3" }));
  EXPECT_EQ (u->step_actions, std::vector<std::string>{ "R1" });
  EXPECT_EQ (u->at_string, "bump");
  EXPECT_EQ (u->cond_string, "x > 1");
  EXPECT_EQ (u->cmd_strings, std::vector<std::string>{ "end" });
  EXPECT_EQ (u->hit_count, 7);
  EXPECT_EQ (u->traceframe_usage, 0x1au);
  ASSERT_NE (u->next, nullptr);
  EXPECT_EQ (u->next->number, 2);
  EXPECT_EQ (u->next->enabled, 0);
  EXPECT_EQ (u->next->kind, 'F');
  EXPECT_EQ (u->next->orig_size, 5);
  EXPECT_EQ (u->next->next, nullptr);
  uploaded_tps_free (&list);
  EXPECT_EQ (list, nullptr);

  /* A condition longer than the line refuses the definition.  */
  std::string msg;
  struct exception_record rec = test_run_caught (
    [&] () { tracepoint_def_parse ("T3:1:E:0:0:X9,22", &list); }, &msg);
  EXPECT_EQ (rec.reason, EXC_REASON_ERROR);
  EXPECT_EQ (msg, "Invalid tracepoint definition: T3:1:E:0:0:X9,22");
  uploaded_tps_free (&list);
}

TEST (TsvDefParse, NumberValueBuiltinAndName)
{
  struct uploaded_tsv *list = nullptr;
  tsv_def_parse (("1:64:0:" + hex ("seen")).c_str (), &list);
  tsv_def_parse ("2:ffffffffffffffff:1", &list);
  ASSERT_NE (list, nullptr);
  EXPECT_EQ (list->number, 1);
  EXPECT_EQ (list->initial_value, 100);
  EXPECT_EQ (list->builtin, 0);
  EXPECT_EQ (list->name, "seen");
  ASSERT_NE (list->next, nullptr);
  EXPECT_EQ (list->next->initial_value, -1);
  EXPECT_EQ (list->next->builtin, 1);
  EXPECT_EQ (list->next->name, "");
  uploaded_tsvs_free (&list);
}

/* The target's variables keep the target's numbers; the user's own
   variables are numbered anew above them, so that no two share a number,
   and an unnamed target variable gets a name not yet in use.  */
TEST (MergeTargetTsvs, TargetNumbersWinAndNamesStayUnique)
{
  /* Only the variables the test makes.  */
  test_streams_init ();
  test_debugger_init ();
  test_command ("delete tvariable");
  struct trace_state_variable *mine = trace_variable_create ("merge_mine");
  mine->initial_value = 5;
  struct trace_state_variable *taken = trace_variable_create ("__tsv_0");
  struct trace_state_variable *own = trace_variable_create ("merge_own");
  struct uploaded_tsv *list = nullptr;
  tsv_def_parse (("1:0:1:" + hex ("merge_clock")).c_str (), &list);
  tsv_def_parse ("2:9:0", &list);
  tsv_def_parse (("3:7:0:" + hex ("merge_mine")).c_str (), &list);
  merge_target_tsvs (&list);
  EXPECT_EQ (list, nullptr);

  struct trace_state_variable *clock = trace_variable_find ("merge_clock");
  ASSERT_NE (clock, nullptr);
  EXPECT_EQ (clock->number, 1);
  EXPECT_EQ (clock->builtin, 1);
  struct trace_state_variable *unnamed = trace_variable_find ("__tsv_1");
  ASSERT_NE (unnamed, nullptr);
  EXPECT_EQ (unnamed->number, 2);
  EXPECT_EQ (unnamed->initial_value, 9);
  EXPECT_EQ (unnamed->builtin, 0);
  /* A variable of the same name is the target's: it takes its number and
     keeps its own initial value.  */
  EXPECT_EQ (mine->number, 3);
  EXPECT_EQ (mine->initial_value, 5);
  EXPECT_GT (taken->number, 3);
  EXPECT_GT (own->number, taken->number);
  EXPECT_EQ (trace_variable_by_number (taken->number), taken);
  EXPECT_EQ (trace_variable_by_number (own->number), own);
  struct trace_state_variable *later = trace_variable_create ("merge_later");
  EXPECT_GT (later->number, own->number);
  test_command ("delete tvariable");
}

TEST (SourceStringEncode, KindStartLengthAndHex)
{
  EXPECT_EQ (source_string_encode ("at", "bump"), "at:0:4:" + hex ("bump"));
  EXPECT_EQ (source_string_encode ("cmd", ""), "cmd:0:0:");
}

TEST (TraceframeContentsParse, MemoryBlocksAndVariables)
{
  std::unique_ptr<struct traceframe_info> info (
    traceframe_contents_parse ("<traceframe-info>\n"
			       "<memory start=\"0x404040\" length=\"0x4\"/>\n"
			       "<tvar id=\"3\"/>\n"
			       "<memory start=\"0x1000\" length=\"16\"/>\n"
			       "</traceframe-info>\n"));
  ASSERT_NE (info, nullptr);
  ASSERT_EQ (info->memory.size (), 2u);
  EXPECT_EQ (info->memory[0].first, 0x404040u);
  EXPECT_EQ (info->memory[0].second, 4u);
  EXPECT_EQ (info->memory[1].first, 0x1000u);
  EXPECT_EQ (info->memory[1].second, 16u);
  EXPECT_EQ (info->tvars, std::vector<int>{ 3 });
  /* A document that does not parse is refused with a warning.  */
  test_streams_init ();
  std::unique_ptr<struct traceframe_info> bad (traceframe_contents_parse (
    "<traceframe-info><memory start=\"x\"/></traceframe-info>"));
  EXPECT_EQ (bad, nullptr);
  EXPECT_NE (test_stderr_take ().find ("warning: "), std::string::npos);
}

} // namespace
