// The search binding against a real index: what it writes and finds is
// checked against the engine's own Python binding and its checker, and the
// argument checks and errors against what callers are promised.
#include <tivesk/tivesk.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Critical messages of the binding, collected while a test runs.
std::vector<std::string> criticals;

// Log handler that stores messages instead of printing them, so that tests can look for a check's
// text with Search::logged.
void
collect (const gchar *, GLogLevelFlags, const gchar *message, gpointer)
{
  criticals.push_back (message);
}

// Gives each test its own temporary folder and an empty message list. The handler is installed in
// SetUp and removed in TearDown, so messages are collected just while a test runs.
class Search : public testing::Test {
protected:
  char *dir = nullptr;
  guint handler = 0;

  void
  SetUp () override
  {
    // GLib replaces the six X characters to make a name that is not in use; the string is owned by
    // the fixture.
    dir = g_dir_make_tmp ("tivesk-XXXXXX", nullptr);
    criticals.clear ();
    // The mask covers the levels of the "TirmolGlib" log domain, so warnings would be collected
    // along with critical messages, and a test that expects an empty list fails on either.
    handler = g_log_set_handler (
        "TirmolGlib", GLogLevelFlags (G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL), collect, nullptr);
  }
  void
  TearDown () override
  {
    g_log_remove_handler ("TirmolGlib", handler);
    // The quotes keep the shell from splitting a temporary path that contains spaces.
    std::string cmd = std::string ("rm -rf '") + dir + "'";
    EXPECT_EQ (std::system (cmd.c_str ()), 0);
    g_free (dir);
  }
  std::string
  path (const char *name) const
  {
    return std::string (dir) + "/" + name;
  }
  // TRUE when a critical message containing TEXT was logged.
  static bool
  logged (const std::string &text)
  {
    for (const auto &m : criticals)
      if (m.find (text) != std::string::npos)
        return true;
    return false;
  }
};

// Turns an owned C string into a std::string and frees it. NULL becomes "(null)", so a comparison
// with "" still tells a missing result from an empty one.
std::string
take (char *s)
{
  std::string out = s ? s : "(null)";
  g_free (s);
  return out;
}

TEST_F (Search, EnumerationsErrorDomainAndVersions)
{
  EXPECT_STREQ (g_quark_to_string (XAPIAN_ERROR), "xapian-error-quark");
  auto *errors = static_cast<GEnumClass *> (g_type_class_ref (XAPIAN_TYPE_ERROR));
  // The counts and closing nicknames pin the size of the public enumerations: a member added or
  // dropped changes them.
  EXPECT_EQ (errors->n_values, 20u);
  EXPECT_STREQ (g_enum_get_value (errors, XAPIAN_ERROR_LAST)->value_nick, "type-last");
  g_type_class_unref (errors);
  auto *ops = static_cast<GEnumClass *> (g_type_class_ref (XAPIAN_TYPE_QUERY_OP));
  // Fifteen members numbered from 0 put the last one at 14, the value looked up next.
  EXPECT_EQ (ops->n_values, 15u);
  EXPECT_STREQ (g_enum_get_value (ops, 14)->value_nick, "op-last");
  g_type_class_unref (ops);
  auto *features = static_cast<GFlagsClass *> (g_type_class_ref (XAPIAN_TYPE_QUERY_PARSER_FEATURE));
  EXPECT_EQ (g_flags_get_value_by_nick (features, "default")->value, 7u);
  // 1536 is 1024 + 512: this feature is a combination of two bits, not a single one.
  EXPECT_EQ (g_flags_get_value_by_nick (features, "auto-multiword-synonyms")->value, 1536u);
  g_type_class_unref (features);
  auto *actions = static_cast<GEnumClass *> (g_type_class_ref (XAPIAN_TYPE_DATABASE_ACTION));
  // No action has the value 0, so a zero-initialised variable isn't mistaken for a valid action.
  EXPECT_EQ (g_enum_get_value (actions, 0), nullptr);
  g_type_class_unref (actions);

  EXPECT_STREQ (tirmol_version_string (), "1.2.1");
  // The three parts must agree with the string: 1 * 100 + 2 * 10 + 1 = 121.
  EXPECT_EQ (tirmol_major_version () * 100 + tirmol_minor_version () * 10 + tirmol_micro_version (), 121);
  char buf[32];
  std::snprintf (
      buf, sizeof buf, "%d.%d.%d", xapian_major_version (), xapian_minor_version (), xapian_revision ());
  // The engine's version isn't fixed here; the string just has to match its own three numbers.
  EXPECT_STREQ (xapian_version_string (), buf);
}

TEST_F (Search, OpeningErrorsCarryTheEngineCode)
{
  // One GError variable serves the whole test. It must be cleared after each failure, because the
  // calls insist on an error location that is still empty.
  GError *error = nullptr;
  EXPECT_EQ (xapian_database_new_with_path (path ("missing").c_str (), &error), nullptr);
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->domain, XAPIAN_ERROR);
  EXPECT_EQ (error->code, XAPIAN_ERROR_DATABASE_OPENING);
  g_clear_error (&error);

  EXPECT_EQ (
      xapian_writable_database_new (path ("none").c_str (), XAPIAN_DATABASE_ACTION_OPEN, &error), nullptr);
  ASSERT_NE (error, nullptr);
  // Just the domain is checked here, not the exact code.
  EXPECT_EQ (error->domain, XAPIAN_ERROR);
  g_clear_error (&error);

  // A second writer finds the index locked.
  XapianWritableDatabase *first
      = xapian_writable_database_new (path ("db").c_str (), XAPIAN_DATABASE_ACTION_CREATE_OR_OPEN, &error);
  ASSERT_NE (first, nullptr);
  EXPECT_EQ (
      xapian_writable_database_new (path ("db").c_str (), XAPIAN_DATABASE_ACTION_CREATE_OR_OPEN, &error),
      nullptr);
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->code, XAPIAN_ERROR_DATABASE_LOCK);
  g_clear_error (&error);
  // The first writer is held until now, since releasing it earlier would give up the lock that the
  // second attempt has to run into.
  g_object_unref (first);

  // Argument checks name the function and the failed expression.
  EXPECT_EQ (xapian_database_new_with_path (nullptr, &error), nullptr);
  // A failed argument check is a programming error: it returns NULL and logs, but leaves the
  // GError unset.
  EXPECT_EQ (error, nullptr);
  EXPECT_TRUE (logged ("xapian_database_new_with_path"));
  EXPECT_TRUE (logged ("path != NULL"));
  // An error location that is already filled is refused too. The held error isn't overwritten, so
  // the test still owns it and frees it.
  GError *held = g_error_new_literal (XAPIAN_ERROR, 0, "held");
  EXPECT_EQ (xapian_database_new (&held), nullptr);
  EXPECT_TRUE (logged ("error == NULL || *error == NULL"));
  g_error_free (held);
}

// Each kind of engine failure that a caller can meet, raised by the engine
// itself, arrives with the code of its class; a failure that carries a
// system error text has it after the message.
TEST_F (Search, EngineFailuresBecomeTheirCodes)
{
  GError *error = nullptr;
  XapianWritableDatabase *db
      = xapian_writable_database_new (path ("db").c_str (), XAPIAN_DATABASE_ACTION_CREATE, &error);
  ASSERT_NE (db, nullptr);
  XapianDocument *doc = xapian_document_new ();
  xapian_document_add_term (doc, "word");
  ASSERT_TRUE (xapian_writable_database_add_document (db, doc, nullptr, &error));
  // Committed before the copy below is taken, so that the tables in the folder hold the document.
  ASSERT_TRUE (xapian_writable_database_commit (db, &error));
  g_object_unref (doc);

  // A copy of the index with its tables overwritten.
  const std::string copy = "cp -r '" + path ("db") + "' '" + path ("broken") + "' && for f in '"
                           + path ("broken")
                           + "'/*.glass; do head -c 30000 /dev/zero | tr "
                             "'\\0' x > \"$f\"; done";
  // Each *.glass table becomes 30000 bytes of the letter x. Other files in the folder keep their
  // contents, so the copy can still be recognised as an index and fails as a corrupt one.
  ASSERT_EQ (std::system (copy.c_str ()), 0);
  // Stub files: one naming a missing index, one a server that refuses the
  // connection (a socket bound but not listening).
  int sock = socket (AF_INET, SOCK_STREAM, 0);
  // The zeroed port asks the system for a free one, which getsockname reads back below for the
  // stub file.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
  // The socket stays bound but unlistened until after the loop, so no other program can take the
  // port and answer the connection.
  ASSERT_EQ (bind (sock, reinterpret_cast<sockaddr *> (&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  getsockname (sock, reinterpret_cast<sockaddr *> (&addr), &len);
  const std::string remote = "remote 127.0.0.1:" + std::to_string (ntohs (addr.sin_port)) + "\n";
  // A length of -1 tells GLib to measure the zero-terminated text itself.
  ASSERT_TRUE (g_file_set_contents (path ("remote").c_str (), remote.c_str (), -1, nullptr));
  const std::string missing = "auto " + path ("nowhere") + "\n";
  ASSERT_TRUE (g_file_set_contents (path ("stub").c_str (), missing.c_str (), -1, nullptr));

  XapianDatabase *closed = xapian_database_new_with_path (path ("db").c_str (), &error);
  ASSERT_NE (closed, nullptr);
  // The wrapper stays alive with its engine database closed, which is the state the "read a closed
  // index" case needs.
  xapian_database_close (closed);
  XapianQueryParser *parser = xapian_query_parser_new ();

  // One row for each failure. The call returns true on success, so the loop below expects false
  // together with an error whose code and text match the row.
  const struct {
    const char *what;
    std::function<bool (GError **)> call;
    int code;
    // The message starts with this; NULL: exactly the engine message, with
    // no system error text.
    const char *start, *message;
  } cases[] = {
    { "open a missing index",
        [&] (GError **e) { return xapian_database_new_with_path (path ("missing").c_str (), e) != nullptr; },
        XAPIAN_ERROR_DATABASE_OPENING, "Couldn't stat", nullptr },
    { "open through a stub naming a missing index",
        [&] (GError **e) { return xapian_database_new_with_path (path ("stub").c_str (), e) != nullptr; },
        XAPIAN_ERROR_DATABASE_OPENING, "Couldn't stat", nullptr },
    { "create an index in a missing folder",
        [&] (GError **e) {
          // The parent folders "no/such" don't exist, and creating an index doesn't make them.
          return xapian_writable_database_new (path ("no/such/db").c_str (), XAPIAN_DATABASE_ACTION_CREATE, e)
                 != nullptr;
        },
        XAPIAN_ERROR_DATABASE_CREATE, nullptr, nullptr },
    { "create an index where one exists",
        [&] (GError **e) {
          // The index is also open for writing through db at this moment; the expected code is
          // still the one for creation, not the one for a lock.
          return xapian_writable_database_new (path ("db").c_str (), XAPIAN_DATABASE_ACTION_CREATE, e)
                 != nullptr;
        },
        XAPIAN_ERROR_DATABASE_CREATE, nullptr, nullptr },
    { "open a corrupt index",
        [&] (GError **e) { return xapian_database_new_with_path (path ("broken").c_str (), e) != nullptr; },
        XAPIAN_ERROR_DATABASE_CORRUPT, nullptr, nullptr },
    { "reach a server that refuses",
        [&] (GError **e) { return xapian_database_new_with_path (path ("remote").c_str (), e) != nullptr; },
        XAPIAN_ERROR_NETWORK, "Couldn't connect (error: ", nullptr },
    { "fetch a missing document",
        [&] (GError **e) { return xapian_database_get_document (XAPIAN_DATABASE (db), 99, e) != nullptr; },
        XAPIAN_ERROR_DOC_NOT_FOUND, nullptr, "Document 99 not found" },
    { "delete a missing document",
        [&] (GError **e) { return xapian_writable_database_delete_document (db, 98, e); },
        XAPIAN_ERROR_DOC_NOT_FOUND, nullptr, "Document 98 not found" },
    { "cancel without a transaction",
        [&] (GError **e) { return xapian_writable_database_cancel_transaction (db, e); },
        XAPIAN_ERROR_INVALID_OPERATION, nullptr, nullptr },
    { "stem an unknown language",
        [&] (GError **e) { return xapian_stem_new_for_language ("klingon", e) != nullptr; },
        XAPIAN_ERROR_INVALID_ARGUMENT, nullptr, "Language code klingon unknown" },
    { "read a closed index",
        [&] (GError **e) {
          // The value is freed even though NULL is expected: if the read did succeed, the case
          // should fail without a leak.
          char *value = xapian_database_get_metadata (closed, "key", e);
          g_free (value);
          return value != nullptr;
        },
        XAPIAN_ERROR_DATABASE, nullptr, "Database has been closed" },
    { "parse a half expression",
        [&] (GError **e) { return xapian_query_parser_parse_query (parser, "word AND", e) != nullptr; },
        XAPIAN_ERROR_QUERY_PARSER, nullptr, "Syntax: <expression> AND <expression>" },
  };
  for (const auto &c : cases)
    {
      // A fresh variable for each case, so an error left by one can't be taken for the result of
      // the next.
      GError *e = nullptr;
      EXPECT_FALSE (c.call (&e)) << c.what;
      // A hard assertion, because the lines after it read through e.
      ASSERT_NE (e, nullptr) << c.what;
      EXPECT_EQ (e->domain, XAPIAN_ERROR) << c.what;
      EXPECT_EQ (e->code, c.code) << c.what << ": " << e->message;
      if (c.start)
        {
          // The rest of these messages depends on the path or the system's error text, so just the
          // beginning is compared.
          EXPECT_TRUE (g_str_has_prefix (e->message, c.start)) << c.what << ": " << e->message;
        }
      if (c.message)
        {
          // Equality also shows that no system error text was appended when the engine had none.
          EXPECT_STREQ (e->message, c.message) << c.what;
        }
      g_error_free (e);
    }
  // Failures returned through a GError must not be logged as well. Reading front() of an empty
  // list is no problem here: GoogleTest evaluates the streamed part just when the check fails.
  EXPECT_TRUE (criticals.empty ()) << criticals.front ();
  close (sock);
  g_object_unref (parser);
  g_object_unref (closed);
  g_object_unref (db);
}

TEST_F (Search, Documents)
{
  XapianDocument *doc = xapian_document_new ();
  // A new document has no terms, values or data, and its id is 0 since ids in a database start at
  // 1. Reading an unset value slot gives "" and not NULL.
  EXPECT_EQ (xapian_document_get_values_count (doc), 0u);
  EXPECT_EQ (xapian_document_get_termlist_count (doc), 0u);
  EXPECT_EQ (take (xapian_document_get_data (doc)), "");
  EXPECT_EQ (xapian_document_get_doc_id (doc), 0u);
  EXPECT_EQ (take (xapian_document_get_value (doc, 4)), "");

  xapian_document_add_term (doc, "apple");
  xapian_document_add_term (doc, "apple");
  xapian_document_add_boolean_term (doc, "XCred");
  xapian_document_add_posting (doc, "pear", 5, 2);
  xapian_document_add_value (doc, 1, "one");
  xapian_document_set_data (doc, "payload");
  // Distinct terms are counted: the two additions of "apple" make one, with "XCred" and "pear" the
  // total is 3.
  EXPECT_EQ (xapian_document_get_termlist_count (doc), 3u);
  EXPECT_EQ (xapian_document_get_values_count (doc), 1u);
  EXPECT_EQ (take (xapian_document_get_value (doc, 1)), "one");
  EXPECT_EQ (take (xapian_document_get_data (doc)), "payload");

  // Engine failures of operations without an error argument are logged,
  // never thrown through the C interface.
  xapian_document_remove_term (doc, "absent");
  // The message names the C function that was called, which is how a caller without an error
  // argument can trace the failure.
  EXPECT_TRUE (logged ("xapian_document_remove_term"));
  criticals.clear ();
  xapian_document_add_term (doc, nullptr);
  EXPECT_TRUE (logged ("tname != NULL"));
  // A getter that fails its argument check falls back to a neutral value, here 0, besides logging.
  EXPECT_EQ (xapian_document_get_values_count (nullptr), 0u);
  EXPECT_TRUE (logged ("XAPIAN_IS_DOCUMENT (document)"));
  g_object_unref (doc);
}

// Writes COUNT generated documents; returns the database.
XapianWritableDatabase *
build_index (const std::string &where, int count)
{
  static const char *const words[] = { "running", "runner", "river", "stone", "bright", "light", "search",
    "engine", "index", "quick", "brown", "foxes", "jumped", "lazy", "dogs", "apple", "orange", "tables" };
  static const char *const colours[] = { "red", "green", "blue" };
  GError *error = nullptr;
  XapianWritableDatabase *db
      = xapian_writable_database_new (where.c_str (), XAPIAN_DATABASE_ACTION_CREATE_OR_OVERWRITE, &error);
  // Problems are reported with EXPECT and not ASSERT in this helper: ASSERT returns without a
  // value, which a function with a result can't do.
  EXPECT_EQ (error, nullptr);
  XapianTermGenerator *gen = xapian_term_generator_new ();
  XapianStem *stem = xapian_stem_new_for_language ("english", &error);
  xapian_term_generator_set_stemmer (gen, stem);
  xapian_term_generator_set_stemming_strategy (gen, XAPIAN_STEM_STRATEGY_STEM_SOME);
  // A fixed start value makes the generated text identical on every run, so a difference in
  // results points to the code and not to the data.
  unsigned seed = 12345;
  for (int i = 0; i < count; i++)
    {
      std::string text, title;
      // Lengths cycle from 5 to 15 words: i = 0 gives 5, i = 10 gives 15, i = 11 gives 5 again.
      // Varied document lengths make the ranking weights differ.
      const int n = 5 + i % 11;
      for (int w = 0; w < n; w++)
        {
          // A linear congruential generator; unsigned overflow wraps by definition. Its low bits
          // repeat quickly, so the word is picked from the upper half.
          seed = seed * 1103515245 + 12345;
          text += words[(seed >> 16) % G_N_ELEMENTS (words)];
          text += ' ';
        }
      title = words[i % G_N_ELEMENTS (words)];
      XapianDocument *doc = xapian_document_new ();
      // The generator holds its own reference to the document until the next one is set, so the
      // unref at the end of the loop body doesn't free a document that is still in use.
      xapian_term_generator_set_document (gen, doc);
      xapian_term_generator_index_text (gen, text.c_str ());
      // The title goes in under the prefix "S", which the ranking test maps to the field "title".
      // Titles cycle through the 18 words.
      xapian_term_generator_index_text_full (gen, title.c_str (), 1, "S");
      // Gives "XCred", "XCgreen" or "XCblue" in turn, the terms behind a "colour:" filter.
      xapian_document_add_boolean_term (doc, (std::string ("XC") + colours[i % 3]).c_str ());
      char value[16];
      // Zero padding makes text order agree with number order: 42 becomes "000042", which sorts
      // before "000100".
      std::snprintf (value, sizeof value, "%06d", i);
      xapian_document_add_value (doc, 0, value);
      xapian_document_set_data (doc, text.c_str ());
      unsigned id = 0;
      EXPECT_TRUE (xapian_writable_database_add_document (db, doc, &id, &error));
      // The index was just overwritten and so starts empty; ids are handed out from 1 and run one
      // ahead of i.
      EXPECT_EQ (id, unsigned (i + 1));
      g_object_unref (doc);
    }
  EXPECT_TRUE (xapian_writable_database_commit (db, &error));
  g_object_unref (stem);
  g_object_unref (gen);
  return db;
}

// Runs a shell command and returns its standard output. A non-zero exit status fails the test but
// still returns the text; if the command can't be started the result is empty.
std::string
run_capture (const std::string &cmd)
{
  std::string out;
  FILE *p = popen (cmd.c_str (), "r");
  if (!p)
    return out;
  char buf[4096];
  size_t n;
  // Reads until the end of the output, so the text may be longer than the buffer. The byte count
  // is passed to append because the buffer has no closing zero.
  while ((n = fread (buf, 1, sizeof buf, p)) > 0)
    out.append (buf, n);
  EXPECT_EQ (pclose (p), 0) << cmd;
  return out;
}

// Runs the same queries through the binding and through a Python script that uses the engine
// directly, then compares the two outputs as text. The parser settings, the page size and the line
// layout used here must stay in step with that script.
TEST_F (Search, RankedResultsMatchTheEngineItself)
{
  const std::string where = path ("index");
  const int count = 3000;
  XapianWritableDatabase *wdb = build_index (where, count);
  // Releases the writer before the checker, this process and the script open the index for
  // reading.
  g_object_unref (wdb);

  // The engine's checker accepts what was written.
  std::string check = run_capture (std::string (TIVESK_XAPIAN_CHECK) + " '" + where + "' 2>&1");
  // Error output is merged into the captured text, so a complaint of the checker shows up in the
  // failure message.
  EXPECT_NE (check.find ("No errors found"), std::string::npos) << check;

  GError *error = nullptr;
  XapianDatabase *db = xapian_database_new_with_path (where.c_str (), &error);
  ASSERT_NE (db, nullptr);
  EXPECT_EQ (xapian_database_get_doc_count (db), unsigned (count));
  XapianQueryParser *parser = xapian_query_parser_new ();
  XapianStem *stem = xapian_stem_new_for_language ("english", &error);
  // The query side uses the stemmer and strategy that build_index used. With different ones, "run"
  // would not be turned into the term stored for "running".
  xapian_query_parser_set_stemmer (parser, stem);
  xapian_query_parser_set_stemming_strategy (parser, XAPIAN_STEM_STRATEGY_STEM_SOME);
  xapian_query_parser_set_database (parser, db);
  xapian_query_parser_add_prefix (parser, "title", "S");
  xapian_query_parser_add_boolean_prefix (parser, "colour", "XC", TRUE);
  XapianEnquire *enquire = xapian_enquire_new (db, &error);
  ASSERT_NE (enquire, nullptr);

  // Each query exercises another part of the syntax: stemming, boolean operators, a phrase, a text
  // prefix, a boolean filter, required and excluded words, a wildcard and nearness. They are
  // passed to the shell in single quotes below, so none may contain one.
  const std::vector<std::string> queries
      = { "run", "running river", "stone AND bright", "quick OR lazy NOT dogs", "\"brown foxes\"",
          "title:river", "apple colour:red", "+engine -index", "tab*", "light NEAR search" };
  // The wildcard feature isn't part of the default set, and "tab*" needs it.
  const unsigned flags = XAPIAN_QUERY_PARSER_FEATURE_DEFAULT | XAPIAN_QUERY_PARSER_FEATURE_WILDCARD;
  std::ostringstream ours;
  for (const auto &q : queries)
    {
      XapianQuery *query = xapian_query_parser_parse_query_full (
          parser, q.c_str (), XapianQueryParserFeature (flags), "", &error);
      ASSERT_NE (query, nullptr) << q;
      xapian_enquire_set_query (enquire, query, 0);
      // Takes the first 20 matches from rank 0.
      XapianMSet *mset = xapian_enquire_get_mset (enquire, 0, 20, &error);
      ASSERT_NE (mset, nullptr);
      // A line reads: estimated matches, number returned, then the document ids in rank order.
      // Comparing ids in order checks the ranking and not just the set of matches.
      ours << xapian_mset_get_matches_estimated (mset) << ' ' << xapian_mset_get_size (mset);
      XapianMSetIterator *it = xapian_mset_get_begin (mset);
      // A begin iterator stands before the first item, so the loop moves first and reads
      // afterwards.
      while (xapian_mset_iterator_next (it))
        ours << ' ' << xapian_mset_iterator_get_doc_id (it, &error);
      ours << '\n';
      g_object_unref (it);
      g_object_unref (mset);
      g_object_unref (query);
    }
  // Last line of the expected text, "doccount 3000", which the script has to print from its own
  // view of the index.
  ours << "doccount " << count << '\n';

  std::string cmd = std::string ("/usr/bin/python3") + " " + TIVESK_PEER_SCRIPT + " '" + where + "'";
  for (const auto &q : queries)
    cmd += " '" + q + "'";
  // Output must match byte for byte, spaces and line ends included.
  EXPECT_EQ (ours.str (), run_capture (cmd));

  g_object_unref (enquire);
  g_object_unref (stem);
  g_object_unref (parser);
  g_object_unref (db);
}

TEST_F (Search, MatchSetIteration)
{
  const std::string where = path ("small");
  XapianWritableDatabase *wdb
      = xapian_writable_database_new (where.c_str (), XAPIAN_DATABASE_ACTION_CREATE, nullptr);
  ASSERT_NE (wdb, nullptr);
  for (int i = 0; i < 3; i++)
    {
      XapianDocument *doc = xapian_document_new ();
      // Documents 1, 2 and 3 hold "word" with frequencies 1, 2 and 3. The different frequencies
      // give a definite ranking to test against.
      xapian_document_add_term_full (doc, "word", i + 1);
      xapian_document_add_term (doc, "other");
      unsigned id;
      ASSERT_TRUE (xapian_writable_database_add_document (wdb, doc, &id, nullptr));
      g_object_unref (doc);
    }
  ASSERT_TRUE (xapian_writable_database_commit (wdb, nullptr));

  // A writable database is also a plain database, so the searches below run on the same object
  // that wrote the documents.
  XapianDatabase *db = XAPIAN_DATABASE (wdb);
  XapianDocument *stored = xapian_database_get_document (db, 2, nullptr);
  ASSERT_NE (stored, nullptr);
  EXPECT_EQ (xapian_document_get_doc_id (stored), 2u);
  g_object_unref (stored);
  // Id 0 is refused by the argument check and logged, whereas 99 below is a valid request that the
  // engine answers with an error.
  EXPECT_EQ (xapian_database_get_document (db, 0, nullptr), nullptr);
  EXPECT_TRUE (logged ("docid > 0"));
  GError *error = nullptr;
  EXPECT_EQ (xapian_database_get_document (db, 99, &error), nullptr);
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->code, XAPIAN_ERROR_DOC_NOT_FOUND);
  g_clear_error (&error);

  XapianEnquire *enquire = xapian_enquire_new (db, nullptr);
  XapianQuery *query = xapian_query_new_for_term ("word");
  xapian_enquire_set_query (enquire, query, 0);
  // The very same wrapper comes back, not a copy, and the getter passes no reference to the
  // caller.
  EXPECT_EQ (xapian_enquire_get_query (enquire), query);
  XapianMSet *mset = xapian_enquire_get_mset (enquire, 0, 10, nullptr);
  ASSERT_EQ (xapian_mset_get_size (mset), 3u);
  // A term that isn't in the query has weight 0 and causes no error.
  EXPECT_EQ (xapian_mset_get_termweight (mset, "absent"), 0.0);

  // Forwards: three items, then the end.
  XapianMSetIterator *it = xapian_mset_get_begin (mset);
  // Before the first move the rank reads 0, the same as on the first item, so the rank alone
  // doesn't tell whether an item has been reached; the missing document does.
  EXPECT_EQ (xapian_mset_iterator_get_rank (it), 0u);
  EXPECT_EQ (xapian_mset_iterator_get_document (it, nullptr), nullptr);
  std::vector<unsigned> forward;
  while (xapian_mset_iterator_next (it))
    forward.push_back (xapian_mset_iterator_get_doc_id (it, nullptr));
  // The highest frequency ranks first, hence ids 3, 2, 1.
  EXPECT_EQ (forward, (std::vector<unsigned>{ 3, 2, 1 }));
  EXPECT_TRUE (xapian_mset_iterator_is_end (it));
  // Moving on from the end fails again and leaves the iterator there.
  EXPECT_FALSE (xapian_mset_iterator_next (it));
  g_object_unref (it);

  // Backwards from the end iterator, which behaves the same.
  it = xapian_mset_get_end (mset);
  std::vector<unsigned> ranks;
  while (xapian_mset_iterator_prev (it))
    ranks.push_back (xapian_mset_iterator_get_rank (it));
  // Starting after the last item, the steps back visit ranks 2, 1 and 0 before the move fails.
  EXPECT_EQ (ranks, (std::vector<unsigned>{ 2, 1, 0 }));
  // The failed move left the iterator before the first item, a position that counts neither as the
  // beginning nor as the end. One step forward then lands on the first item, where is_begin is
  // true.
  EXPECT_FALSE (xapian_mset_iterator_is_begin (it));
  EXPECT_FALSE (xapian_mset_iterator_is_end (it));
  EXPECT_FALSE (xapian_mset_iterator_prev (it));
  EXPECT_TRUE (xapian_mset_iterator_next (it));
  EXPECT_TRUE (xapian_mset_iterator_is_begin (it));
  // The fetched document is cached until the iterator moves.
  XapianDocument *a = xapian_mset_iterator_get_document (it, nullptr);
  EXPECT_EQ (xapian_mset_iterator_get_document (it, nullptr), a);
  // The iterator owns the cached document. This extra reference keeps it alive across the move,
  // which also means that the next document can't reuse its address and pass for the same one.
  g_object_ref (a);
  EXPECT_TRUE (xapian_mset_iterator_next (it));
  EXPECT_NE (xapian_mset_iterator_get_document (it, nullptr), a);
  // The test's reference is the last one left, so the iterator released the document when it moved
  // on.
  EXPECT_EQ (G_OBJECT (a)->ref_count, 1u);
  g_object_unref (a);
  g_object_unref (it);

  // An empty set.
  XapianQuery *none = xapian_query_new_for_term ("nothing");
  xapian_enquire_set_query (enquire, none, 0);
  XapianMSet *empty = xapian_enquire_get_mset (enquire, 0, 10, nullptr);
  EXPECT_TRUE (xapian_mset_is_empty (empty));
  it = xapian_mset_get_begin (empty);
  // With no items there is nowhere to go in either direction; each direction gets a fresh iterator
  // so that one failed move can't influence the other.
  EXPECT_FALSE (xapian_mset_iterator_next (it));
  g_object_unref (it);
  it = xapian_mset_get_begin (empty);
  EXPECT_FALSE (xapian_mset_iterator_prev (it));
  g_object_unref (it);

  g_object_unref (empty);
  g_object_unref (none);
  g_object_unref (mset);
  g_object_unref (query);
  g_object_unref (enquire);
  g_object_unref (wdb);
}

TEST_F (Search, EnquireNeedsItsInitStep)
{
  // Made with g_object_new, which skips the init step that xapian_enquire_new would run.
  XapianEnquire *enquire = static_cast<XapianEnquire *> (g_object_new (XAPIAN_TYPE_ENQUIRE, NULL));
  // An object in this state must answer with NULL and a message instead of reaching for an engine
  // object that doesn't exist.
  EXPECT_EQ (xapian_enquire_get_mset (enquire, 0, 10, nullptr), nullptr);
  EXPECT_TRUE (logged ("XapianEnquire must be initialized. Use "
                       "g_initable_init() before calling any XapianEnquire "
                       "method."));
  GError *error = nullptr;
  // Running the step by hand fails as well, because no database was set, and this time the reason
  // arrives as a GError.
  EXPECT_FALSE (g_initable_init (G_INITABLE (enquire), nullptr, &error));
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->code, XAPIAN_ERROR_INVALID_ARGUMENT);
  EXPECT_STREQ (error->message, "XapianEnquire:database must not be empty or NULL");
  g_clear_error (&error);
  g_object_unref (enquire);
}

TEST_F (Search, QueriesAndTheParser)
{
  XapianQuery *empty = xapian_query_new ();
  EXPECT_TRUE (xapian_query_is_empty (empty));
  EXPECT_EQ (xapian_query_get_length (empty), 0u);
  XapianQueryParser *parser = xapian_query_parser_new ();
  // Empty text parses to an empty query and isn't an error.
  XapianQuery *parsed = xapian_query_parser_parse_query (parser, "", nullptr);
  EXPECT_TRUE (xapian_query_is_empty (parsed));
  // NULL counts as empty, but the argument check still logs it.
  EXPECT_TRUE (xapian_query_is_empty (nullptr));
  EXPECT_TRUE (logged ("XAPIAN_IS_QUERY (query)"));

  XapianQuery *t1 = xapian_query_new_for_term ("word");
  XapianQuery *t2 = xapian_query_new_from_string ("word");
  EXPECT_EQ (take (xapian_query_get_description (t1)), take (xapian_query_get_description (t2)));
  // A value query needs a comparison operator; AND is refused by the argument check, so the result
  // is NULL.
  EXPECT_EQ (xapian_query_new_for_value (XAPIAN_QUERY_OP_AND, 0, "x"), nullptr);
  EXPECT_TRUE (logged ("op == XAPIAN_QUERY_OP_VALUE_GE"));
  XapianQuery *all = xapian_query_new_match_all ();
  // The query that matches every document has no terms but isn't empty.
  EXPECT_FALSE (xapian_query_is_empty (all));
  XapianQuery *pair = xapian_query_new_for_pair (XAPIAN_QUERY_OP_OR, t1, t2);
  // Both halves are the term "word", yet the length is 2: equal terms are counted separately.
  EXPECT_EQ (xapian_query_get_length (pair), 2u);

  // Text the parser cannot read is an error, not a crash.
  GError *error = nullptr;
  // An operator with nothing on either side is a syntax error once the boolean feature is on.
  EXPECT_EQ (
      xapian_query_parser_parse_query_full (parser, "AND", XAPIAN_QUERY_PARSER_FEATURE_BOOLEAN, "", &error),
      nullptr);
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->domain, XAPIAN_ERROR);
  EXPECT_EQ (error->code, XAPIAN_ERROR_QUERY_PARSER);
  g_clear_error (&error);

  // Setting the same stemmer twice notifies once.
  int notified = 0;
  // The unary plus turns the lambda into a plain function pointer, which G_CALLBACK can cast. The
  // counter is a local variable, so the parser has to be released before the test returns.
  g_signal_connect (parser, "notify::stemmer",
      G_CALLBACK (+[] (GObject *, GParamSpec *, gpointer n) { ++*static_cast<int *> (n); }), &notified);
  XapianStem *stem = xapian_stem_new_for_language ("english", nullptr);
  xapian_query_parser_set_stemmer (parser, stem);
  xapian_query_parser_set_stemmer (parser, stem);
  EXPECT_EQ (notified, 1);
  // A property write goes through the setter's argument check, so NULL is refused and the stemmer
  // set before is still there.
  g_object_set (parser, "stemmer", NULL, NULL);
  EXPECT_TRUE (logged ("XAPIAN_IS_STEM (stemmer)"));
  XapianStem *kept = nullptr;
  g_object_get (parser, "stemmer", &kept, NULL);
  EXPECT_EQ (kept, stem);
  // g_object_get returns object properties with a new reference, which the caller releases.
  g_object_unref (kept);

  // A field may not have both kinds of prefix.
  criticals.clear ();
  xapian_query_parser_add_prefix (parser, "f", "F");
  xapian_query_parser_add_boolean_prefix (parser, "f", "XF", TRUE);
  EXPECT_TRUE (logged ("add_boolean_prefix: "));

  for (XapianQuery *q : { empty, parsed, t1, t2, all, pair })
    g_object_unref (q);
  g_object_unref (stem);
  g_object_unref (parser);
}

// A parser with a stemmer stems as its "stemming-strategy" says, from the
// first parse on, and any strategy can be set back.
TEST_F (Search, ParserStemsAsItsStrategySays)
{
  GError *error = nullptr;
  XapianStem *english = xapian_stem_new_for_language ("english", &error);
  ASSERT_NE (english, nullptr);
  // Strategies to set in order, and the parsed form of "running" expected afterwards. An empty
  // list tests the initial state, and the last row tests that stemming can be turned off again.
  const struct {
    std::vector<XapianStemStrategy> set;
    const char *parsed;
  } cases[] = {
    { {}, "Query(running@1)" },
    { { XAPIAN_STEM_STRATEGY_STEM_NONE }, "Query(running@1)" },
    { { XAPIAN_STEM_STRATEGY_STEM_SOME }, "Query(Zrun@1)" },
    { { XAPIAN_STEM_STRATEGY_STEM_ALL }, "Query(run@1)" },
    { { XAPIAN_STEM_STRATEGY_STEM_ALL_Z }, "Query(Zrun@1)" },
    { { XAPIAN_STEM_STRATEGY_STEM_SOME, XAPIAN_STEM_STRATEGY_STEM_NONE }, "Query(running@1)" },
  };
  for (const auto &c : cases)
    {
      // A new parser for each row, so no strategy carries over from the row before.
      XapianQueryParser *parser = xapian_query_parser_new ();
      xapian_query_parser_set_stemmer (parser, english);
      for (XapianStemStrategy s : c.set)
        xapian_query_parser_set_stemming_strategy (parser, s);
      // Starts at -1, which is no strategy, so a read that fails to store a value is noticed.
      int strategy = -1;
      g_object_get (parser, "stemming-strategy", &strategy, NULL);
      // The property must report the last strategy set, or "none" if there was none; the parsed
      // query then shows that the engine follows it.
      EXPECT_EQ (strategy, c.set.empty () ? XAPIAN_STEM_STRATEGY_STEM_NONE : c.set.back ());
      XapianQuery *q = xapian_query_parser_parse_query (parser, "running", &error);
      ASSERT_NE (q, nullptr);
      // SOME and ALL_Z give the stem with a "Z" before it, ALL gives the bare stem and NONE keeps
      // the word.
      EXPECT_EQ (take (xapian_query_get_description (q)), c.parsed)
          << c.set.size () << " strategies set, last " << (c.set.empty () ? -1 : int (c.set.back ()));
      g_object_unref (q);
      g_object_unref (parser);
    }
  g_object_unref (english);
}

// Spelling data: the term generator records the words it indexes while its
// spelling flag is on, the writable database adds and removes words, and a
// parser with the spelling-correction feature offers the corrections.
TEST_F (Search, SpellingDataAndCorrections)
{
  GError *error = nullptr;
  XapianWritableDatabase *db
      = xapian_writable_database_new (path ("db").c_str (), XAPIAN_DATABASE_ACTION_CREATE, &error);
  ASSERT_NE (db, nullptr);
  XapianTermGenerator *gen = xapian_term_generator_new ();
  // Spelling entries are written to this database and not to the document, so the generator needs
  // it besides the document.
  xapian_term_generator_set_database (gen, db);
  const struct {
    XapianTermGeneratorFeature flags;
    const char *text;
  } indexed[] = {
    { XAPIAN_TERM_GENERATOR_FEATURE_SPELLING, "elephant giraffe" },
    { XAPIAN_TERM_GENERATOR_FEATURE_NONE, "crocodile" },
  };
  for (const auto &i : indexed)
    {
      XapianDocument *doc = xapian_document_new ();
      xapian_term_generator_set_document (gen, doc);
      // Set anew for each text: NONE replaces the SPELLING flag of the first round, so "crocodile"
      // is indexed without becoming a spelling entry.
      xapian_term_generator_set_flags (gen, i.flags);
      xapian_term_generator_index_text (gen, i.text);
      ASSERT_TRUE (xapian_writable_database_add_document (db, doc, nullptr, &error));
      g_object_unref (doc);
    }
  xapian_writable_database_add_spelling (db, "hippopotamus");
  xapian_writable_database_add_spelling_full (db, "rhinoceros", 3);
  // Removing the same count of 3 that was added takes the word out of the spelling data again.
  xapian_writable_database_remove_spelling_full (db, "rhinoceros", 3);
  ASSERT_TRUE (xapian_writable_database_commit (db, &error));

  XapianQueryParser *parser = xapian_query_parser_new ();
  xapian_query_parser_set_database (parser, XAPIAN_DATABASE (db));
  // An empty correction means either that the word is already right, as "giraffe" is, or that no
  // similar word is known: "crocodle" and "rhinocerus" find nothing, since their near matches were
  // not recorded or were removed.
  const struct {
    const char *typed, *corrected;
  } cases[] = {
    { "elefant", "elephant" },
    { "giraffe", "" },
    { "girafe", "giraffe" },
    { "crocodle", "" },
    { "hipopotamus", "hippopotamus" },
    { "rhinocerus", "" },
  };
  for (const auto &c : cases)
    {
      XapianQuery *q = xapian_query_parser_parse_query_full (parser, c.typed,
          XapianQueryParserFeature (
              XAPIAN_QUERY_PARSER_FEATURE_DEFAULT | XAPIAN_QUERY_PARSER_FEATURE_SPELLING_CORRECTION),
          "", &error);
      ASSERT_NE (q, nullptr) << c.typed;
      // Asked for after each parse, because the corrected text belongs to the latest query.
      EXPECT_EQ (take (xapian_query_parser_get_corrected_query_string (parser)), c.corrected) << c.typed;
      g_object_unref (q);
    }
  EXPECT_TRUE (criticals.empty ()) << criticals.front ();
  g_object_unref (parser);
  g_object_unref (gen);
  g_object_unref (db);
}

TEST_F (Search, StemmersAndStoppers)
{
  GError *error = nullptr;
  EXPECT_EQ (xapian_stem_new_for_language ("klingon", &error), nullptr);
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->code, XAPIAN_ERROR_INVALID_ARGUMENT);
  // The message names the rejected language.
  EXPECT_NE (std::string (error->message).find ("klingon"), std::string::npos);
  g_clear_error (&error);
  EXPECT_EQ (xapian_stem_new_for_language (nullptr, &error), nullptr);
  EXPECT_TRUE (logged ("language != NULL"));

  // The list of languages is the engine's, as its Python binding sees it.
  char **langs = xapian_stem_get_available_languages ();
  // Joined with spaces again, which undoes the split in the binding and gives the engine's own
  // form of the list.
  char *joined = g_strjoinv (" ", langs);
  std::string peer
      = run_capture (std::string ("/usr/bin/python3")
                     + " -c 'import xapian; print(xapian.Stem.get_available_languages().decode())'");
  // Python's print ends the line, hence the added line break.
  EXPECT_EQ (std::string (joined) + "\n", peer);
  g_free (joined);
  g_strfreev (langs);

  XapianSimpleStopper *simple = xapian_simple_stopper_new ();
  EXPECT_FALSE (xapian_stopper_is_stop_term (XAPIAN_STOPPER (simple), "the"));
  xapian_simple_stopper_add (simple, "the");
  EXPECT_TRUE (xapian_stopper_is_stop_term (XAPIAN_STOPPER (simple), "the"));
  // Words are compared exactly, with no folding of case.
  EXPECT_FALSE (xapian_stopper_is_stop_term (XAPIAN_STOPPER (simple), "The"));
  g_object_unref (simple);

  // The term generator adds terms to the document it was given.
  XapianTermGenerator *gen = xapian_term_generator_new ();
  XapianDocument *doc = xapian_document_new ();
  int notified = 0;
  g_signal_connect (gen, "notify::document",
      G_CALLBACK (+[] (GObject *, GParamSpec *, gpointer n) { ++*static_cast<int *> (n); }), &notified);
  xapian_term_generator_set_document (gen, doc);
  xapian_term_generator_set_document (gen, doc);
  // The second call passes the same document, so nothing changes and no notification is sent.
  EXPECT_EQ (notified, 1);
  xapian_term_generator_index_text (gen, "three small words");
  // No stemmer was set and the strategy starts as "none", so the three words give exactly three
  // terms.
  EXPECT_EQ (xapian_document_get_termlist_count (doc), 3u);
  g_object_unref (doc);
  g_object_unref (gen);
}

// A stopper written by a caller: stops words that start with 'x'.
struct XStopper {
  // The parent structure must be the first member: GObject casts between the two types by address.
  XapianStopper parent;
};
struct XStopperClass {
  XapianStopperClass parent;
};
G_DEFINE_TYPE (XStopper, x_stopper, XAPIAN_TYPE_STOPPER)
static gboolean
x_stop (XapianStopper *, const char *term)
{
  // An empty term is handled too: its first character is the closing zero, so it isn't stopped.
  return term[0] == 'x';
}
static void
x_stopper_class_init (XStopperClass *klass)
{
  // Just this slot is replaced; get_description keeps the default inherited from XapianStopper,
  // which the test below relies on.
  klass->parent.is_stop_term = x_stop;
}
static void
x_stopper_init (XStopper *)
{
}

TEST_F (Search, CallersOwnStopperReachesTheEngine)
{
  // No engine stopper is installed by this class, so the base class adds its adapter during
  // construction, and the questions below go out to the engine type and back into x_stop.
  auto *stopper = static_cast<XapianStopper *> (g_object_new (x_stopper_get_type (), NULL));
  EXPECT_TRUE (xapian_stopper_is_stop_term (stopper, "xylophone"));
  EXPECT_FALSE (xapian_stopper_is_stop_term (stopper, "piano"));
  EXPECT_EQ (
      take (xapian_stopper_get_description (stopper)), "<Unimplemented XapianStopper::get_description()>");

  XapianQueryParser *parser = xapian_query_parser_new ();
  xapian_query_parser_set_stopper (parser, stopper);
  XapianQuery *q = xapian_query_parser_parse_query (parser, "piano xylophone", nullptr);
  const std::string desc = take (xapian_query_get_description (q));
  // The parser asks the stopper about the words: "piano" stays in the query and "xylophone" is
  // dropped.
  EXPECT_NE (desc.find ("piano"), std::string::npos);
  EXPECT_EQ (desc.find ("xylophone"), std::string::npos) << desc;
  g_object_unref (q);
  g_object_unref (parser);
  g_object_unref (stopper);
}

TEST_F (Search, PostingSources)
{
  XapianValuePostingSource *vs = xapian_value_posting_source_new (3, nullptr);
  ASSERT_NE (vs, nullptr);
  EXPECT_EQ (xapian_value_posting_source_get_slot (vs), 3u);
  guint slot = 0;
  g_object_get (vs, "slot", &slot, NULL);
  // The property and the getter must report the same slot.
  EXPECT_EQ (slot, 3u);
  XapianValueWeightPostingSource *ws = xapian_value_weight_posting_source_new (7, nullptr);
  // The weight source is a kind of value source, so the getter for the slot works on it through a
  // cast.
  EXPECT_TRUE (XAPIAN_IS_VALUE_POSTING_SOURCE (ws));
  EXPECT_EQ (xapian_value_posting_source_get_slot (XAPIAN_VALUE_POSTING_SOURCE (ws)), 7u);
  EXPECT_EQ (xapian_value_posting_source_get_slot (nullptr), 0u);
  EXPECT_TRUE (logged ("XAPIAN_IS_VALUE_POSTING_SOURCE (self)"));

  // A query made from a value source runs after the source is gone.
  const std::string where = path ("values");
  XapianWritableDatabase *wdb
      = xapian_writable_database_new (where.c_str (), XAPIAN_DATABASE_ACTION_CREATE, nullptr);
  for (int i = 0; i < 4; i++)
    {
      XapianDocument *doc = xapian_document_new ();
      xapian_document_add_term (doc, "t");
      // Documents with i = 1 and i = 3 get a value in slot 3, the slot that the source reads.
      if (i % 2)
        xapian_document_add_value (doc, 3, "v");
      xapian_writable_database_add_document (wdb, doc, nullptr, nullptr);
      g_object_unref (doc);
    }
  xapian_writable_database_commit (wdb, nullptr);
  XapianQuery *q = xapian_query_new_from_posting_source (XAPIAN_POSTING_SOURCE (vs));
  // Released before the search on purpose: the query has to keep what it needs from the source.
  g_object_unref (vs);
  XapianEnquire *enquire = xapian_enquire_new (XAPIAN_DATABASE (wdb), nullptr);
  xapian_enquire_set_query (enquire, q, 0);
  XapianMSet *mset = xapian_enquire_get_mset (enquire, 0, 10, nullptr);
  // Two of the four documents have a value in the slot, so two match.
  EXPECT_EQ (xapian_mset_get_size (mset), 2u);

  // The placeholder of a source made without its init step matches nothing
  // and lets the match end.
  auto *bare = static_cast<XapianPostingSource *> (g_object_new (XAPIAN_TYPE_VALUE_POSTING_SOURCE, NULL));
  XapianQuery *bq = xapian_query_new_from_posting_source (bare);
  // Reuses the enquire object; the new query replaces the one before.
  xapian_enquire_set_query (enquire, bq, 0);
  XapianMSet *none = xapian_enquire_get_mset (enquire, 0, 10, nullptr);
  ASSERT_NE (none, nullptr);
  // An empty match set is expected, not NULL: the search itself succeeds.
  EXPECT_EQ (xapian_mset_get_size (none), 0u);

  g_object_unref (none);
  g_object_unref (enquire);
  g_object_unref (bq);
  g_object_unref (bare);
  g_object_unref (mset);
  g_object_unref (q);
  g_object_unref (ws);
  g_object_unref (wdb);
}

TEST_F (Search, DatabasesCombineAndTransact)
{
  XapianWritableDatabase *a
      = xapian_writable_database_new (path ("a").c_str (), XAPIAN_DATABASE_ACTION_CREATE, nullptr);
  XapianWritableDatabase *b
      = xapian_writable_database_new (path ("b").c_str (), XAPIAN_DATABASE_ACTION_CREATE, nullptr);
  for (XapianWritableDatabase *w : { a, b })
    {
      XapianDocument *doc = xapian_document_new ();
      xapian_document_add_term (doc, "shared");
      // One document goes into each index through a complete transaction, so each holds exactly
      // one afterwards.
      EXPECT_TRUE (xapian_writable_database_begin_transaction (w, TRUE, nullptr));
      xapian_writable_database_add_document (w, doc, nullptr, nullptr);
      EXPECT_TRUE (xapian_writable_database_commit_transaction (w, nullptr));
      g_object_unref (doc);
    }
  // A cancelled transaction leaves nothing behind.
  XapianDocument *doc = xapian_document_new ();
  xapian_writable_database_begin_transaction (a, TRUE, nullptr);
  xapian_writable_database_add_document (a, doc, nullptr, nullptr);
  EXPECT_TRUE (xapian_writable_database_cancel_transaction (a, nullptr));
  // The count is back at the 1 document from the first transaction.
  EXPECT_EQ (xapian_database_get_doc_count (XAPIAN_DATABASE (a)), 1u);
  // Committing a transaction that was never begun is the engine's error.
  GError *error = nullptr;
  // The transaction above was already ended by the cancel, so there is none left to commit.
  EXPECT_FALSE (xapian_writable_database_commit_transaction (a, &error));
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->code, XAPIAN_ERROR_INVALID_OPERATION);
  g_clear_error (&error);
  g_object_unref (doc);

  // Starts with no index at all; the other databases are added to it.
  XapianDatabase *both = xapian_database_new (nullptr);
  xapian_database_add_database (both, XAPIAN_DATABASE (a));
  xapian_database_add_database (both, XAPIAN_DATABASE (a));
  xapian_database_add_database (both, XAPIAN_DATABASE (b));
  // The index added twice is counted once: 1 from a and 1 from b give 2, not 3.
  EXPECT_EQ (xapian_database_get_doc_count (both), 2u);
  g_object_unref (both);
  g_object_unref (a);
  g_object_unref (b);
}

} // namespace
