// Barcode look-ups against peers on loopback: the barcode service's login
// and form searches (plain and gzip-compressed XML answers) over HTTP, and
// the product service's signed queries over HTTPS with a certificate from
// a test authority, whose signatures a separate reference checks.
#include "lowarth-private.h"

#include <gtest/gtest.h>

#include "test-http.h"
#include "test-tls.h"

#include <memory>

namespace {

using test_support::Certificates;
using test_support::HttpPeer;
using test_support::LogCapture;
using test_support::run_until;

// The instance is built on the first call and shared by the tests that follow, so the server
// certificate and the authority that ProductService loads come from one and the same set.
const Certificates &
certificates ()
{
  static Certificates c;
  return c;
}

// Runs the reference script and returns what it printed, less one final newline, so that the
// result compares directly with a signed URL or "ok". The arguments are taken by value because the
// spawn call wants writable strings.
std::string
python (std::vector<std::string> args)
{
  // Both inserts go to the front, so the interpreter, inserted last, ends up first: { "sign", url
  // } becomes { PYTHON3, SIGN_CHECK, "sign", url }.
  args.insert (args.begin (), SIGN_CHECK);
  args.insert (args.begin (), PYTHON3);
  // These pointers reach into the strings of args, so they are gathered after the inserts, which
  // may move the strings; args must not change from here on.
  std::vector<char *> argv;
  for (auto &a : args)
    argv.push_back (a.data ());
  argv.push_back (nullptr);
  gchar *out = nullptr;
  gint status = 0;
  // G_SPAWN_DEFAULT does not search PATH, so PYTHON3 has to be a path to the interpreter. The
  // script's standard error is not captured and shows up in the test's own output.
  EXPECT_TRUE (g_spawn_sync (
      nullptr, argv.data (), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, &out, nullptr, &status, nullptr));
  EXPECT_TRUE (g_spawn_check_wait_status (status, nullptr));
  // out is still null when the program could not be started, and a std::string must not be made
  // from null. The failed expectations above do not end the function.
  std::string r = out ? out : "";
  g_free (out);
  if (!r.empty () && r.back () == '\n')
    r.pop_back ();
  return r;
}

// Compresses by reading the text through a converter stream into memory. Empty text still gives a
// complete gzip stream, header and trailer around nothing, which the "empty_gzip" case depends on.
std::string
gzip (const std::string &text)
{
  GConverter *compressor = G_CONVERTER (g_zlib_compressor_new (G_ZLIB_COMPRESSOR_FORMAT_GZIP, -1));
  // The stream borrows the bytes of text without copying them; that holds because the splice below
  // finishes before this function returns.
  GInputStream *raw = g_memory_input_stream_new_from_data (text.data (), gssize (text.size ()), nullptr);
  GInputStream *in = g_converter_input_stream_new (raw, compressor);
  GOutputStream *out = g_memory_output_stream_new_resizable ();
  g_output_stream_splice (out, in, G_OUTPUT_STREAM_SPLICE_CLOSE_TARGET, nullptr, nullptr);
  // The length is passed explicitly since compressed data can contain zero bytes. The data size
  // counts the bytes written, while the stream's plain size would be that of its allocated buffer.
  std::string result (static_cast<char *> (g_memory_output_stream_get_data (G_MEMORY_OUTPUT_STREAM (out))),
      g_memory_output_stream_get_data_size (G_MEMORY_OUTPUT_STREAM (out)));
  g_object_unref (out);
  g_object_unref (in);
  g_object_unref (raw);
  g_object_unref (compressor);
  return result;
}

// Owns whatever a look-up hands back and frees it at the end of the test, even when an ASSERT
// returns early. Pass it by reference: a copy would free the same pointers again.
struct Lookup {
  gboolean ok = FALSE;
  char *title = nullptr;
  char *image = nullptr;
  GError *error = nullptr;
  // Filled by lookup_async alone; it stays null after lookup_sync.
  char *barcode = nullptr;
  ~Lookup ()
  {
    g_free (title);
    g_free (image);
    g_free (barcode);
    g_clear_error (&error);
  }
};

// Has the same signature as lookup_async, so that a test can run unchanged on either form through
// LookupFn.
void
lookup_sync (LowarthEan *ean, const char *barcode, Lookup &r)
{
  r.ok = lowarth_ean_lookup_sync (ean, barcode, &r.title, &r.image, &r.error);
}

// Starts the look-up and waits until its callback has filled r, which makes the asynchronous form
// look like the synchronous one to a test. The callback writes through pointers into this stack
// frame, so it has to run before the function returns.
void
lookup_async (LowarthEan *ean, const char *barcode, Lookup &r)
{
  bool done = false;
  // A lambda can serve as a C callback only if it captures nothing, so what it needs travels
  // through the user data pointer.
  struct Ctx {
    Lookup *r;
    bool *done;
  } ctx = { &r, &done };
  lowarth_ean_lookup (
      ean, barcode, nullptr,
      [] (GObject *source, GAsyncResult *res, gpointer data) {
        auto *c = static_cast<Ctx *> (data);
        c->r->barcode = lowarth_ean_lookup_get_barcode (LOWARTH_EAN (source), res);
        c->r->title = lowarth_ean_lookup_finish (LOWARTH_EAN (source), res, &c->r->image, &c->r->error);
        // Success is judged by the error and not by the title, because the product service can
        // succeed with a null title.
        c->r->ok = c->r->error == nullptr;
        *c->done = true;
      },
      &ctx);
  // A failed ASSERT leaves this helper but not the calling test, which then goes on to its own
  // checks.
  ASSERT_TRUE (run_until ([&] { return done; }));
  // The barcode must come back as the caller gave it, so "1&locale=xx" is expected here unescaped
  // although the form sends it escaped.
  EXPECT_STREQ (r.barcode, barcode);
}

using LookupFn = void (*) (LowarthEan *, const char *, Lookup &);

/* ---- Services ---- */

TEST (EanServices, ExactlyTheFifteenNamesAreValid)
{
  // Six "rl-" and nine "amz-" names; each must be accepted and read back unchanged.
  for (const char *name : { "rl-en_US", "rl-en_GB", "rl-fr_FR", "rl-de_DE", "rl-es_ES", "rl-it_IT", "amz-ca",
           "amz-cn", "amz-co.uk", "amz-com", "amz-de", "amz-es", "amz-fr", "amz-it", "amz-jp" })
    {
      LowarthEan *ean = lowarth_ean_new (name);
      ASSERT_NE (ean, nullptr) << name;
      gchar *service = nullptr;
      g_object_get (ean, "service", &service, nullptr);
      EXPECT_STREQ (service, name);
      g_free (service);
      g_object_unref (ean);
    }
  LogCapture log (nullptr);
  // The names fail in different ways: a country that is not in the list, wrong case in the locale
  // or in the whole name, a bare prefix, and the empty string, which unlike null does not mean the
  // default.
  for (const char *name : { "amz-us", "rl-en_us", "AMZ-COM", "rl-", "" })
    EXPECT_EQ (lowarth_ean_new (name), nullptr) << name;
  // The expected text is the source text of the failed precondition, so rewording that condition
  // in the library breaks this line.
  EXPECT_TRUE (log.has ("!service || service_is_valid (service)"));
}

TEST (EanServices, DefaultServiceAndInvalidChangesAreKept)
{
  LowarthEan *ean = lowarth_ean_new (nullptr);
  gchar *service = nullptr;
  g_object_get (ean, "service", &service, nullptr);
  EXPECT_STREQ (service, "rl-en_US");
  g_free (service);
  LogCapture log (nullptr);
  // Where the constructor refuses a bad name by returning null, setting it on an existing object
  // warns and leaves the former service in place.
  g_object_set (ean, "service", "amz-us", nullptr);
  EXPECT_TRUE (log.has ("Invalid service 'amz-us'"));
  g_object_get (ean, "service", &service, nullptr);
  EXPECT_STREQ (service, "rl-en_US");
  g_free (service);
  g_object_unref (ean);
}

TEST (EanServices, LookupChecksItsArguments)
{
  LogCapture log (nullptr);
  char *image = nullptr;
  EXPECT_FALSE (lowarth_ean_lookup_sync (nullptr, "1", nullptr, &image, nullptr));
  EXPECT_TRUE (log.has ("LOWARTH_IS_EAN (ean)"));
  LowarthEan *ean = lowarth_ean_new (nullptr);
  // The image pointer is given and the error pointer is null, so the missing title pointer is the
  // one argument that can be refused.
  EXPECT_FALSE (lowarth_ean_lookup_sync (ean, "1", nullptr, &image, nullptr));
  EXPECT_TRUE (log.has ("title != NULL"));
  EXPECT_EQ (lowarth_ean_lookup_get_barcode (ean, nullptr), nullptr);
  EXPECT_TRUE (log.has ("res != NULL"));
  g_object_unref (ean);
}

/* ---- Answers ---- */

TEST (EanAnswers, BarcodeServiceAnswer)
{
  // The table shows the parser's leniency and its limits: the root's name matches in any case and
  // an unclosed element is tolerated, but a title is required. In the fourth case an image is
  // present without a title, and the image must not be handed out either.
  struct Case {
    const char *xml;
    gboolean ok;
    const char *title;
    const char *image;
  } cases[] = {
    { "<response title=\"Film\" imageUrl=\"http://i/x.jpg\"/>", TRUE, "Film", "http://i/x.jpg" },
    { "<RESPONSE title=\"Film\"><x/></RESPONSE>", TRUE, "Film", nullptr },
    { "<response title=\"Broken &amp; fine\"><unclosed></response>", TRUE, "Broken & fine", nullptr },
    { "<response imageUrl=\"i\"/>", FALSE, nullptr, nullptr },
    { "<answer title=\"Film\"/>", FALSE, nullptr, nullptr },
    { "not xml at all", FALSE, nullptr, nullptr },
  };
  for (const auto &c : cases)
    {
      // Both start as null, and EXPECT_STREQ takes two nulls as equal, so a row with nullptr
      // checks that the parser left the pointer unset.
      char *title = nullptr, *image = nullptr;
      EXPECT_EQ (_rl_parse_lookup_response (c.xml, &title, &image), c.ok) << c.xml;
      EXPECT_STREQ (title, c.title) << c.xml;
      EXPECT_STREQ (image, c.image) << c.xml;
      g_free (title);
      g_free (image);
    }
}

const char *const ns = "http://webservices.amazon.com/AWSECommerceService/2011-08-01";

// Wraps the items in the envelope and namespace the parser looks for. With an empty string it
// gives a valid answer that lists no item.
std::string
product_answer (const std::string &items)
{
  return std::string ("<?xml version=\"1.0\"?><ItemLookupResponse xmlns=\"") + ns + "\"><Items>" + items
         + "</Items></ItemLookupResponse>";
}

TEST (EanAnswers, ProductServiceAnswer)
{
  // Here the result depends on the root element: an ItemLookupResponse succeeds even when no title
  // is found. The first item wins over later ones, and an image without a title is dropped, as the
  // second row shows.
  struct Case {
    std::string xml;
    gboolean ok;
    const char *title;
    const char *image;
  } cases[] = {
    { product_answer (
          "<Item><ItemAttributes><Title>A Film</Title></ItemAttributes><LargeImage><URL>http://l/1.jpg"
          "</URL></LargeImage></Item><Item><ItemAttributes><Title>Second</Title></ItemAttributes></Item>"),
        TRUE, "A Film", "http://l/1.jpg" },
    { product_answer ("<Item><LargeImage><URL>http://l/1.jpg</URL></LargeImage></Item>"), TRUE, nullptr,
        nullptr },
    { product_answer ("<Item><ItemAttributes><Title>T</Title></ItemAttributes></Item>"), TRUE, "T", nullptr },
    // Elements outside the service's namespace are not the service's.
    { "<ItemLookupResponse><Items><Item><Title>No</Title></Item></Items></ItemLookupResponse>", TRUE, nullptr,
        nullptr },
    { "<ItemSearchResponse/>", FALSE, nullptr, nullptr },
  };
  for (const auto &c : cases)
    {
      char *title = nullptr, *image = nullptr;
      EXPECT_EQ (_amz_parse_lookup_response (c.xml.c_str (), &title, &image), c.ok) << c.xml;
      EXPECT_STREQ (title, c.title) << c.xml;
      EXPECT_STREQ (image, c.image) << c.xml;
      g_free (title);
      g_free (image);
    }
}

/* ---- Signing ---- */

TEST (EanSigning, SignedUrlMatchesTheReference)
{
  const char *url
      = "https://webservices.amazon.com/onca/xml?AWSAccessKeyId=AKID&AssociateTag=tag-20&IdType=EAN"
        "&ItemId=5050582721478&Operation=ItemLookup&ResponseGroup=ItemAttributes,Images"
        "&SearchIndex=DVD&Service=AWSECommerceService";
  for (const char *key : { "1234567890", "secret/key+with=odd", "k" })
    {
      // The time is passed in rather than read from the clock, so the library and the reference
      // sign exactly the same text.
      char *signed_url = _sign_query (url, "2012-03-04T05:06:07Z", key, nullptr);
      EXPECT_EQ (signed_url, python ({ "sign", url, "2012-03-04T05:06:07Z", key })) << key;
      std::string s = signed_url;
      EXPECT_NE (s.find ("ResponseGroup=ItemAttributes%2CImages"), std::string::npos);
      EXPECT_NE (s.find ("Timestamp=2012-03-04T05%3A06%3A07Z"), std::string::npos);
      // A plus sign in a query can be read as a space, so none may be left unescaped, the
      // signature's own characters included.
      EXPECT_EQ (s.find ('+'), std::string::npos);
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test.
      EXPECT_EQ (s.rfind ("https://webservices.amazon.com/onca/xml?AWSAccessKeyId=AKID&", 0), 0u);
      g_free (signed_url);
    }
}

TEST (EanSigning, PairsAreInByteOrderAndPrefixesKeepTheirPlace)
{
  // "Id=1" begins "Id=10": the two compare equal and keep the reversed
  // order of the query; "Signature=" goes in front of equal pairs.
  const char *url = "https://h.example/onca/xml?b=2&Id=1&Id=10&a=1";
  char *signed_url = _sign_query (url, "t", "key", nullptr);
  EXPECT_EQ (signed_url, python ({ "sign", url, "t", "key" }));
  std::string s = signed_url;
  std::string query = s.substr (s.find ('?') + 1);
  // Byte order puts capitals before small letters: I, S and T come first, then a and b. So the
  // signature lands between the Id pairs and Timestamp, and "b=2", first in the URL, ends up last.
  EXPECT_EQ (query.rfind ("Id=10&Id=1&Signature=", 0), 0u) << query;
  EXPECT_NE (query.find ("&Timestamp=t&a=1&b=2"), std::string::npos) << query;
  g_free (signed_url);
}

TEST (EanSigning, StepsMatchingTheComputationPass)
{
  // The same query is followed through signing: the time is appended, its colon becomes %3A, the
  // pairs are sorted with the capital T before a and b, and the method, host, path and sorted
  // query are joined by newlines.
  const char *url = "https://h.example/onca/xml?b=2&a=1";
  std::string with_time = std::string (url) + "&Timestamp=12:00";
  std::string escaped = "https://h.example/onca/xml?b=2&a=1&Timestamp=12%3A00";
  std::string sorted = "Timestamp=12%3A00&a=1&b=2";
  std::string to_sign = "GET\nh.example\n/onca/xml\n" + sorted;
  char *final = _sign_query (url, "12:00", "key", nullptr);
  // The position in the array says which step a text belongs to. Slots 0, 1, 4, 6 and 9 hold real
  // expectations; the last is the signed URL from the first run, which was made without steps.
  const char *steps[10] = { with_time.c_str (), escaped.c_str (), "not compared", "not compared",
    sorted.c_str (), "not compared", to_sign.c_str (), nullptr, nullptr, final };
  char *again = _sign_query (url, "12:00", "key", steps);
  EXPECT_STREQ (again, final);
  g_free (again);
  g_free (final);
}

/* ---- Look-ups at the barcode service ---- */

class BarcodeService : public ::testing::TestWithParam<LookupFn> {
protected:
  void
  SetUp () override
  {
    peer = std::make_unique<HttpPeer> ();
    // The second and third arguments lead the login to the peer. The remaining addresses name port
    // 1 on this machine, so that a query sent to the wrong service does not reach a real one.
    lowarth_set_peers ("localhost:1", "localhost", peer->port, "localhost:1", nullptr);
    ean = lowarth_ean_new ("rl-fr_FR");
  }
  // Runs before the fixture's members are destroyed, so the service object is released while the
  // peer still exists.
  void
  TearDown () override
  {
    g_object_unref (ean);
  }
  // Queues a login answer naming the peer itself as the search server, so login and searches are
  // recorded in one list. The capital letters, the stray "junk" and the closing bar are there to
  // be tolerated; the failure cases use a plain "ssvr=" instead.
  void
  login_answer ()
  {
    peer->answer (200, "Status=ok,SSVR=" + peer->host () + ",junk,x=y|");
  }
  std::unique_ptr<HttpPeer> peer;
  LowarthEan *ean;
};

TEST_P (BarcodeService, LoginOnceThenSearch)
{
  login_answer ();
  peer->answer (200, "<response title=\"Film\" imageUrl=\"http://i/x.jpg\"/>");
  Lookup first, second;
  GetParam () (ean, "5050582721478", first);
  EXPECT_TRUE (first.ok);
  EXPECT_STREQ (first.title, "Film");
  EXPECT_STREQ (first.image, "http://i/x.jpg");
  GetParam () (ean, "5050582721478", second);
  EXPECT_STREQ (second.title, "Film");

  // Two look-ups make three requests: one login and two searches, since the object remembers the
  // server it was given. Two answers were queued, so the test counts on the peer repeating the
  // last one.
  ASSERT_EQ (peer->requests.size (), 3u);
  const auto &login = peer->requests[0];
  EXPECT_EQ (login.method, "GET");
  EXPECT_EQ (login.path, "/getinfo.ashx");
  std::string udid = lowarth_settings ().device_id;
  EXPECT_EQ (login.query, "v=2.7.0&app=rl&responseId=20100708&udid=" + udid);
  for (int i : { 1, 2 })
    {
      const auto &search = peer->requests[i];
      EXPECT_EQ (search.method, "POST");
      EXPECT_EQ (search.path, "/searchresults.ashx");
      EXPECT_EQ (search.headers.at ("Content-Type"), "application/x-www-form-urlencoded");
      // The body is compared whole, so the order of the fields and the unescaped commas count. The
      // locale is the service name without "rl-", while the currency is GBP even for fr_FR.
      EXPECT_EQ (
          search.body, "barcode=5050582721478&btype=EAN13&cachedimages=ebay_small,googlelogo_24,thefindlogo"
                       "&currency=GBP&locale=fr_FR&udid="
                           + udid + "&v=2.7.0");
    }
  EXPECT_EQ (udid.size (), 40u);
  EXPECT_EQ (udid.find_first_not_of ("0123456789abcdef"), std::string::npos);
}

TEST_P (BarcodeService, CompressedAndPlainAnswersGiveTheSameResult)
{
  std::string xml = "<response title=\"Zipped\" imageUrl=\"http://i/z.jpg\"/>";
  login_answer ();
  peer->answer (200, gzip (xml));
  peer->answer (200, xml);
  Lookup zipped, plain;
  GetParam () (ean, "1", zipped);
  GetParam () (ean, "1", plain);
  // Checking against the literal first matters: if both look-ups had failed, two null titles would
  // compare as equal.
  EXPECT_STREQ (zipped.title, "Zipped");
  EXPECT_STREQ (zipped.title, plain.title);
  EXPECT_STREQ (zipped.image, plain.image);
}

TEST_P (BarcodeService, BarcodeIsEscapedIntoTheForm)
{
  login_answer ();
  peer->answer (200, "<response title=\"T\"/>");
  Lookup r;
  GetParam () (ean, "1&locale=xx", r);
  ASSERT_EQ (peer->requests.size (), 2u);
  // Unescaped, this barcode would end at the ampersand and add a locale field of its own to the
  // form.
  EXPECT_EQ (peer->requests[1].body.rfind ("barcode=1%26locale%3Dxx&btype=EAN13", 0), 0u)
      << peer->requests[1].body;
}

struct FailureCase {
  const char *name;
  std::vector<test_support::Answer> answers; // the login answer first ("" stands for the good one)
  // A function rather than a value, because error domains are quarks registered at run time;
  // soup_domain and lowarth_domain wrap the macros so that their addresses can go into the table.
  GQuark (*domain) ();
  int code;
  const char *sync_message;
  // Differs from the synchronous text when the HTTP status is the failure: the asynchronous form
  // adds the reason, as in ": Service Unavailable".
  const char *async_message;
};

GQuark
soup_domain ()
{
  return SOUP_HTTP_ERROR;
}

GQuark
lowarth_domain ()
{
  return LOWARTH_ERROR;
}

// Reuses the fixture's peer under a suite name of its own, since GoogleTest does not mix TEST_F
// and TEST_P in one suite. No parameter exists here, so GetParam must not be called; the test
// loops over both forms itself.
class BarcodeFailures : public BarcodeService {};

TEST_F (BarcodeFailures, EachFailureHasItsCodeAndMessage)
{
  // Each case looks up "42", so a title of "42" merely repeats the barcode and counts as no
  // response. The 503 case has a well-formed body to show that the status decides. The oversized
  // answer is valid XML followed by 16 << 20, or 16777216, spaces, so its size is what fails it. A
  // login answer may name a host but not add a path.
  const FailureCase cases[] = {
    { "title_is_barcode", { { 200, "", {} }, { 200, "<response title=\"42\"/>" } }, lowarth_domain, 1,
        "No response for requested barcode", "No response for requested barcode" },
    { "root_not_response", { { 200, "", {} }, { 200, "<other title=\"x\"/>" } }, lowarth_domain, 0,
        "Failed to parse response from EAN service", "Failed to parse response from EAN service" },
    { "empty_gzip", { { 200, "", {} }, { 200, gzip (""), {} } }, lowarth_domain, 0,
        "Failed to parse response from EAN service", "Failed to parse response from EAN service" },
    // A good answer that inflates far past any answer is not inflated whole.
    { "inflates_past_bound",
        { { 200, "", {} }, { 200, gzip ("<response title=\"x\"/>" + std::string (16 << 20, ' ')), {} } },
        lowarth_domain, 0, "Failed to parse response from EAN service",
        "Failed to parse response from EAN service" },
    { "search_status", { { 200, "", {} }, { 503, "<response title=\"x\"/>" } }, soup_domain, 503,
        "Could not query EAN service", "Could not query EAN service: Service Unavailable" },
    { "login_status", { { 500, "ssvr=x", {} } }, soup_domain, 500, "Could not login to EAN service",
        "Could not login to EAN service: Internal Server Error" },
    { "login_without_server", { { 200, "status=ok|", {} } }, lowarth_domain, 0,
        "Failed to parse login response from EAN service",
        "Failed to parse login response from EAN service" },
    { "login_server_with_path", { { 200, "ssvr=evil.example/x?", {} } }, lowarth_domain, 0,
        "Failed to parse login response from EAN service",
        "Failed to parse login response from EAN service" },
  };
  for (const auto &c : cases)
    for (LookupFn fn : { lookup_sync, lookup_async })
      {
        bool sync = fn == lookup_sync;
        // A new object for each run, because one that has logged in would go straight to the
        // search and take the login answer for its result.
        LowarthEan *fresh = lowarth_ean_new ("rl-en_US");
        peer->requests.clear ();
        // Assigning copies the answers, so filling in the login body below leaves the table intact
        // for the second form.
        peer->answers = c.answers;
        // The peer's address is not known until it is running, so the good login answer cannot be
        // written into the table.
        if (peer->answers[0].body.empty ())
          peer->answers[0].body = "ssvr=" + peer->host ();
        Lookup r;
        fn (fresh, "42", r);
        EXPECT_FALSE (r.ok) << c.name;
        EXPECT_EQ (r.title, nullptr) << c.name;
        EXPECT_EQ (r.image, nullptr) << c.name;
        ASSERT_NE (r.error, nullptr) << c.name;
        EXPECT_EQ (r.error->domain, c.domain ()) << c.name;
        EXPECT_EQ (r.error->code, c.code) << c.name;
        EXPECT_STREQ (r.error->message, sync ? c.sync_message : c.async_message) << c.name;
        g_object_unref (fresh);
      }
}

// The index follows the order of Values, 0 for sync and 1 for async; keep the two in step, or the
// test names will name the wrong form.
INSTANTIATE_TEST_SUITE_P (Forms, BarcodeService, ::testing::Values (lookup_sync, lookup_async),
    [] (const auto &info) { return std::string (info.index ? "async" : "sync"); });

/* ---- Look-ups at the product service ---- */

class ProductService : public ::testing::TestWithParam<LookupFn> {
protected:
  // Starts an HTTPS peer and passes its address as the product service together with the authority
  // that should vouch for it. The barcode service is pointed at port 1 instead.
  void
  SetUp () override
  {
    GTlsCertificate *cert = certificates ().load ("server");
    peer = std::make_unique<HttpPeer> (cert);
    g_object_unref (cert);
    GTlsDatabase *db = certificates ().authority ();
    lowarth_set_peers ("localhost:1", "localhost", 1, peer->host ().c_str (), db);
    g_object_unref (db);
  }
  // The table has no free functions and borrows the strings of parameters, which live until this
  // function returns. The caller owns the returned object and unrefs it.
  LowarthEan *
  make (std::map<std::string, std::string> parameters)
  {
    GHashTable *table = g_hash_table_new (g_str_hash, g_str_equal);
    for (auto &[k, v] : parameters)
      g_hash_table_insert (table, (gpointer) k.c_str (), (gpointer) v.c_str ());
    LowarthEan *ean = lowarth_ean_new_full ("amz-co.uk", table);
    g_hash_table_unref (table);
    return ean;
  }
  std::unique_ptr<HttpPeer> peer;
};

TEST_P (ProductService, SignedLookupGivesTitleAndImage)
{
  LowarthEan *ean
      = make ({ { "access-key", "AKID" }, { "private-key", "the secret" }, { "associate-tag", "tag-21" } });
  peer->answer (
      200, product_answer ("<Item><ItemAttributes><Title>Product</Title></ItemAttributes><LargeImage><URL>"
                           "http://l/p.jpg</URL></LargeImage></Item>"));
  Lookup r;
  GetParam () (ean, "5050582721478", r);
  EXPECT_TRUE (r.ok);
  EXPECT_STREQ (r.title, "Product");
  EXPECT_STREQ (r.image, "http://l/p.jpg");
  ASSERT_EQ (peer->requests.size (), 1u);
  const auto &req = peer->requests[0];
  EXPECT_EQ (req.method, "GET");
  EXPECT_EQ (req.path, "/onca/xml");
  // The request carries the current time, so it cannot be compared with a fixed URL; the script
  // checks the signature against the query that arrived. The host is given without the peer's
  // port.
  EXPECT_EQ (python ({ "verify", "localhost", req.query, "the secret" }), "ok") << req.query;
  EXPECT_NE (req.query.find ("ResponseGroup=ItemAttributes%2CImages"), std::string::npos);
  // One search covers both the values and their sorted order, with IdType ahead of ItemId because
  // d comes before t.
  EXPECT_NE (req.query.find ("AssociateTag=tag-21&IdType=EAN&ItemId=5050582721478&Operation=ItemLookup"),
      std::string::npos);
  EXPECT_EQ (req.query.find ("the secret"), std::string::npos);
  // The time must be in UTC form with escaped colons, such as 2012-03-04T05%3A06%3A07Z, and be
  // followed by another pair or the end of the query.
  GRegex *stamp = g_regex_new ("&Timestamp=\\d{4}-\\d\\d-\\d\\dT\\d\\d%3A\\d\\d%3A\\d\\dZ(&|$)",
      GRegexCompileFlags (0), GRegexMatchFlags (0), nullptr);
  EXPECT_TRUE (g_regex_match (stamp, req.query.c_str (), GRegexMatchFlags (0), nullptr)) << req.query;
  g_regex_unref (stamp);
  g_object_unref (ean);
}

TEST_P (ProductService, AnswerWithoutTitleSucceedsWithNone)
{
  LowarthEan *ean = make ({ { "access-key", "A" }, { "private-key", "P" }, { "associate-tag", "T" } });
  // A valid answer without items is a success with a null title here, whereas the barcode service
  // reports a missing title as an error.
  peer->answer (200, product_answer (""));
  Lookup r;
  GetParam () (ean, "1", r);
  EXPECT_TRUE (r.ok);
  EXPECT_EQ (r.title, nullptr);
  g_object_unref (ean);
}

TEST_P (ProductService, MissingParameterFailsBeforeAnyTraffic)
{
  // The private key is the one left out. Without it no signature can be made, so the look-up has
  // to end before a connection brings the peer a request.
  LowarthEan *ean = make ({ { "access-key", "A" }, { "associate-tag", "T" } });
  Lookup r;
  GetParam () (ean, "1", r);
  EXPECT_FALSE (r.ok);
  ASSERT_NE (r.error, nullptr);
  EXPECT_EQ (r.error->domain, LOWARTH_ERROR);
  EXPECT_EQ (r.error->code, LOWARTH_ERROR_MISSING_PARAMETERS);
  EXPECT_STREQ (r.error->message, "Parameters are missing to access this web service");
  EXPECT_TRUE (peer->requests.empty ());
  g_object_unref (ean);
}

TEST_P (ProductService, UntrustedServiceIsNeverQueried)
{
  // Replaces the setting from SetUp with one that lacks the authority. The peer's certificate is
  // then not accepted and the TLS handshake fails, which comes before any HTTP request, so the
  // peer records none.
  lowarth_set_peers ("localhost:1", "localhost", 1, peer->host ().c_str (), nullptr);
  LowarthEan *ean = make ({ { "access-key", "A" }, { "private-key", "P" }, { "associate-tag", "T" } });
  Lookup r;
  GetParam () (ean, "1", r);
  EXPECT_FALSE (r.ok);
  ASSERT_NE (r.error, nullptr);
  EXPECT_EQ (r.error->domain, SOUP_HTTP_ERROR);
  EXPECT_TRUE (peer->requests.empty ());
  g_object_unref (ean);
}

TEST_P (ProductService, UnreadableAnswerIsAParseError)
{
  LowarthEan *ean = make ({ { "access-key", "A" }, { "private-key", "P" }, { "associate-tag", "T" } });
  // Well-formed XML with status 200, so neither the transport nor the syntax is at fault; the root
  // element is what the parser refuses.
  peer->answer (200, "<Error/>");
  Lookup r;
  GetParam () (ean, "1", r);
  ASSERT_NE (r.error, nullptr);
  EXPECT_EQ (r.error->domain, LOWARTH_ERROR);
  EXPECT_EQ (r.error->code, LOWARTH_ERROR_PARSE);
  g_object_unref (ean);
}

INSTANTIATE_TEST_SUITE_P (Forms, ProductService, ::testing::Values (lookup_sync, lookup_async),
    [] (const auto &info) { return std::string (info.index ? "async" : "sync"); });

} // namespace
