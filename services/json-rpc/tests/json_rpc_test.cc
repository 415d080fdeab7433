// The JSON-RPC bridge against a peer on the other end of a socket pair: the
// test writes what a peer sends, byte for byte and cut where it chooses,
// and reads back what the bridge wrote.
#include <xewilmot/json-rpc.h>

#include <gtest/gtest.h>

#include "address-limit.h"
#include "log-capture.h"
#include "main-loop.h"

#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include "log-guard.h"

namespace {

// ---- A procedure table of the test's own ----

struct Recorded {
  std::vector<JsonRpcResponse *> held; // answered later by the test
  // Parameters of each notification as compact JSON, or "none" when it had none, in order of
  // arrival.
  std::vector<std::string> notified;
};

// The table hands out no user data, so the procedures reach the running fixture through this
// pointer. Outside BridgeTest it is null, and only procedures that do not use it may be called.
Recorded *recorded = nullptr;

void
echo (JsonNode *params, JsonRpcResponse *response, gpointer)
{
  // Responding gives the node away while params still belongs to the caller, hence the copy.
  json_rpc_response_respond (response, params ? json_node_copy (params) : nullptr);
  // A procedure owns the reference it is given. Dropping it at once is fine, since the queued
  // answer holds another.
  g_object_unref (response);
}

void
sum (JsonNode *params, JsonRpcResponse *response, gpointer)
{
  gint64 total = 0;
  // Needs an array: the cases that name this method without one are refused before it is called.
  JsonArray *a = json_node_get_array (params);
  for (guint i = 0; i < json_array_get_length (a); i++)
    total += json_array_get_int_element (a, i);
  JsonNode *n = json_node_new (JSON_NODE_VALUE);
  json_node_set_int (n, total);
  json_rpc_response_respond (response, n);
  g_object_unref (response);
}

void
fails (JsonNode *, JsonRpcResponse *response, gpointer)
{
  // The message is bad "x", so the reply must carry its quotes escaped.
  json_rpc_response_set_error (response, JSON_RPC_ERROR, JSON_RPC_ERROR_INVALID_PARAMS, "bad \"%s\"", "x");
  g_object_unref (response);
}

void
later (JsonNode *, JsonRpcResponse *response, gpointer)
{
  // Keeps the reference too: the test or TearDown has to drop it.
  if (response)
    recorded->held.push_back (response);
}

void
note (JsonNode *params, JsonRpcResponse *response, gpointer)
{
  // A notification has no id to answer to, so the procedure must get no response object.
  ASSERT_EQ (response, nullptr);
  gchar *text = params ? json_to_string (params, FALSE) : g_strdup ("none");
  recorded->notified.push_back (text);
  g_free (text);
}

typedef struct {
  GObject parent;
} TestTable;
typedef struct {
  GObjectClass parent;
} TestTableClass;

JsonRpcProcedure
test_table_find (JsonRpcProcedureTable *, const gchar *method, gpointer *user_data)
{
  *user_data = nullptr;
  const struct {
    const char *name;
    JsonRpcProcedure procedure;
  } table[] = { { "echo", echo }, { "sum", sum }, { "fails", fails }, { "later", later }, { "note", note } };
  // An unknown name falls through to nullptr, which a requester sees as error -32601 and a
  // notifier not at all.
  for (const auto &e : table)
    if (strcmp (method, e.name) == 0)
      return e.procedure;
  return nullptr;
}

void
test_table_iface_init (JsonRpcProcedureTableInterface *iface)
{
  iface->find = test_table_find;
}

G_DEFINE_TYPE_WITH_CODE (TestTable, test_table, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (JSON_RPC_TYPE_PROCEDURE_TABLE, test_table_iface_init))

void
test_table_class_init (TestTableClass *)
{
}

void
test_table_init (TestTable *)
{
}

// ---- The peer ----

GIOStream *
stream_of (int fd)
{
  // The socket takes over the descriptor and closes it when it goes, so callers do not close that
  // end themselves.
  GSocket *socket = g_socket_new_from_fd (fd, nullptr);
  GSocketConnection *c = g_socket_connection_factory_create_connection (socket);
  // The connection holds its own reference to the socket.
  g_object_unref (socket);
  return G_IO_STREAM (c);
}

void
pump_a_little ()
{
  // Each turn either dispatches something or sleeps 200 microseconds, so a quiet context costs
  // about 10 ms. It gives unwanted events time to show without blocking when none come.
  for (int i = 0; i < 50; i++)
    if (!g_main_context_iteration (nullptr, FALSE))
      g_usleep (200);
}

// Puts one bridge on one end of a socket pair and lets the test play the peer on the other. Both
// run on one thread, so the bridge moves only while the test iterates the main context.
class BridgeTest : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    int fds[2];
    ASSERT_EQ (socketpair (AF_UNIX, SOCK_STREAM, 0, fds), 0);
    peer = fds[1];
    // With the bridge on this same thread, a blocking read or write on the peer's end could wait
    // for ever. Non-blocking, they fail at once and the test can iterate the context.
    fcntl (peer, F_SETFL, O_NONBLOCK);
    transport = stream_of (fds[0]);
    table = (JsonRpcProcedureTable *) g_object_new (test_table_get_type (), nullptr);
    // Set before the bridge exists, so that no procedure can run without it.
    recorded = &rec;
    bridge = json_rpc_bridge_new_with_procedures (transport, table, JSON_RPC_PROTOCOL_VERSION_2_0);
  }
  void
  TearDown () override
  {
    for (JsonRpcResponse *r : rec.held)
      g_object_unref (r);
    if (bridge)
      g_object_unref (bridge);
    g_object_unref (table);
    g_object_unref (transport);
    // Closing the peer's end ends a read still under way on the bridge's side; the pumping after
    // it lets that end be handled.
    close (peer);
    pump_a_little ();
    // Cleared last, as a procedure might still run while the context is pumped.
    recorded = nullptr;
  }
  void
  send (const std::string &bytes)
  {
    // One write has to take everything, so this suits short texts. Tests that send more than the
    // socket holds write in loops of their own.
    ASSERT_EQ (write (peer, bytes.data (), bytes.size ()), (ssize_t) bytes.size ());
  }
  // Sends the pieces one read apart: each is read by the bridge before the
  // next is written.
  void
  send_in_pieces (const std::vector<std::string> &pieces)
  {
    for (const std::string &p : pieces)
      {
        send (p);
        // Waits until the socket holds nothing more of this piece, then gives the bridge time to
        // work on it, so that two pieces never join in one read.
        poll_until ([&] { return !unread (); });
        pump_a_little ();
      }
  }
  // Whether bytes of the peer wait on the bridge's end of the stream.
  bool
  unread ()
  {
    struct pollfd p = {};
    // Looks at the bridge's own descriptor without reading, so nothing is taken from the bridge.
    p.fd = g_socket_get_fd (g_socket_connection_get_socket (G_SOCKET_CONNECTION (transport)));
    p.events = POLLIN;
    return poll (&p, 1, 0) > 0;
  }
  // Everything the bridge wrote so far.
  std::string
  drain ()
  {
    std::string out;
    char buf[4096];
    ssize_t n;
    // Ends when nothing is waiting, where the non-blocking read gives -1, as well as at the end of
    // the stream, where it gives 0.
    while ((n = read (peer, buf, sizeof buf)) > 0)
      out.append (buf, (size_t) n);
    return out;
  }
  // Reads until the text ends with the ending given.
  std::string
  receive_until (const std::string &ending)
  {
    std::string got;
    poll_until ([&] {
      got += drain ();
      // The size is checked first because the unsigned subtraction would wrap on a shorter text.
      // The ending must also be the last thing written: anything after it in the same drain hides
      // it.
      return got.size () >= ending.size ()
             && got.compare (got.size () - ending.size (), ending.size (), ending) == 0;
    });
    // Returns what came even if the ending never did, so callers compare the whole text.
    return got;
  }
  int peer = -1;
  GIOStream *transport = nullptr;
  JsonRpcProcedureTable *table = nullptr;
  JsonRpcBridge *bridge = nullptr;
  Recorded rec;
};

// Sent after the text under test. Its reply shows that everything before it was dealt with, which
// matters most where no reply is expected.
const std::string sentinel = R"({"jsonrpc": "2.0", "method": "echo", "params": ["end"], "id": "s"})";
const std::string sentinel_reply = R"({ "jsonrpc": "2.0", "result": ["end"], "id": "s" })";

// Builds the exact bytes of an error reply. The message must come already escaped, and the id as a
// JSON token, such as "\"q\"" for the string q. Without an id the member is left out altogether,
// not written as null.
std::string
error_reply (int code, const std::string &message, const char *id = nullptr)
{
  std::string s = "{ \"jsonrpc\": \"2.0\", \"error\": { \"code\": " + std::to_string (code)
                  + ", \"message\": \"" + message + "\" }";
  if (id)
    s += std::string (", \"id\": ") + id;
  return s + " }";
}

// Takes both arguments as JSON text: ("3", "1") gives { "jsonrpc": "2.0", "result": 3, "id": 1 }.
std::string
result_reply (const std::string &result, const std::string &id)
{
  return "{ \"jsonrpc\": \"2.0\", \"result\": " + result + ", \"id\": " + id + " }";
}

// ---- Ids, parameters and responses ----

TEST (JsonRpcTypes, IdTextFormsAndEquality)
{
  JsonRpcId *seven = json_rpc_id_new_from_int (7);
  JsonRpcId *abc = json_rpc_id_new_from_string ("abc");
  // A quote and a line feed, both of which need escaping in the text form.
  JsonRpcId *quoted = json_rpc_id_new_from_string ("a\"b\n");
  JsonRpcId *null1 = json_rpc_id_new ();
  JsonRpcId *null2 = json_rpc_id_new ();
  JsonRpcId *one = json_rpc_id_new_from_int (1);
  JsonRpcId *one_text = json_rpc_id_new_from_string ("1");
  JsonRpcId *seven_again = json_rpc_id_new_from_int (7);
  EXPECT_STREQ (json_rpc_id_to_string (seven), "7");
  EXPECT_STREQ (json_rpc_id_to_string (abc), "\"abc\"");
  EXPECT_STREQ (json_rpc_id_to_string (quoted), "\"a\\\"b\\n\"");
  EXPECT_STREQ (json_rpc_id_to_string (null1), "null");
  EXPECT_TRUE (json_rpc_id_is_null (null1));
  EXPECT_TRUE (json_rpc_id_is_null (nullptr));
  EXPECT_FALSE (json_rpc_id_is_null (seven));
  EXPECT_TRUE (json_rpc_id_equal (null1, null2));
  EXPECT_TRUE (json_rpc_id_equal (seven, seven_again));
  // Same digits, different kinds.
  EXPECT_FALSE (json_rpc_id_equal (one, one_text));
  EXPECT_FALSE (json_rpc_id_equal (one, seven));
  for (JsonRpcId *id : { seven, abc, quoted, null1, null2, one, one_text, seven_again })
    json_rpc_id_unref (id);

  // The mask includes the fatal flag so that criticals turned fatal are asked for as well.
  LogCapture log ("JSON-RPC", (GLogLevelFlags) (G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL));
  EXPECT_EQ (json_rpc_id_new_from_string (nullptr), nullptr);
  EXPECT_TRUE (log.has ("data != NULL")) << (log.lines.empty () ? "" : log.lines[0]);
}

TEST (JsonRpcTypes, ParametersKeepTheirTextAndKind)
{
  // One object is taken from no content to an array, an object and back to none, so each change
  // must also drop what was there before.
  JsonRpcParameters *p = json_rpc_parameters_new ();
  EXPECT_EQ (json_rpc_parameters_get_params_type (p), JSON_RPC_PARAMETER_NONE);
  EXPECT_EQ (json_rpc_parameters_to_string (p), nullptr);
  JsonArray *empty = json_array_new ();
  json_rpc_parameters_set_array (p, empty);
  // The set function took a reference of its own, so the array outlives this.
  json_array_unref (empty);
  EXPECT_STREQ (json_rpc_parameters_to_string (p), "[]");
  {
    LogCapture log ("JSON-RPC", (GLogLevelFlags) (G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL));
    // The getter for the other kind must refuse instead of casting the array to an object.
    EXPECT_EQ (json_rpc_parameters_get_object (p), nullptr);
    EXPECT_FALSE (log.lines.empty ());
  }
  JsonObject *o = json_object_new ();
  json_object_set_int_member (o, "n", 3);
  json_object_set_string_member (o, "s", "x\"y");
  // Taken over, so there is no unref of o here, and the getter below gives back the same pointer.
  json_rpc_parameters_take_object (p, o);
  EXPECT_EQ (json_rpc_parameters_get_params_type (p), JSON_RPC_PARAMETER_OBJECT);
  EXPECT_STREQ (json_rpc_parameters_to_string (p), "{\"n\":3,\"s\":\"x\\\"y\"}");
  EXPECT_EQ (json_rpc_parameters_get_object (p), o);
  // This releases the object: o must not be used from here on.
  json_rpc_parameters_set_object (p, nullptr);
  EXPECT_EQ (json_rpc_parameters_get_params_type (p), JSON_RPC_PARAMETER_NONE);
  json_rpc_parameters_unref (p);
}

TEST (JsonRpcTypes, EnumerationsAndErrorDomain)
{
  // The class has to be held while its values are read, since the entries are looked up in it.
  GEnumClass *versions = (GEnumClass *) g_type_class_ref (JSON_RPC_TYPE_PROTOCOL_VERSION);
  EXPECT_STREQ (g_type_name (JSON_RPC_TYPE_PROTOCOL_VERSION), "JsonRpcProtocolVersion");
  // Looked up by plain number, so the test notices a change of the numeric values as well as of
  // the nicks.
  EXPECT_STREQ (g_enum_get_value (versions, 2)->value_nick, "1_1-WD");
  EXPECT_STREQ (g_enum_get_value (versions, 5)->value_nick, "2_0");
  g_type_class_unref (versions);
  GEnumClass *errors = (GEnumClass *) g_type_class_ref (JSON_RPC_TYPE_ERROR);
  EXPECT_STREQ (g_enum_get_value (errors, -32601)->value_nick, "Method_not_found");
  g_type_class_unref (errors);
  EXPECT_STREQ (g_quark_to_string (JSON_RPC_ERROR), "json-rpc-error-quark");
}

// ---- Incoming texts and the replies they get ----

struct IncomingCase {
  // Printed when the case fails.
  const char *what;
  std::vector<std::string> pieces; // written one read apart
  // Compared as one run of text, since the bridge puts nothing between two replies.
  std::vector<std::string> replies;
};

TEST_F (BridgeTest, IncomingTextsAndTheirReplies)
{
  // Adds up to 3, the result expected wherever this request appears.
  const std::string req1 = R"({"jsonrpc": "2.0", "method": "sum", "params": [1, 2], "id": 1})";
  // The braces in the string are in the wrong order, so counting braces without regard to strings
  // would cut the message short.
  const std::string req2 = R"({"jsonrpc": "2.0", "method": "echo", "params": {"a": "}{"}, "id": 2})";
  // A reply names the id once a usable one was read: a bad method type is answered with id 6, a
  // fractional id with none. A batch gets one array, opened by a bracket, line feed and tab, with
  // its notifications left out. If nothing in it calls for an answer, no array is sent at all.
  const IncomingCase cases[] = {
    { "two objects in one read", { req1 + req2 },
        { result_reply ("3", "1"), result_reply (R"({"a":"}{"})", "2") } },
    { "one object over three reads",
        { R"({"jsonrpc": "2.0", "met)", R"(hod": "sum", "params": [4, )", R"(5], "id": 9})" },
        { result_reply ("9", "9") } },
    { "a character split between reads",
        { "{\"jsonrpc\": \"2.0\", \"method\": \"echo\", \"params\": [\"\xc3", "\xa9\"], \"id\": 3}" },
        { result_reply ("[\"\xc3\xa9\"]", "3") } },
    { "white space between messages", { " \n\t\r " + req1 + "  \n  " }, { result_reply ("3", "1") } },
    { "garbage before a request", { "xyz" + req1 },
        { error_reply (-32700, "xyz"), result_reply ("3", "1") } },
    { "a brace in a string and an escaped quote",
        { R"({"jsonrpc": "2.0", "method": "echo", "params": ["{\"", "[}"], "id": 4})" },
        { result_reply (R"(["{\"","[}"])", "4") } },
    { "another version", { R"({"jsonrpc": "1.0", "method": "sum", "params": [1], "id": 5})" },
        { error_reply (-32600, "Invalid JSON-RPC version") } },
    { "a fractional id", { R"({"jsonrpc": "2.0", "method": "sum", "id": 1.5})" },
        { error_reply (-32600, "Invalid `id' node type") } },
    { "an object id", { R"({"jsonrpc": "2.0", "method": "sum", "id": {}})" },
        { error_reply (-32600, "Invalid `id' member type") } },
    { "an unknown method", { R"({"jsonrpc": "2.0", "method": "nope", "id": "q"})" },
        { error_reply (-32601, "Method `nope' not found.", "\"q\"") } },
    { "a method that is not a string", { R"({"jsonrpc": "2.0", "method": 3, "id": 6})" },
        { error_reply (-32600, "Invalid `method' member type", "6") } },
    { "an object of no kind", { R"({"jsonrpc": "2.0", "id": 7})" },
        { error_reply (-32600, "Incomprehensible JSON-RPC object", "7") } },
    { "a result without an id", { R"({"jsonrpc": "2.0", "result": 1})" },
        { error_reply (-32600, "Invalid `id' member on alleged result object") } },
    { "an error member that is not an object", { R"({"jsonrpc": "2.0", "error": 1, "id": 8})" },
        { error_reply (-32600, "Invalid `error' member type", "8") } },
    { "an error without a message", { R"({"jsonrpc": "2.0", "error": {"code": 1}, "id": 8})" },
        { error_reply (-32600, "Missing error `code' or `message' member", "8") } },
    { "a procedure's own error", { R"({"jsonrpc": "2.0", "method": "fails", "id": 10})" },
        { error_reply (-32602, "bad \\\"x\\\"", "10") } },
    { "an empty batch", { "[]" }, { error_reply (-32600, "Empty request array") } },
    { "a batch of two requests and a notification",
        { "[" + req1 + R"(, {"jsonrpc": "2.0", "method": "note", "params": [0]}, )" + req2 + "]" },
        { "[\n\t" + result_reply ("3", "1").substr (0, result_reply ("3", "1").size () - 2) + " },\n\t"
            + result_reply (R"({"a":"}{"})", "2") + "]" } },
    { "a batch of notifications only",
        { R"([{"jsonrpc": "2.0", "method": "note"}, {"jsonrpc": "2.0", "method": "nowhere"}])" }, {} },
    { "a batch element that is not an object", { "[1]" },
        { "[\n\t" + error_reply (-32600, "Request is not an object") + "]" } },
    { "a notification", { R"({"jsonrpc": "2.0", "method": "note", "params": {"k": true}})" }, {} },
  };
  // All cases share one bridge, so each also shows that the one before left nothing behind in the
  // reader.
  for (const IncomingCase &c : cases)
    {
      std::vector<std::string> pieces = c.pieces;
      // A piece of its own, so it never shares a read with the case's last bytes.
      pieces.push_back (sentinel);
      send_in_pieces (pieces);
      std::string expected;
      for (const std::string &r : c.replies)
        expected += r;
      expected += sentinel_reply;
      EXPECT_EQ (receive_until (sentinel_reply), expected) << c.what;
    }
  // Three, from the mixed batch, the batch of notifications and the single one. The call to
  // nowhere leaves no trace, as the table has no such procedure.
  ASSERT_EQ (rec.notified.size (), 3u);
  EXPECT_EQ (rec.notified[0], "[0]");
  EXPECT_EQ (rec.notified[1], "none");
  EXPECT_EQ (rec.notified[2], "{\"k\":true}");
}

TEST_F (BridgeTest, UnparsableTextGetsTheParsersMessage)
{
  // The brackets match but the colon is missing, so the text is cut out as a message and only the
  // parser can refuse it.
  send_in_pieces ({ R"({"jsonrpc" "2.0"})", sentinel });
  std::string got = receive_until (sentinel_reply);
  // Checks only how the reply starts, because the wording that follows comes from the JSON parser.
  EXPECT_EQ (got.rfind (R"({ "jsonrpc": "2.0", "error": { "code": -32700, "message": ")", 0), 0u) << got;
  EXPECT_NE (got.find (sentinel_reply), std::string::npos);
}

// Nesting is limited before the parser sees the text: a peer's text nested
// far deeper than any call is refused (the parser would run out of stack
// on it), one nested as deep as the limit is parsed.
TEST_F (BridgeTest, DeeplyNestedTextIsRefusedUnparsed)
{
  const struct {
    // Counts the request object as one level: the params get depth - 1 arrays, so 1024 means 1023
    // arrays inside the object.
    int depth;
    bool refused;
  } cases[] = { { 200000, true }, { 1025, true }, { 1024, false } };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.depth);
      std::string params = std::string ((size_t) c.depth - 1, '[') + std::string ((size_t) c.depth - 1, ']');
      std::string text
          = R"({"jsonrpc": "2.0", "method": "echo", "params": )" + params + R"(, "id": 3})" + sentinel;
      // More than the socket holds: written as the bridge reads.
      for (size_t done = 0; done < text.size ();)
        {
          // May take only part of the text, or nothing when the socket is full. The context is
          // then iterated so that the bridge empties it.
          ssize_t n = write (peer, text.data () + done, text.size () - done);
          if (n > 0)
            done += (size_t) n;
          else
            g_main_context_iteration (nullptr, FALSE);
        }
      std::string got = receive_until (sentinel_reply);
      if (c.refused)
        EXPECT_EQ (got, error_reply (-32700, "Nesting too deep") + sentinel_reply);
      else
        EXPECT_EQ (got, result_reply (params, "3") + sentinel_reply);
    }
}

// A text that never ends is given up at the message bound, with an
// error to the peer; memory stays bounded (the address space allows far
// less than what the peer offers).
TEST_F (BridgeTest, UnterminatedTextFailsTheConnectionAtTheBound)
{
  // Must be a gulong, as g_object_get writes through the pointer at the width of the property's
  // type.
  gulong bound = 0;
  g_object_get (bridge, "max-message-size", &bound, nullptr);
  // 16 * 1024 * 1024 is 16777216, the number in the messages checked below.
  EXPECT_EQ (bound, 16ul * 1024 * 1024);
  LogCapture log ("JSON-RPC");
  // 256 MiB of address space against the 1 GiB the peer is ready to send: a bridge that kept
  // everything would run out.
  test_support::AddressSpaceLimit limit (256ul << 20);
  ASSERT_TRUE (limit.ok ());
  // An array that is opened and never closed. A piece grows to 65537 bytes with one bracket, so
  // pieces taken whole open about 256 levels by the size bound, well under the nesting limit of
  // 1024, which would otherwise answer first.
  std::string piece = "[";
  while (piece.size () < 65536)
    piece += "1,";
  size_t offered = 0;
  // Giving up at 1 GiB ends the loop even if the bound never takes effect; the check after it then
  // fails.
  while (offered < (1ul << 30) && !log.has ("Closing the connection"))
    {
      ssize_t n = write (peer, piece.data (), piece.size ());
      if (n > 0)
        offered += (size_t) n;
      // Iterated after every write, taken or refused, since the bridge reads only from here.
      g_main_context_iteration (nullptr, FALSE);
    }
  EXPECT_TRUE (log.has ("Closing the connection: Message longer than 16777216 bytes"));
  const std::string reply = error_reply (-32700, "Message longer than 16777216 bytes");
  // The error must reach the peer although the connection is being closed.
  EXPECT_EQ (receive_until (reply), reply);
}

// A parse-error reply quotes the start of a long run of garbage, in whole
// characters, not all of it.
TEST_F (BridgeTest, QuotedGarbageIsBounded)
{
  // 100 characters of two bytes each, 200 bytes in all.
  std::string accents;
  for (int i = 0; i < 100; i++)
    accents += "\xc3\xa9";
  const struct {
    // The quote holds at most 64 bytes and ends on a whole character. Two-byte characters fill it
    // exactly with 32; after a leading x, 31 of them make 63 bytes and the next would not fit.
    // Exactly 64 bytes are quoted whole, without the dots.
    std::string garbage, quoted;
  } cases[] = {
    { std::string (3000, 'x'), std::string (64, 'x') + "..." },
    { accents, accents.substr (0, 64) + "..." },
    { "x" + accents, "x" + accents.substr (0, 62) + "..." },
    { std::string (64, 'y'), std::string (64, 'y') },
  };
  for (const auto &c : cases)
    {
      // The opening brace of the sentinel ends the run of garbage.
      send_in_pieces ({ c.garbage, sentinel });
      EXPECT_EQ (receive_until (sentinel_reply), error_reply (-32700, c.quoted) + sentinel_reply);
    }
}

// A peer that sends garbage and never reads its replies: once the replies
// waiting for it pass a bound, the bridge stops reading, so the peer cannot
// go on writing; when it reads again, everything goes on.
TEST_F (BridgeTest, PeerThatNeverReadsIsNotReadWithoutEnd)
{
  // Makes replies piling up without bound fail here, instead of using up the machine's memory.
  test_support::AddressSpaceLimit limit (512ul << 20);
  ASSERT_TRUE (limit.ok ());
  // Runs of garbage, each answered by a reply of its own.
  const std::string run = std::string (60, 'a') + " ";
  // Whole runs of 61 bytes until 65536 is reached: 1075 of them, 65575 bytes, asking for that many
  // replies.
  const std::string piece = [&run] {
    std::string p;
    while (p.size () < 65536)
      p += run;
    return p;
  }();
  // Far more than the bridge reads before its replies reach their bound.
  const size_t too_much = 8ul << 20;
  // Ends the loop if the writes neither stall nor reach the amount that counts as too much.
  const gint64 deadline = g_get_monotonic_time () + 60 * G_USEC_PER_SEC;
  size_t offered = 0;
  // When the current stretch of refused writes began, or 0 if the last write was taken.
  gint64 refused_since = 0;
  bool stalled = false;
  while (!stalled && offered < too_much && g_get_monotonic_time () < deadline)
    {
      ssize_t n = write (peer, piece.data (), piece.size ());
      gint64 now = g_get_monotonic_time ();
      if (n > 0)
        {
          offered += (size_t) n;
          // Any progress starts the count again: a socket that is full for a moment is no stall.
          refused_since = 0;
        }
      else if (refused_since == 0)
        refused_since = now;
      else
        stalled = now - refused_since > 2 * G_USEC_PER_SEC;
      g_main_context_iteration (nullptr, FALSE);
    }
  ASSERT_TRUE (stalled) << "the bridge went on reading: " << offered << " bytes";
  // The peer reads again: the replies come, and so does the answer to a
  // request sent after the garbage.
  std::string got;
  // The socket may still be full, so the sentinel goes out in whatever parts fit while the replies
  // are being read.
  size_t sent = 0;
  EXPECT_TRUE (poll_until (
      [&] {
        if (sent < sentinel.size ())
          {
            ssize_t n = write (peer, sentinel.data () + sent, sentinel.size () - sent);
            if (n > 0)
              sent += (size_t) n;
          }
        got += drain ();
        return got.size () >= sentinel_reply.size ()
               && got.compare (got.size () - sentinel_reply.size (), sentinel_reply.size (), sentinel_reply)
                      == 0;
      },
      60000));
  // Guards the subtraction below, which would wrap if too little came.
  ASSERT_GE (got.size (), sentinel_reply.size ());
  // The run without its space: 60 bytes, short enough to be quoted whole. Only the first and last
  // replies are compared, because a partial write may have cut a run in between.
  const std::string first = error_reply (-32700, run.substr (0, 60));
  EXPECT_EQ (got.compare (0, first.size (), first), 0);
  EXPECT_EQ (got.compare (got.size () - sentinel_reply.size (), sentinel_reply.size (), sentinel_reply), 0);
}

TEST_F (BridgeTest, InvalidUtf8DropsTheRestOfTheRead)
{
  // Byte 0xff occurs nowhere in UTF-8. The sentinel is a separate piece because in the same read
  // it would be dropped with the rest, and the bad text itself gets no reply.
  send_in_pieces (
      { "{\"jsonrpc\": \"2.0\", \"method\": \"echo\", \"params\": [\"\xff\"], \"id\": 1}", sentinel });
  EXPECT_EQ (receive_until (sentinel_reply), sentinel_reply);
}

// A buffer of a few bytes cuts every message into many reads.
TEST_F (BridgeTest, TinyBufferStillFindsEveryMessage)
{
  json_rpc_bridge_set_buffer_size (bridge, 3);
  // The size in use changes at the next read, which is already under way.
  EXPECT_EQ (json_rpc_bridge_get_buffer_size (bridge), 3u);
  // Uses up the read begun with the old size, so the texts sent next are read three bytes at a
  // time.
  send (R"({"jsonrpc": "2.0", "method": "sum", "params": [1, 2], "id": 1})");
  pump_a_little ();
  // A batch of one is still answered with an array. The three-byte euro sign may fall across two
  // reads and must come back whole.
  send (
      "[{\"jsonrpc\": \"2.0\", \"method\": \"echo\", \"params\": [\"\xe2\x82\xac\"], \"id\": 2}]" + sentinel);
  std::string expected
      = result_reply ("3", "1") + "[\n\t" + result_reply ("[\"\xe2\x82\xac\"]", "2") + "]" + sentinel_reply;
  EXPECT_EQ (receive_until (sentinel_reply), expected);
}

// A procedure may answer later, from another thread: the reply is written
// from the bridge's thread; a second answer is refused.
TEST_F (BridgeTest, LateAnswerFromAnotherThread)
{
  send (R"({"jsonrpc": "2.0", "method": "later", "id": 11})");
  ASSERT_TRUE (poll_until ([&] { return rec.held.size () == 1; }));
  JsonRpcResponse *r = rec.held[0];
  // The response crosses to the thread as a plain pointer; the reference stays in rec.held, which
  // TearDown releases.
  std::thread answerer ([r] {
    JsonNode *n = json_node_new (JSON_NODE_VALUE);
    json_node_set_string (n, "done");
    json_rpc_response_respond (r, n);
  });
  // The context has not run since the answer, so it is only queued here, and the attempts below
  // meet a response answered but not yet completed.
  answerer.join ();
  {
    // A refused answer is still taken over, and freed: each holds a string
    // big enough to be mapped on its own, so its release shows.
    LogCapture log ("JSON-RPC", (GLogLevelFlags) (G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL));
    const std::string big (8u << 20, 'x');
    // The bytes glibc holds in blocks mapped on their own, which go back to the system when freed.
    auto mapped = [] { return mallinfo2 ().hblkhd; };
    const size_t before = mapped ();
    JsonNode *second = json_node_new (JSON_NODE_VALUE);
    json_node_set_string (second, big.c_str ());
    // Makes sure that the measure sees the string at all; otherwise the checks after the refusals
    // would prove nothing.
    ASSERT_GE (mapped (), before + big.size ());
    json_rpc_response_respond (r, second);
    EXPECT_LT (mapped (), before + big.size ());
    // The error path has its own release of a refused answer, so it is tried separately.
    json_rpc_response_take_error (r, g_error_new_literal (G_IO_ERROR, G_IO_ERROR_FAILED, big.c_str ()));
    EXPECT_LT (mapped (), before + big.size ());
    // One critical for each refused answer.
    ASSERT_EQ (log.lines.size (), 2u);
    EXPECT_NE (log.lines[1].find ("g_atomic_int_get(&response->priv->set) == 0"), std::string::npos);
  }
  EXPECT_EQ (receive_until ("11 }"), result_reply ("\"done\"", "11"));
  pump_a_little ();
  // The refused answers must not have queued a second reply.
  EXPECT_EQ (drain (), "");
}

// The members of a batch may be released on the threads that answered
// them, all at once: the batch they share is freed once, by the last.
TEST_F (BridgeTest, BatchMembersReleasedOnManyThreads)
{
  const int n = 64;
  std::string batch = "[";
  // Ids run from 0 to 63, with a comma before all but the first.
  for (int i = 0; i < n; i++)
    batch += std::string (i ? "," : "") + R"({"jsonrpc": "2.0", "method": "later", "id": )"
             + std::to_string (i) + "}";
  send (batch + "]");
  ASSERT_TRUE (poll_until ([&] { return rec.held.size () == (size_t) n; }));
  for (JsonRpcResponse *r : rec.held)
    {
      JsonNode *node = json_node_new (JSON_NODE_NULL);
      json_rpc_response_respond (r, node);
    }
  // The batch is answered by a single array once its members are answered. The null results
  // contain no bracket, so the first one closes the reply.
  std::string reply = receive_until ("]");
  EXPECT_EQ (reply.rfind ("[\n\t", 0), 0u);
  // Looks for the last id, 63, to show that the array reaches the end of the batch.
  EXPECT_NE (reply.find (result_reply ("null", std::to_string (n - 1))), std::string::npos);
  // Each response is now held by its procedure alone.
  std::atomic<bool> go{ false };
  std::vector<std::thread> releasers;
  for (JsonRpcResponse *r : rec.held)
    releasers.emplace_back ([r, &go] {
      // Spinning instead of blocking lets the threads start within moments of each other, which
      // makes a clash of releases likely.
      while (!go.load ())
        ;
      g_object_unref (r);
    });
  // The references now belong to the threads. Left in the list, they would be dropped again by
  // TearDown.
  rec.held.clear ();
  go = true;
  for (std::thread &t : releasers)
    t.join ();
  pump_a_little ();
  EXPECT_EQ (drain (), "");
}

TEST_F (BridgeTest, ReceivedErrorsAreLogged)
{
  LogCapture log ("JSON-RPC", (GLogLevelFlags) (G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL));
  // Two messages in one write, neither matching a call of this bridge. The log names the id only
  // where the error came with one.
  send (R"({"jsonrpc": "2.0", "error": {"code": -5, "message": "no"}, "id": 4})"
        R"({"jsonrpc": "2.0", "error": {"code": -6, "message": "nor"}})");
  ASSERT_TRUE (poll_until ([&] { return log.lines.size () >= 2; }));
  EXPECT_EQ (log.lines[0], "Received error `no' (code -5) for request id `4'");
  EXPECT_EQ (log.lines[1], "Received error `nor' (code -6)");
}

// ---- Outgoing calls ----

struct CallResult {
  // What one outgoing call came to. It must outlive the call, since the callback writes through a
  // plain pointer to it.
  bool done = false;
  JsonNode *node = nullptr;
  GError *error = nullptr;
  // Set by the test before the call, so that one callback serves every kind of call with its
  // matching finish function.
  JsonNode *(*finish) (JsonRpcBridge *, GAsyncResult *, GError **) = nullptr;
  ~CallResult ()
  {
    if (node)
      json_node_unref (node);
    g_clear_error (&error);
  }
};

void
call_done (GObject *source, GAsyncResult *res, gpointer data)
{
  CallResult *r = (CallResult *) data;
  // The node is kept for the test to look at, and CallResult frees it with the error.
  r->node = r->finish (JSON_RPC_BRIDGE (source), res, &r->error);
  r->done = true;
}

TEST_F (BridgeTest, OutgoingTextsAndIds)
{
  // Expected: the peer answers one request with an error.
  test_support::ExpectedLog provoked (G_LOG_LEVEL_WARNING, "Received error");
  CallResult first, second, third, fourth;
  first.finish = json_rpc_bridge_request_finish;
  second.finish = json_rpc_bridge_request_verbatim_finish;
  third.finish = json_rpc_bridge_notify_with_array_finish;
  fourth.finish = json_rpc_bridge_request_with_object_finish;
  json_rpc_bridge_request_async (bridge, "ping", nullptr, nullptr, call_done, &first);
  // Verbatim params go out byte for byte, both spaces kept, while the method name is still
  // escaped.
  json_rpc_bridge_request_verbatim_async (bridge, "say\"", "[1,  2]", nullptr, call_done, &second);
  JsonArray *a = json_array_new ();
  json_array_add_int_element (a, 5);
  json_rpc_bridge_notify_with_array_async (bridge, "tell", a, nullptr, call_done, &third);
  // Dropped before anything was sent, so the call must have taken what it needs from the array.
  json_array_unref (a);
  JsonObject *o = json_object_new ();
  json_object_set_boolean_member (o, "b", TRUE);
  json_rpc_bridge_request_with_object_async (bridge, "obj", o, nullptr, call_done, &fourth);
  json_object_unref (o);
  // The last of the four texts ends so. The notification uses up no id: the requests around it get
  // 1, 2 and 3.
  std::string sent = receive_until ("\"id\": 3 }");
  EXPECT_EQ (sent, R"({ "jsonrpc": "2.0", "method": "ping", "id": 1 })"
                   R"({ "jsonrpc": "2.0", "method": "say\"", "params": [1,  2], "id": 2 })"
                   R"({ "jsonrpc": "2.0", "method": "tell", "params": [5] })"
                   R"({ "jsonrpc": "2.0", "method": "obj", "params": {"b":true}, "id": 3 })");
  ASSERT_TRUE (poll_until ([&] { return third.done; }));
  // A notification is done without any reply, and has neither a result nor an error.
  EXPECT_EQ (third.node, nullptr);
  EXPECT_EQ (third.error, nullptr);
  // Still waiting, as the peer has not answered yet.
  EXPECT_FALSE (first.done);

  // Replies come back in any order; each finds its call by id.
  send (R"({"jsonrpc": "2.0", "result": {"x": [1]}, "id": 3})"
        R"({"jsonrpc": "2.0", "error": {"code": -32000, "message": "busy"}, "id": 2})"
        R"({"jsonrpc": "2.0", "result": "pong", "id": 1})");
  ASSERT_TRUE (poll_until ([&] { return first.done && second.done && fourth.done; }));
  ASSERT_NE (first.node, nullptr);
  EXPECT_STREQ (json_node_get_string (first.node), "pong");
  ASSERT_NE (second.error, nullptr);
  // The peer's code is kept as it came, even though it is none of the library's own enumeration
  // values.
  EXPECT_TRUE (g_error_matches (second.error, JSON_RPC_ERROR, -32000));
  EXPECT_STREQ (second.error->message, "busy");
  ASSERT_NE (fourth.node, nullptr);
  gchar *text = json_to_string (fourth.node, FALSE);
  EXPECT_STREQ (text, "{\"x\":[1]}");
  g_free (text);
}

TEST_F (BridgeTest, RequestWithoutReplyTimesOutAndLateReplyChangesNothing)
{
  // Set before the call, which is then left without a reply.
  json_rpc_bridge_set_timeout (bridge, 1);
  CallResult r;
  r.finish = json_rpc_bridge_request_finish;
  json_rpc_bridge_request_async (bridge, "slow", nullptr, nullptr, call_done, &r);
  ASSERT_TRUE (poll_until ([&] { return r.done; }));
  ASSERT_NE (r.error, nullptr);
  EXPECT_TRUE (g_error_matches (r.error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT));
  EXPECT_STREQ (r.error->message, "Request `1' timed out.");
  // Reset so that a second completion, caused by the late reply, would show.
  r.done = false;
  // The sentinel follows in the same write, so its reply proves that the late one was already
  // read.
  send (R"({"jsonrpc": "2.0", "result": 1, "id": 1})" + sentinel);
  receive_until (sentinel_reply);
  EXPECT_FALSE (r.done);
}

TEST_F (BridgeTest, CancelledCallCompletesWithoutResult)
{
  GCancellable *c = g_cancellable_new ();
  CallResult r;
  r.finish = json_rpc_bridge_request_finish;
  json_rpc_bridge_request_async (bridge, "never", nullptr, c, call_done, &r);
  // Cancelled before the context ran, so nothing of the request has been written yet.
  g_cancellable_cancel (c);
  ASSERT_TRUE (poll_until ([&] { return r.done; }));
  EXPECT_EQ (r.node, nullptr);
  // Cancellation sets no error: a caller sees only that both the node and the error are missing.
  EXPECT_EQ (r.error, nullptr);
  pump_a_little ();
  // The peer must never hear of the cancelled request.
  EXPECT_EQ (drain (), "");
  g_object_unref (c);
}

TEST_F (BridgeTest, FinishRefusesAnotherCallsResult)
{
  // Expected: the peer goes away at the end.
  // It may come while the fixture tears down too: the expectation lasts for
  // the rest of the program, which runs this test alone.
  static test_support::ExpectedLog provoked (G_LOG_LEVEL_WARNING, "Connection reset by peer");
  CallResult r;
  // On purpose the finish function of another kind of call, which must refuse the result by its
  // tag.
  r.finish = json_rpc_bridge_notify_finish;
  LogCapture log ("JSON-RPC", (GLogLevelFlags) (G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL));
  json_rpc_bridge_request_async (bridge, "x", nullptr, nullptr, call_done, &r);
  // A call without a method is turned down with a critical.
  json_rpc_bridge_request_async (bridge, nullptr, nullptr, nullptr, call_done, &r);
  EXPECT_TRUE (log.has ("method != NULL"));
  // Verbatim calls need their params text, whereas the plain request above does without.
  json_rpc_bridge_notify_verbatim_async (bridge, "x", nullptr, nullptr, call_done, &r);
  EXPECT_TRUE (log.has ("params != NULL"));
  // Answers the first request, whose completion then goes through the wrong finish function.
  send (R"({"jsonrpc": "2.0", "result": 1, "id": 1})");
  ASSERT_TRUE (poll_until ([&] { return r.done; }));
  EXPECT_EQ (r.node, nullptr);
  EXPECT_TRUE (log.has ("g_simple_async_result_is_valid(result, (GObject *)bridge, source_tag)"));
}

// Two bridges on the two ends of one stream call each other.
TEST (BridgePair, EachEndCallsTheOther)
{
  // Expected: one end calls a method the other lacks.
  test_support::ExpectedLog provoked (G_LOG_LEVEL_WARNING, "not found");
  int fds[2];
  ASSERT_EQ (socketpair (AF_UNIX, SOCK_STREAM, 0, fds), 0);
  GIOStream *a_stream = stream_of (fds[0]);
  GIOStream *b_stream = stream_of (fds[1]);
  // One table serves both ends; it has no state of its own.
  JsonRpcProcedureTable *table = (JsonRpcProcedureTable *) g_object_new (test_table_get_type (), nullptr);
  JsonRpcBridge *a = json_rpc_bridge_new_with_procedures (a_stream, table, JSON_RPC_PROTOCOL_VERSION_2_0);
  JsonRpcBridge *b = json_rpc_bridge_new_with_procedures (b_stream, table, JSON_RPC_PROTOCOL_VERSION_2_0);
  // 40 and 2, so both ends must get 42.
  JsonArray *args = json_array_new ();
  json_array_add_int_element (args, 40);
  json_array_add_int_element (args, 2);
  CallResult from_a, from_b, missing;
  from_a.finish = from_b.finish = json_rpc_bridge_request_with_array_finish;
  missing.finish = json_rpc_bridge_request_finish;
  // Both ends have calls under way at once over one stream, so each bridge must tell the other's
  // requests from the replies to its own.
  json_rpc_bridge_request_with_array_async (a, "sum", args, nullptr, call_done, &from_a);
  json_rpc_bridge_request_with_array_async (b, "sum", args, nullptr, call_done, &from_b);
  json_rpc_bridge_request_async (b, "missing", nullptr, nullptr, call_done, &missing);
  json_array_unref (args);
  ASSERT_TRUE (poll_until ([&] { return from_a.done && from_b.done && missing.done; }));
  ASSERT_NE (from_a.node, nullptr);
  EXPECT_EQ (json_node_get_int (from_a.node), 42);
  ASSERT_NE (from_b.node, nullptr);
  EXPECT_EQ (json_node_get_int (from_b.node), 42);
  ASSERT_NE (missing.error, nullptr);
  // The code travels as a number and becomes the same library error on the calling side.
  EXPECT_TRUE (g_error_matches (missing.error, JSON_RPC_ERROR, JSON_RPC_ERROR_METHOD_NOT_FOUND));
  EXPECT_STREQ (missing.error->message, "Method `missing' not found.");
  g_object_unref (a);
  g_object_unref (b);
  g_object_unref (table);
  g_object_unref (a_stream);
  g_object_unref (b_stream);
  pump_a_little ();
}

// The peer closing the stream ends the read loop; a bridge dropped with a
// read under way frees it when the read ends.
TEST (BridgeLife, EndOfStreamAndDroppedBridge)
{
  int fds[2];
  ASSERT_EQ (socketpair (AF_UNIX, SOCK_STREAM, 0, fds), 0);
  GIOStream *stream = stream_of (fds[0]);
  JsonRpcBridge *bridge = json_rpc_bridge_new (stream, JSON_RPC_PROTOCOL_VERSION_2_0);
  // Lets the bridge begin a read that finds nothing, so that it is under way when the bridge is
  // dropped.
  pump_a_little ();
  g_object_unref (bridge);
  pump_a_little ();
  // The end of the stream finishes the read that outlived the bridge's last outside reference.
  close (fds[1]);
  g_object_unref (stream);

  LogCapture log ("JSON-RPC", (GLogLevelFlags) (G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL));
  // Another version is reported with a critical, but a bridge still comes back, set to 2.0, and
  // has to be released like any other.
  JsonRpcBridge *wrong = json_rpc_bridge_new (nullptr, JSON_RPC_PROTOCOL_VERSION_1_0);
  EXPECT_TRUE (log.has ("version == JSON_RPC_PROTOCOL_VERSION_2_0"));
  EXPECT_EQ (json_rpc_bridge_get_version (wrong), JSON_RPC_PROTOCOL_VERSION_2_0);
  g_object_unref (wrong);
}

} // namespace
