// libFuzzer harness of the code that interprets what a server sends.
//
// The first byte chooses what the rest is:
//   bit 0 clear: stanzas of a server's XML stream (the harness writes the
//     stream header before them).  They reach a signed-in session over a
//     socket pair, where a roster, a joined chat room, a pubsub service
//     with a node and a personal eventing service follow them, with ten
//     requests of theirs outstanding (the roster, the room's description,
//     the node's subscriptions, configurations, subscribers, affiliates, a
//     subscription, a new node and a contact's item, in that order): "$N"
//     in the input stands for the id of the N-th.  A catch-all handler
//     also hands every stanza to the data form, capabilities, stanza error
//     and pubsub reply readers, and disco replies to a capability cache.
//   bit 0 set: an HTTP proxy's reply to CONNECT, read by the proxy code
//     (bit 1 chooses whether the request carried credentials, bit 2 the
//     blocking or the asynchronous form).
// A critical warning is fatal; every error must be an ordinary GError.
// Run it with G_SLICE=always-malloc, so that the address checker sees the
// records GLib would otherwise cut from its own slabs.
#include <muvex/muvex.h>

#include "fuzz-wait.h"

#include <glib/gstdio.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace {

const char *const NS_DATA = "jabber:x:data";
const char *const NS_DISCO_INFO = "http://jabber.org/protocol/disco#info";
const char *const NS_PUBSUB = "http://jabber.org/protocol/pubsub";
const char *const NS_PUBSUB_OWNER = "http://jabber.org/protocol/pubsub#owner";
const char *const NS_STREAM = "http://etherx.jabber.org/streams";

/* A capability cache in a directory of the harness's own, which keeps the
 * disco replies the server sends and reads them back. */
MuvexCapsCache *caps_cache;
// The path is kept after start-up because the exit handler needs it again to find the database and
// remove the directory.
gchar *caps_dir;
// Numbers the cache keys. It is not reset between inputs, so a later input goes on from where the
// previous one stopped.
guint caps_inserts;

// Takes ownership of the error and frees it. A null error traps too, so passing the error of a
// failed call also checks that the failure was reported. Unlike a check on the domain, this
// accepts errors of any kind, since the readers here report from several domains.
void
check_error (GError *error)
{
  if (error == nullptr || error->message == nullptr)
    __builtin_trap ();
  g_error_free (error);
}

/* A data form: read it, its result rows, and write it out filled in. */
void
read_form (MuvexNode *x, MuvexNode *parent)
{
  GError *error = nullptr;
  MuvexDataForm *form = muvex_data_form_new_from_node (x, &error);
  if (form == nullptr)
    {
      check_error (error);
      return;
    }
  muvex_data_form_get_title (form);
  muvex_data_form_get_instructions (form);
  // The result rows lie beside the form in its parent, so the top element, which walk() passes
  // without a parent, skips this step. A failure here does not end the function: the form itself
  // was read and can still be filled in.
  if (parent != nullptr && !muvex_data_form_parse_result (form, parent, &error))
    check_error (error);
  // g_slist_sort() relinks the cells it is given, so it works on a shallow copy and the form's own
  // list keeps its order. The copy shares the field records, which is why only its cells are freed
  // below.
  GSList *sorted = g_slist_sort (
      g_slist_copy (form->fields_list), reinterpret_cast<GCompareFunc> (muvex_data_form_field_cmp));
  for (GSList *l = sorted; l != nullptr; l = l->next)
    {
      MuvexDataFormField *field = static_cast<MuvexDataFormField *> (l->data);
      // The setters find a field by its name, so one without a name cannot be filled in.
      if (field->var == nullptr)
        continue;
      // Picks a setter that suits the field's type: a boolean, a null-terminated list of two
      // values for the three multi-valued types, and one string for whatever else the server
      // declared.
      switch (field->type)
        {
        case MUVEX_DATA_FORM_FIELD_TYPE_BOOLEAN:
          muvex_data_form_set_boolean (form, field->var, TRUE, FALSE);
          break;
        case MUVEX_DATA_FORM_FIELD_TYPE_LIST_MULTI:
        case MUVEX_DATA_FORM_FIELD_TYPE_JID_MULTI:
          case MUVEX_DATA_FORM_FIELD_TYPE_TEXT_MULTI: {
            const gchar *values[] = { "a", "b", nullptr };
            muvex_data_form_set_strv (form, field->var, values, FALSE);
          }
          break;
        default:
          muvex_data_form_set_string (form, field->var, "v", FALSE);
          break;
        }
    }
  g_slist_free (sorted);
  muvex_data_form_set_type (form, "urn:x:fuzz");
  // Both writers put their output in the same new node, which is then turned into text. The text
  // is thrown away; producing it makes the serializer go through all that was written.
  MuvexNode *out = muvex_node_new ("iq", "jabber:client");
  muvex_data_form_submit (form, out);
  muvex_data_form_add_to_node (form, out);
  gchar *text = muvex_node_to_string (out);
  g_free (text);
  muvex_node_free (out);
  g_object_unref (form);
}

// What the readers need besides the stanza. It lives on the stack of run_session() and is handed
// to catch_all() by address, so it has to outlast the session's stanza handling.
struct Context {
  MuvexSession *session;
  MuvexPubsubService *service;
  MuvexPubsubNode *node;
};

/* Every element below @node, depth first, handed to its reader. */
void
walk (Context *cx, MuvexNode *node, MuvexNode *parent)
{
  // An element may have no namespace, hence the null-tolerant comparison for it and plain strcmp()
  // for the name. An element is read before its children, and the recursion goes as deep as the
  // XML is nested.
  const gchar *ns = muvex_node_get_ns (node);
  if (!g_strcmp0 (ns, NS_DATA) && !strcmp (node->name, "x"))
    read_form (node, parent);
  if (!g_strcmp0 (ns, NS_DISCO_INFO) && !strcmp (node->name, "query"))
    g_free (muvex_caps_hash_compute_from_node (node));
  // The namespace is not looked at here, so elements called "error" from anywhere reach the
  // extractor. Those in the stream namespace are read a second time below as stream errors.
  if (!strcmp (node->name, "error"))
    {
      MuvexXmppErrorType type;
      GError *core = nullptr, *specialized = nullptr;
      MuvexNode *specialized_node = nullptr;
      muvex_xmpp_error_extract (node, &type, &core, &specialized, &specialized_node);
      // Either error may be left unset by the extractor, so each is tested first. One that is set
      // is turned into its text and written back into a fresh node, which exercises the path from
      // error to XML as well.
      if (core != nullptr)
        {
          muvex_xmpp_stanza_error_to_string (core);
          MuvexNode *again = muvex_node_new ("iq", "jabber:client");
          muvex_stanza_error_to_node (core, again);
          muvex_node_free (again);
        }
      if (specialized != nullptr)
        {
          muvex_xmpp_stanza_error_to_string (specialized);
          MuvexNode *again = muvex_node_new ("iq", "jabber:client");
          muvex_stanza_error_to_node (specialized, again);
          muvex_node_free (again);
        }
      g_clear_error (&core);
      g_clear_error (&specialized);
      // The returned error goes straight to check_error(), so this reader must produce an error
      // with a message whatever the element contains.
      if (!g_strcmp0 (ns, NS_STREAM))
        check_error (muvex_xmpp_stream_error_from_node (node));
    }
  // The element's name picks the parser, for both the plain and the owner namespace. The parsers
  // are called on elements at any depth, not just where a well-formed reply would have them.
  if (!g_strcmp0 (ns, NS_PUBSUB) || !g_strcmp0 (ns, NS_PUBSUB_OWNER))
    {
      if (!strcmp (node->name, "subscriptions"))
        {
          GList *nodes = nullptr;
          GList *subs = muvex_pubsub_service_parse_subscriptions (cx->service, node, &nodes);
          muvex_pubsub_subscription_list_free (subs);
          // Only the list cells are released here, in contrast to the subscriptions, which are
          // freed together with their records.
          g_list_free (nodes);
        }
      else if (!strcmp (node->name, "subscription"))
        {
          GError *error = nullptr;
          MuvexPubsubSubscription *sub
              = muvex_pubsub_service_parse_subscription (cx->service, node, nullptr, &error);
          if (sub != nullptr)
            muvex_pubsub_subscription_free (sub);
          else
            check_error (error);
        }
      else if (!strcmp (node->name, "affiliations"))
        muvex_pubsub_affiliation_list_free (muvex_pubsub_node_parse_affiliations (cx->node, node));
    }
  // The current node becomes the parent of the next level, which is how read_form() gets the
  // element that holds the result rows.
  for (GSList *l = node->children; l != nullptr; l = l->next)
    walk (cx, static_cast<MuvexNode *> (l->data), node);
}

/* The readers of whole replies. */
void
read_stanza (Context *cx, MuvexStanza *stanza)
{
  MuvexStanzaType type;
  MuvexStanzaSubType sub_type;
  muvex_stanza_get_type_info (stanza, &type, &sub_type);
  MuvexXmppErrorType error_type;
  GError *core = nullptr, *specialized = nullptr;
  MuvexNode *specialized_node = nullptr;
  // Called on stanzas of any type, including those that carry no error; g_clear_error() accepts
  // errors that stayed null.
  muvex_stanza_extract_errors (stanza, &error_type, &core, &specialized, &specialized_node);
  g_clear_error (&core);
  g_clear_error (&specialized);
  GError *stream_error = nullptr;
  if (muvex_stanza_extract_stream_error (stanza, &stream_error))
    check_error (stream_error);

  // Each name is tried on each stanza, so one reply goes through the distiller seven times. A
  // stanza that doesn't fit a name has to be refused with a proper error, which makes refusal the
  // common result and not a problem.
  static const char *const children[]
      = { "create", "subscription", "subscriptions", "items", "default", "configure", "affiliations" };
  for (const char *child : children)
    {
      MuvexNodeTree *tree = nullptr;
      GError *error = nullptr;
      if (muvex_pubsub_distill_stanza (stanza, NS_PUBSUB, child, TRUE, &tree, &error))
        {
          // Success may come without a tree, so it is tested before use. Only "create" has a
          // further reader: it gets the name "requested" as the node asked for, and must give
          // either a node or an error.
          if (tree != nullptr && !strcmp (child, "create"))
            {
              MuvexPubsubNode *created
                  = muvex_pubsub_service_handle_create_node_reply (cx->service, tree, "requested", &error);
              if (created != nullptr)
                g_object_unref (created);
              else
                check_error (error);
            }
          g_clear_object (&tree);
        }
      else
        check_error (error);
    }
  walk (cx, muvex_stanza_get_top_node (stanza), nullptr);

  // Only a query directly below the top element counts here, while walk() computes the hash for
  // one at any depth.
  if (muvex_node_get_child_ns (muvex_stanza_get_top_node (stanza), "query", NS_DISCO_INFO) != nullptr)
    {
      // A new key for each insertion, "n#0", then "n#1" and so on, keeps the lookup from meeting
      // an entry that an earlier stanza stored. The lookup may return null, which g_clear_object()
      // accepts.
      gchar *key = g_strdup_printf ("n#%u", caps_inserts++);
      muvex_caps_cache_insert (caps_cache, key, MUVEX_NODE_TREE (stanza));
      MuvexNodeTree *back = muvex_caps_cache_lookup (caps_cache, key);
      g_clear_object (&back);
      g_free (key);
    }
}

// Returns FALSE for each stanza: it only reads and does not claim the stanza, so replies and
// pushes remain for the objects they are meant for.
gboolean
catch_all (MuvexPorter *, MuvexStanza *stanza, gpointer data)
{
  read_stanza (static_cast<Context *> (data), stanza);
  return FALSE;
}

/* Turns of the main loop a call may take. */
const gint call_turns = 1000000;

// Runs the default main context until nothing is ready, without blocking. The limit turns work
// that keeps rescheduling itself into a trap instead of an endless loop.
void
drain (void)
{
  for (gint i = 0; g_main_context_iteration (nullptr, FALSE); i++)
    if (i > 1000000)
      __builtin_trap ();
}

// The input stream owns a copy of the bytes, so the caller's string may go away. What is written
// goes to a growing buffer that nobody reads. The returned stream holds its own references to both
// halves, and the caller owns the one reference to it.
GIOStream *
memory_stream (const std::string &bytes)
{
  GInputStream *in
      = g_memory_input_stream_new_from_data (g_memdup2 (bytes.data (), bytes.size ()), bytes.size (), g_free);
  GOutputStream *out = g_memory_output_stream_new_resizable ();
  GIOStream *stream = g_simple_io_stream_new (in, out);
  g_object_unref (in);
  g_object_unref (out);
  return stream;
}

/* The server's end of the socket pair: what the client wrote so far. */
std::string
take_output (int fd)
{
  std::string out;
  char buf[4096];
  ssize_t n;
  // The socket is non-blocking: read() gives -1 once nothing is waiting and 0 at the end of the
  // stream, and both end the loop. With a blocking socket this would hang, as the client runs on
  // the same thread.
  while ((n = read (fd, buf, sizeof buf)) > 0)
    out.append (buf, n);
  return out;
}

/* The ids of the IQs in the client's output, in order. */
std::vector<std::string>
iq_ids (const std::string &out)
{
  std::vector<std::string> ids;
  for (size_t at = out.find ("<iq "); at != std::string::npos; at = out.find ("<iq ", at + 1))
    {
      size_t close = out.find ('>', at);
      size_t id = out.find (" id=\"", at);
      // An IQ without an id would otherwise borrow the id of a later element, so a match beyond
      // the closing bracket is dropped.
      if (id == std::string::npos || id > close)
        continue;
      // The searched text is five characters long, so the value starts at id + 5. For <iq id="77">
      // the match is at 3, the value starts at 8 and the closing quote is at 10, giving a length
      // of 10 - 3 - 5 = 2.
      size_t end = out.find ('"', id + 5);
      ids.push_back (out.substr (id + 5, end - id - 5));
    }
  return ids;
}

/* The requests the client has out when the server's stanzas arrive; a
 * reply names one with "$N", the id of the client's N-th IQ. */
struct Requests {
  MuvexRoster *roster;
  MuvexMuc *muc;
  MuvexPubsubService *service;
  MuvexPubsubNode *node;
  MuvexPepService *pep;
  // Requests that have not yet called back. run_session() sets it after starting them and does not
  // tear anything down before it is back to 0.
  gint outstanding = 0;
};

// Shared callback of the ten requests. The roster, the room and the eventing service have one
// request each, so the source object identifies it. The service has three and the node four, so
// those are told apart by the function that tagged the result. The matching finish call must then
// either succeed with no error set or fail with one.
void
request_done (GObject *source, GAsyncResult *res, gpointer data)
{
  Requests *r = static_cast<Requests *> (data);
  GError *error = nullptr;
  gboolean ok = TRUE;
  if (source == G_OBJECT (r->roster))
    ok = muvex_roster_fetch_roster_finish (r->roster, res, &error);
  else if (source == G_OBJECT (r->muc))
    ok = muvex_muc_disco_info_finish (r->muc, res, &error);
  else if (source == G_OBJECT (r->pep))
    {
      MuvexNode *item = nullptr;
      MuvexStanza *reply = muvex_pep_service_get_finish (r->pep, res, &item, &error);
      ok = reply != nullptr;
      if (reply != nullptr)
        g_object_unref (reply);
    }
  else if (g_async_result_is_tagged (res, (gpointer) muvex_pubsub_service_retrieve_subscriptions_async))
    {
      GList *subs = nullptr;
      ok = muvex_pubsub_service_retrieve_subscriptions_finish (r->service, res, &subs, &error);
      muvex_pubsub_subscription_list_free (subs);
    }
  else if (g_async_result_is_tagged (
               res, (gpointer) muvex_pubsub_service_get_default_node_configuration_async))
    {
      MuvexDataForm *form
          = muvex_pubsub_service_get_default_node_configuration_finish (r->service, res, &error);
      ok = form != nullptr;
      g_clear_object (&form);
    }
  else if (g_async_result_is_tagged (res, (gpointer) muvex_pubsub_service_create_node_async))
    {
      MuvexPubsubNode *created = muvex_pubsub_service_create_node_finish (r->service, res, &error);
      ok = created != nullptr;
      g_clear_object (&created);
    }
  else if (g_async_result_is_tagged (res, (gpointer) muvex_pubsub_node_get_configuration_async))
    {
      MuvexDataForm *form = muvex_pubsub_node_get_configuration_finish (r->node, res, &error);
      ok = form != nullptr;
      g_clear_object (&form);
    }
  else if (g_async_result_is_tagged (res, (gpointer) muvex_pubsub_node_list_subscribers_async))
    {
      GList *subs = nullptr;
      ok = muvex_pubsub_node_list_subscribers_finish (r->node, res, &subs, &error);
      muvex_pubsub_subscription_list_free (subs);
    }
  else if (g_async_result_is_tagged (res, (gpointer) muvex_pubsub_node_list_affiliates_async))
    {
      GList *affs = nullptr;
      ok = muvex_pubsub_node_list_affiliates_finish (r->node, res, &affs, &error);
      muvex_pubsub_affiliation_list_free (affs);
    }
  else if (g_async_result_is_tagged (res, (gpointer) muvex_pubsub_node_subscribe_async))
    {
      MuvexPubsubSubscription *sub = muvex_pubsub_node_subscribe_finish (r->node, res, &error);
      ok = sub != nullptr;
      if (sub != nullptr)
        muvex_pubsub_subscription_free (sub);
    }
  else
    __builtin_trap ();
  if (!ok)
    check_error (error);
  else if (error != nullptr)
    __builtin_trap ();
  r->outstanding--;
}

void
run_session (const uint8_t *data, size_t size)
{
  int fds[2];
  if (socketpair (AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fds) != 0)
    __builtin_trap ();
  // The GSocket takes over fds[0] and closes it in the end, so only the other descriptor is closed
  // by hand.
  GSocket *socket = g_socket_new_from_fd (fds[0], nullptr);
  GIOStream *stream = G_IO_STREAM (g_socket_connection_factory_create_connection (socket));
  g_object_unref (socket);
  int server = fds[1];
  static const char header[] = "<?xml version='1.0'?><stream:stream"
                               " xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams'"
                               " id='s1' from='example.com' version='1.0'>";
  // Written before the client reads anything; it waits in the socket's buffer until the receiving
  // call below. The size leaves out the terminating zero byte, which is not valid in XML.
  if (write (server, header, sizeof header - 1) != sizeof header - 1)
    __builtin_trap ();
  MuvexXmppConnection *connection = muvex_xmpp_connection_new (stream);

  FuzzWait opened;
  muvex_xmpp_connection_send_open_async (
      connection, "example.com", nullptr, "1.0", nullptr, nullptr, nullptr, fuzz_wait_done, &opened);
  fuzz_wait (&opened, call_turns);
  // Nothing from the input has been sent yet, so a failure to open the stream in either direction
  // is no finding about a stanza and traps at once.
  if (!muvex_xmpp_connection_send_open_finish (connection, opened.result, nullptr))
    __builtin_trap ();
  g_object_unref (opened.result);
  FuzzWait header_read;
  muvex_xmpp_connection_recv_open_async (connection, nullptr, fuzz_wait_done, &header_read);
  fuzz_wait (&header_read, call_turns);
  if (!muvex_xmpp_connection_recv_open_finish (
          connection, header_read.result, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr))
    __builtin_trap ();
  g_object_unref (header_read.result);

  Context cx;
  cx.session = muvex_session_new_with_connection (connection, "me@example.com/desk");
  MuvexPorter *porter = muvex_session_get_porter (cx.session);
  Requests r;
  r.roster = muvex_roster_new (cx.session);
  r.muc = MUVEX_MUC (g_object_new (MUVEX_TYPE_MUC, "porter", porter, "jid", "room@chat.example.com/me",
      "user", "me@example.com/desk", NULL));
  // Both structs hold the same pointer but there is just one reference, released once through cx
  // at the end. The same goes for the node.
  cx.service = r.service = muvex_pubsub_service_new (cx.session, "pubsub.example.com");
  cx.node = r.node = muvex_pubsub_service_ensure_node (cx.service, "n1");
  r.pep = muvex_pep_service_new ("urn:x:mood", TRUE);
  muvex_pep_service_start (r.pep, cx.session);
  muvex_porter_register_handler_from_anyone (
      porter, MUVEX_STANZA_TYPE_NONE, MUVEX_STANZA_SUB_TYPE_NONE, 0, catch_all, &cx, 0);

  // Used only as a flag: no asynchronous call finishes into it, so its result is not touched. Both
  // signals set it, as the input may end the stream in an orderly way or break it, and they are
  // connected before the session starts so that neither can be missed.
  FuzzWait closed;
  g_signal_connect (
      porter, "remote-closed", G_CALLBACK (+[] (MuvexPorter *, FuzzWait *w) { w->done = TRUE; }), &closed);
  g_signal_connect (porter, "remote-error",
      G_CALLBACK (+[] (MuvexPorter *, GQuark, gint, const gchar *, FuzzWait *w) { w->done = TRUE; }),
      &closed);
  muvex_session_start (cx.session);
  muvex_muc_join (r.muc);

  muvex_roster_fetch_roster_async (r.roster, nullptr, request_done, &r);
  muvex_muc_disco_info_async (r.muc, request_done, nullptr, &r);
  muvex_pubsub_service_retrieve_subscriptions_async (r.service, r.node, nullptr, request_done, &r);
  muvex_pubsub_service_get_default_node_configuration_async (r.service, nullptr, request_done, &r);
  muvex_pubsub_node_get_configuration_async (r.node, nullptr, request_done, &r);
  muvex_pubsub_node_list_subscribers_async (r.node, nullptr, request_done, &r);
  muvex_pubsub_node_list_affiliates_async (r.node, nullptr, request_done, &r);
  muvex_pubsub_node_subscribe_async (r.node, "me@example.com", nullptr, request_done, &r);
  muvex_pubsub_service_create_node_async (r.service, "new", nullptr, nullptr, request_done, &r);
  MuvexBareContact *bob = muvex_contact_factory_ensure_bare_contact (
      muvex_session_get_contact_factory (cx.session), "bob@example.com");
  muvex_pep_service_get_async (r.pep, bob, nullptr, request_done, &r);
  g_object_unref (bob);
  // Must equal the number of calls above that were given request_done. If it is too high, the
  // closing loop below waits until it traps; if too low, that loop may end while a callback still
  // points to r on this stack.
  r.outstanding = 10;
  // Lets the client write its requests, so that their ids can be collected from the other end.
  drain ();

  /* The server's stanzas, with "$N" replaced by the id of the client's
   * N-th IQ, then the end of the stream. */
  std::vector<std::string> ids = iq_ids (take_output (server));
  std::string in (reinterpret_cast<const char *> (data), size);
  std::string text;
  for (size_t i = 0; i < in.size (); i++)
    {
      // Numbers count from 0 and have one digit. With the ids "a7" and "b2", "$1x" becomes "b2x"
      // and "$12" becomes "b22", while "$5" stays as it is because there is no such id.
      if (in[i] == '$' && i + 1 < in.size () && g_ascii_isdigit (in[i + 1])
          && size_t (in[i + 1] - '0') < ids.size ())
        {
          text += ids[in[i + 1] - '0'];
          i++;
        }
      else
        text += in[i];
    }
  size_t sent = 0;
  for (gint i = 0; sent < text.size (); i++)
    {
      if (i > 1000000)
        __builtin_trap ();
      // A write may take part of the text, or nothing when the buffer is full. The loop turn then
      // lets the client read and make room, and emptying its output keeps the client from stalling
      // on its own writes.
      ssize_t n = write (server, text.data () + sent, text.size () - sent);
      if (n > 0)
        sent += n;
      g_main_context_iteration (nullptr, FALSE);
      take_output (server);
    }
  // Ends only the server's sending direction. The client sees the end of the stream after the last
  // stanza, while its remaining output can still be read.
  shutdown (server, SHUT_WR);
  for (gint i = 0; !closed.done; i++)
    {
      if (i > 1000000)
        __builtin_trap ();
      g_main_context_iteration (nullptr, FALSE);
      take_output (server);
    }
  // Asked for after the last stanza, when the member table reflects whatever presence the server
  // sent.
  GHashTable *members = muvex_muc_members (r.muc);
  if (members != nullptr)
    g_hash_table_unref (members);

  FuzzWait forced;
  muvex_porter_force_close_async (porter, nullptr, fuzz_wait_done, &forced);
  // Waits for the requests as well as for the close: those the server left unanswered must still
  // be completed, with an error, once the porter is closed. One that never calls back shows up as
  // a trap here.
  for (gint i = 0; !forced.done || r.outstanding > 0; i++)
    {
      if (i > 1000000)
        __builtin_trap ();
      g_main_context_iteration (nullptr, FALSE);
      take_output (server);
    }
  muvex_porter_force_close_finish (porter, forced.result, nullptr);
  g_object_unref (forced.result);
  drain ();

  // The objects built on the session go first, then the session, the connection and the stream.
  // The last drain() runs what their release left queued, before the server's end is closed.
  g_object_unref (r.muc);
  g_object_unref (r.pep);
  g_object_unref (cx.node);
  g_object_unref (cx.service);
  g_object_unref (r.roster);
  g_object_unref (cx.session);
  g_object_unref (connection);
  g_object_unref (stream);
  drain ();
  close (server);
}

// The input is the whole of the proxy's reply, readable from the start. By the time it is called
// bit 0 is set, so a first byte of 1 means blocking without credentials, 3 blocking with them, 5
// asynchronous without and 7 asynchronous with them.
void
run_proxy (guint8 setup, const uint8_t *data, size_t size)
{
  std::string bytes (reinterpret_cast<const char *> (data), size);
  GIOStream *stream = memory_stream (bytes);
  GProxy *proxy = G_PROXY (g_object_new (_muvex_http_proxy_get_type (), NULL));
  GInetAddress *inet = g_inet_address_new_loopback (G_SOCKET_FAMILY_IPV4);
  GSocketAddress *address
      = (setup & 2) ? g_proxy_address_new (inet, 3128, "http", "example.com", 5222, "user", "pw")
                    : g_proxy_address_new (inet, 3128, "http", "example.com", 5222, nullptr, nullptr);
  // The same object under another type, not a second reference, so only address is released.
  GProxyAddress *proxy_address = G_PROXY_ADDRESS (address);
  GError *error = nullptr;
  GIOStream *tunnel;
  if (setup & 4)
    {
      FuzzWait w;
      g_proxy_connect_async (proxy, stream, proxy_address, nullptr, fuzz_wait_done, &w);
      fuzz_wait (&w, call_turns);
      tunnel = g_proxy_connect_finish (proxy, w.result, &error);
      g_object_unref (w.result);
    }
  else
    tunnel = g_proxy_connect (proxy, stream, proxy_address, nullptr, &error);
  // A tunnel is a reference of its own, released in addition to the stream it runs over. Without a
  // tunnel there must be an error.
  if (tunnel != nullptr)
    g_object_unref (tunnel);
  else
    check_error (error);
  g_object_unref (address);
  g_object_unref (inet);
  g_object_unref (proxy);
  g_object_unref (stream);
  drain ();
}

} // namespace

extern "C" int
LLVMFuzzerInitialize (int *, char ***)
{
  // Critical messages, which GLib uses for failed precondition checks, now abort the process, so
  // the fuzzer records them as crashes. Ordinary warnings do not stop the run.
  g_log_set_always_fatal (static_cast<GLogLevelFlags> (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_ERROR));
  muvex_init ();
  // Made once per process, so the cache is shared by all inputs and keeps growing over a run.
  caps_dir = g_dir_make_tmp ("muvex-stanza-fuzzer-XXXXXX", nullptr);
  if (caps_dir == nullptr)
    __builtin_trap ();
  gchar *path = g_build_filename (caps_dir, "caps.db", NULL);
  caps_cache = muvex_caps_cache_new (path);
  g_free (path);
  // The cache is released before its database file is deleted, and the file before the directory,
  // since rmdir() only removes an empty one. The handler captures nothing, as atexit() takes a
  // plain function, and so works on the globals.
  atexit (+[] {
    g_clear_object (&caps_cache);
    gchar *db = g_build_filename (caps_dir, "caps.db", NULL);
    g_unlink (db);
    g_free (db);
    g_rmdir (caps_dir);
  });
  return 0;
}

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  // Without a first byte there is nothing to choose a mode from.
  if (size < 1)
    return 0;
  guint8 setup = data[0];
  // Only the proxy side looks at the other bits. A first byte of 6 has bit 0 clear and runs a
  // session just as 0 does.
  if (setup & 1)
    run_proxy (setup, data + 1, size - 1);
  else
    run_session (data + 1, size - 1);
  return 0;
}
