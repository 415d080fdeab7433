// XML element records, the namespace-prefix registry and MuvexNodeTree.
#include "muvex/muvex-node.h"
#include "muvex/muvex-utils.h"
#include "muvex-internal.h"

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#define BUILD_CHECK(expr)                                                                                \
  G_STMT_START                                                                                           \
  {                                                                                                      \
    if (G_LIKELY (expr))                                                                                 \
      {                                                                                                  \
      }                                                                                                  \
    else                                                                                                 \
      g_assertion_message_expr (G_LOG_DOMAIN, "muvex-node", __LINE__, "muvex_node_add_build_va", #expr); \
  }                                                                                                      \
  G_STMT_END

namespace {

/* Namespaces named only by peers.  Interning every URI a peer sends would
 * grow GLib's quark table for the life of the process, so a URI that is
 * not already a quark gets a number of its own above PEER_NS_BIT, counted
 * by the nodes and attributes that use it and by the lookups readers keep
 * of it.  When the last of them goes, the number is kept for a while among
 * the few last idle ones (a stream names the same namespace in stanza
 * after stanza), and forgotten when it leaves them.  Numbers are never
 * reused, so a number that is no longer known names nothing. */
constexpr GQuark PEER_NS_BIT = _MUVEX_NODE_PEER_NS_BIT;

/* Idle peer namespaces kept, and the longest URI kept among them. */
constexpr gsize IDLE_PEER_NS = 16;
constexpr gsize IDLE_PEER_NS_URI_MAX = 256;

/* Attributes added to a new node that are compared pairwise rather than
 * through indexes. */
constexpr gsize SMALL_ATTRIBUTE_COUNT = 16;

struct PeerNs {
  std::string uri;
  GQuark id;
  /* Users, counted with atomic operations: a user may add one and drop
   * its own without the lock; the lock is taken to bring the count up
   * from nothing and when it comes down to nothing. */
  gint refs;
  /* How many of the users are lookups kept by readers (under the lock). */
  guint holds;
  bool idle;
  /* The prefix the peer last gave an attribute of this namespace; it
   * becomes the namespace's prefix when a caller asks for the namespace
   * by its URI. */
  std::string prefix;
};

G_LOCK_DEFINE_STATIC (peer_ns);
std::unordered_map<GQuark, PeerNs> *peer_ns_by_id;
/* Looked up by the peer's text without making a string of it. */
struct UriHash {
  using is_transparent = void;
  size_t
  operator() (std::string_view uri) const
  {
    return std::hash<std::string_view> () (uri);
  }
};
typedef std::unordered_map<std::string, GQuark, UriHash, std::equal_to<>> PeerNsByUri;
PeerNsByUri *peer_ns_by_uri;
GQuark next_peer_ns = PEER_NS_BIT;
/* The idle numbers, oldest first; one that came back into use stays here
 * until its turn comes and is then passed over. */
GQuark idle_peer_ns[IDLE_PEER_NS];
gsize idle_peer_ns_next;

bool
is_peer_ns (GQuark q)
{
  return _muvex_node_ns_is_peer (q);
}

/* Forgets a peer namespace; the lock is held. */
void
peer_ns_erase (std::unordered_map<GQuark, PeerNs>::iterator it)
{
  peer_ns_by_uri->erase (it->second.uri);
  peer_ns_by_id->erase (it);
}

/* Takes a reference on a peer number still known; the lock is held. */
bool
peer_ns_ref_locked (GQuark q)
{
  if (peer_ns_by_id == NULL)
    return false;
  auto it = peer_ns_by_id->find (q);
  if (it == peer_ns_by_id->end ())
    return false;
  g_atomic_int_inc (&it->second.refs);
  return true;
}

/* A peer namespace whose last user went: it joins the idle ones, or is
 * forgotten when its URI is long; the lock is held. */
void
peer_ns_idle_locked (std::unordered_map<GQuark, PeerNs>::iterator it)
{
  if (g_atomic_int_get (&it->second.refs) != 0 || it->second.idle)
    return; /* Back in use, or still waiting for its turn. */
  if (it->second.uri.size () > IDLE_PEER_NS_URI_MAX)
    {
      peer_ns_erase (it);
      return;
    }
  GQuark *slot = &idle_peer_ns[idle_peer_ns_next++ % IDLE_PEER_NS];
  if (*slot != 0)
    {
      auto oldest = peer_ns_by_id->find (*slot);
      if (oldest != peer_ns_by_id->end ())
        {
          oldest->second.idle = false;
          if (g_atomic_int_get (&oldest->second.refs) == 0)
            peer_ns_erase (oldest);
        }
    }
  *slot = it->first;
  it->second.idle = true;
}

/* After the count of peer number @q came down to nothing without the
 * lock. */
void
peer_ns_released (GQuark q)
{
  G_LOCK (peer_ns);
  auto it = peer_ns_by_id->find (q);
  if (it != peer_ns_by_id->end ())
    peer_ns_idle_locked (it);
  G_UNLOCK (peer_ns);
}

/* Drops a reference on @entry, found without the lock by a user that
 * holds one: the entry is not touched once its count is down. */
void
peer_ns_entry_unref (PeerNs *entry)
{
  GQuark q = entry->id;
  if (g_atomic_int_dec_and_test (&entry->refs))
    peer_ns_released (q);
}

/* The number of @uri: the quark when the URI is one, else its peer number,
 * made when needed and @create is set.  With @ref, a reference is taken on
 * the number under the same lock that found it. */
GQuark
peer_ns_lookup (const gchar *uri, gboolean create, gboolean ref)
{
  /* A stream names the same few namespaces over and over: the quarks of
   * the last ones found are tried first, without the quark table's lock.
   * Quarks live for ever, so their strings stay valid here. */
  static thread_local GQuark recent[4];
  static thread_local guint recent_next;
  for (GQuark r : recent)
    if (r != 0 && strcmp (g_quark_to_string (r), uri) == 0)
      return r;

  GQuark q = g_quark_try_string (uri);
  if (q != 0)
    {
      recent[recent_next++ % G_N_ELEMENTS (recent)] = q;
      return q;
    }

  G_LOCK (peer_ns);
  if (peer_ns_by_uri == NULL)
    {
      peer_ns_by_uri = new PeerNsByUri ();
      peer_ns_by_id = new std::unordered_map<GQuark, PeerNs> ();
    }
  auto it = peer_ns_by_uri->find (std::string_view (uri));
  if (it != peer_ns_by_uri->end ())
    q = it->second;
  else if (create)
    {
      do
        next_peer_ns = (next_peer_ns + 1) | PEER_NS_BIT;
      while (peer_ns_by_id->count (next_peer_ns) != 0);
      q = next_peer_ns;
      peer_ns_by_uri->emplace (uri, q);
      peer_ns_by_id->emplace (q, PeerNs{ uri, q, 0, 0, false, {} });
    }
  if (q != 0 && ref)
    peer_ns_ref_locked (q);
  G_UNLOCK (peer_ns);
  return q;
}

/* The prefix the peer last gave an attribute of peer namespace @q, or
 * the empty string. */
std::string
peer_ns_prefix (GQuark q)
{
  std::string prefix;
  G_LOCK (peer_ns);
  if (peer_ns_by_id != NULL)
    {
      auto it = peer_ns_by_id->find (q);
      if (it != peer_ns_by_id->end ())
        prefix = it->second.prefix;
    }
  G_UNLOCK (peer_ns);
  return prefix;
}

GQuark
peer_ns_for_uri (const gchar *uri, gboolean create)
{
  return peer_ns_lookup (uri, create, FALSE);
}

void
ns_ref (GQuark q)
{
  if (!is_peer_ns (q))
    return;
  G_LOCK (peer_ns);
  peer_ns_ref_locked (q);
  G_UNLOCK (peer_ns);
}

void
peer_ns_unref (GQuark q)
{
  G_LOCK (peer_ns);
  auto it = peer_ns_by_id->find (q);
  if (it != peer_ns_by_id->end () && g_atomic_int_dec_and_test (&it->second.refs))
    peer_ns_idle_locked (it);
  G_UNLOCK (peer_ns);
}

inline void
ns_unref (GQuark q)
{
  if (is_peer_ns (q))
    peer_ns_unref (q);
}

/* The URI of a namespace number; a peer URI lives as long as its users. */
const gchar *
ns_to_string (GQuark q)
{
  if (!is_peer_ns (q))
    return g_quark_to_string (q);
  const gchar *uri = NULL;
  G_LOCK (peer_ns);
  auto it = peer_ns_by_id->find (q);
  if (it != peer_ns_by_id->end ())
    uri = it->second.uri.c_str ();
  G_UNLOCK (peer_ns);
  return uri;
}

/* A URI that a peer named first and a caller interned later has two
 * numbers; they still name one namespace. */
bool
ns_equal (GQuark a, GQuark b)
{
  if (a == b)
    return true;
  if (a == 0 || b == 0 || (!is_peer_ns (a) && !is_peer_ns (b)))
    return false;
  return muvex_strdiff (ns_to_string (a), ns_to_string (b)) == FALSE;
}

struct MuvexNsPrefix {
  const gchar *ns_urn;
  gchar *prefix;
  GQuark ns;
};

GHashTable *user_prefixes = NULL;
GHashTable *default_prefixes = NULL;

const struct {
  const gchar *ns;
  const gchar *prefix;
} default_attr_ns_prefixes[] = { { MUVEX_NS_GOOGLE_AUTH, "ga" }, { NULL, NULL } };

MuvexNsPrefix *
ns_prefix_new (const gchar *urn, GQuark ns, const gchar *prefix)
{
  MuvexNsPrefix *p = g_slice_new0 (MuvexNsPrefix);
  p->ns_urn = urn;
  p->prefix = g_strdup (prefix);
  p->ns = ns;
  return p;
}

void
ns_prefix_free (gpointer data)
{
  MuvexNsPrefix *p = static_cast<MuvexNsPrefix *> (data);
  g_free (p->prefix);
  g_slice_free (MuvexNsPrefix, p);
}

void
add_prefix_to_table (GHashTable *table, GQuark ns, const gchar *prefix)
{
  MuvexNsPrefix *p = ns_prefix_new (g_quark_to_string (ns), ns, prefix);
  g_hash_table_insert (table, GUINT_TO_POINTER (ns), p);
}

gchar *
make_ns_prefix (GQuark ns)
{
  GString *prefix = g_string_new ("muvex-");
  guint n = ns;
  while (n > 0)
    {
      g_string_append_c (prefix, 'a' + (n % 26));
      n /= 26;
    }
  return g_string_free (prefix, FALSE);
}

const gchar *
ns_prefix_for_quark (GQuark ns)
{
  MuvexNsPrefix *p = NULL;

  if (user_prefixes != NULL)
    p = static_cast<MuvexNsPrefix *> (g_hash_table_lookup (user_prefixes, GUINT_TO_POINTER (ns)));
  if (p != NULL)
    return p->prefix;

  if (default_prefixes != NULL)
    p = static_cast<MuvexNsPrefix *> (g_hash_table_lookup (default_prefixes, GUINT_TO_POINTER (ns)));
  if (p != NULL)
    return p->prefix;

  if (user_prefixes == NULL)
    user_prefixes = g_hash_table_new_full (NULL, NULL, NULL, ns_prefix_free);

  /* A namespace only a peer has named keeps the prefix the peer gave it. */
  std::string peer_prefix = is_peer_ns (ns) ? peer_ns_prefix (ns) : std::string ();
  gchar *generated = peer_prefix.empty () ? make_ns_prefix (ns) : g_strdup (peer_prefix.c_str ());
  add_prefix_to_table (user_prefixes, ns, generated);
  g_free (generated);

  p = static_cast<MuvexNsPrefix *> (g_hash_table_lookup (user_prefixes, GUINT_TO_POINTER (ns)));
  return p->prefix;
}

/* Copies a string that enters a node, repairing invalid UTF-8. */
gchar *
strndup_validated (const gchar *str, gssize len)
{
  if (str == NULL)
    return NULL;
  if (len < 0)
    len = strlen (str);
  if (!g_utf8_validate (str, len, NULL))
    return muvex_make_valid_utf8 (str, len);
  /* Valid text holds no NUL in its length: copy it whole. */
  gchar *copy = static_cast<gchar *> (g_malloc (len + 1));
  memcpy (copy, str, len);
  copy[len] = '\0';
  return copy;
}

gchar *
strdup_validated (const gchar *str)
{
  return strndup_validated (str, -1);
}

/* Memory the reader cuts the elements it builds from, one after the
 * other; it goes when the reader and the last of those elements are done
 * with it.  Elements of one stanza thus share one allocation or two, yet
 * each can still be freed or kept on its own. */
constexpr gsize NODE_CHUNK_SIZE = 2048;
/* Larger elements get an allocation of their own. */
constexpr gsize CHUNK_NODE_MAX = 512;
struct NodeChunk {
  gint refs;
  gsize used;
  gsize size;
};

void
node_chunk_unref (NodeChunk *chunk)
{
  if (g_atomic_int_dec_and_test (&chunk->refs))
    g_free (chunk);
}

/* A chunk to cut from when @arena's current one is full.  The chunk
 * filled before it is kept, and cut from again from the start once the
 * elements in it are all freed: the reader holds its only reference then.
 * Stanzas read and dropped a few at a time thus take turns in two chunks
 * instead of allocating one every few stanzas. */
NodeChunk *
arena_next_chunk (MuvexNodeArena *arena)
{
  NodeChunk *next = static_cast<NodeChunk *> (arena->filled);
  if (next != NULL && g_atomic_int_get (&next->refs) == 1)
    next->used = 0;
  else
    {
      if (next != NULL)
        node_chunk_unref (next);
      next = static_cast<NodeChunk *> (g_malloc (sizeof (NodeChunk) + NODE_CHUNK_SIZE));
      next->refs = 1;
      next->used = 0;
      next->size = NODE_CHUNK_SIZE;
    }
  arena->filled = arena->chunk;
  arena->chunk = next;
  return next;
}

/* What follows each node in its allocation: where the allocation ends,
 * and the chunk it was cut from, if any.  A node the reader builds holds
 * its attribute records, their list links and their texts in the same
 * allocation; those go with the node, never on their own. */
struct NodeBlock {
  guintptr end;
  NodeChunk *chunk;
  /* The peer namespace the node's own reference is on, when the reader
   * gave it one it found without the lock. */
  PeerNs *ns_entry;
};
static_assert (sizeof (NodeChunk) % alignof (MuvexNode) == 0, "nodes follow a chunk's header aligned");
static_assert (sizeof (MuvexNode) % alignof (MuvexNodeAttribute) == 0
                   && sizeof (NodeBlock) % alignof (MuvexNodeAttribute) == 0
                   && sizeof (MuvexNodeAttribute) % alignof (GSList) == 0,
    "attribute records and links follow the node header aligned");

NodeBlock *
node_block (MuvexNode *node)
{
  return reinterpret_cast<NodeBlock *> (node + 1);
}

/* A node with all fields zero and @extra bytes of room after its header
 * (see node_block_data), cut from @arena's chunk when it is given and the
 * node is small. */
MuvexNode *
node_block_alloc (gsize extra, MuvexNodeArena *arena = NULL)
{
  gsize size = sizeof (MuvexNode) + sizeof (NodeBlock) + extra;
  MuvexNode *node;
  NodeChunk *chunk = NULL;

  if (arena != NULL && size <= CHUNK_NODE_MAX)
    {
      size = (size + alignof (MuvexNode) - 1) & ~(alignof (MuvexNode) - 1);
      chunk = static_cast<NodeChunk *> (arena->chunk);
      if (chunk == NULL || chunk->size - chunk->used < size)
        chunk = arena_next_chunk (arena);
      node = reinterpret_cast<MuvexNode *> (reinterpret_cast<gchar *> (chunk + 1) + chunk->used);
      chunk->used += size;
      g_atomic_int_inc (&chunk->refs);
    }
  else
    node = static_cast<MuvexNode *> (g_malloc (size));

  memset (node, 0, sizeof (MuvexNode));
  node_block (node)->end = reinterpret_cast<guintptr> (node) + size;
  node_block (node)->chunk = chunk;
  node_block (node)->ns_entry = NULL;
  return node;
}

/* Drops @node's reference on its namespace. */
void
node_ns_unref (MuvexNode *node)
{
  NodeBlock *block = node_block (node);
  if (block->ns_entry != NULL)
    {
      peer_ns_entry_unref (block->ns_entry);
      block->ns_entry = NULL;
    }
  else
    ns_unref (node->ns);
}

/* Whether @text lies in the chunk @node was cut from: a parsed element's
 * text may follow it there, and then goes with the chunk. */
bool
in_node_chunk (MuvexNode *node, const gchar *text)
{
  NodeChunk *chunk = node_block (node)->chunk;
  if (chunk == NULL)
    return false;
  const gchar *data = reinterpret_cast<const gchar *> (chunk + 1);
  return text >= data && text < data + chunk->size;
}

/* Frees the text of @node. */
void
content_free (MuvexNode *node)
{
  if (node->content != NULL && !in_node_chunk (node, node->content))
    g_free (node->content);
  node->content = NULL;
}

/* Gives back the memory of @node itself. */
void
node_block_free (MuvexNode *node)
{
  NodeChunk *chunk = node_block (node)->chunk;
  if (chunk != NULL)
    node_chunk_unref (chunk);
  else
    g_free (node);
}

gchar *
node_block_data (MuvexNode *node)
{
  return reinterpret_cast<gchar *> (node_block (node) + 1);
}

/* Whether @p lies inside @node's own allocation. */
bool
in_node_block (MuvexNode *node, const void *p)
{
  guintptr at = reinterpret_cast<guintptr> (p);
  return at > reinterpret_cast<guintptr> (node) && at < node_block (node)->end;
}

MuvexNode *
new_node (const gchar *name, GQuark ns)
{
  g_return_val_if_fail (name != NULL, NULL);
  g_return_val_if_fail (ns != 0, NULL);

  /* The name lives in the node's own allocation. */
  gsize size = strlen (name);
  gchar *repaired = NULL;
  if (!g_utf8_validate (name, size, NULL))
    {
      name = repaired = muvex_make_valid_utf8 (name, size);
      size = strlen (name);
    }
  MuvexNode *result = node_block_alloc (size + 1);
  result->name = node_block_data (result);
  memcpy (result->name, name, size);
  result->name[size] = '\0';
  g_free (repaired);
  result->ns = ns;
  ns_ref (ns);
  return result;
}

/* A new attribute record holding copies of @key and @value, valid UTF-8
 * already, in the same allocation. */
MuvexNodeAttribute *
attribute_alloc_valid (const gchar *key, gsize key_size, const gchar *value, gsize value_size)
{
  MuvexNodeAttribute *a = static_cast<MuvexNodeAttribute *> (
      g_malloc (sizeof (MuvexNodeAttribute) + key_size + value_size + 2));
  a->key = reinterpret_cast<gchar *> (a + 1);
  memcpy (a->key, key, key_size);
  a->key[key_size] = '\0';
  a->value = a->key + key_size + 1;
  memcpy (a->value, value, value_size);
  a->value[value_size] = '\0';
  a->prefix = NULL;
  a->ns = 0;
  return a;
}

/* The same for @key and the @value_size bytes of @value, both made valid
 * UTF-8. */
MuvexNodeAttribute *
attribute_alloc (const gchar *key, const gchar *value, gsize value_size)
{
  gsize key_size = strlen (key);
  gchar *key_repaired = NULL, *value_repaired = NULL;
  if (!g_utf8_validate (key, key_size, NULL))
    {
      key = key_repaired = muvex_make_valid_utf8 (key, key_size);
      key_size = strlen (key);
    }
  if (!g_utf8_validate (value, value_size, NULL))
    {
      value = value_repaired = muvex_make_valid_utf8 (value, value_size);
      value_size = strlen (value);
    }
  MuvexNodeAttribute *a = attribute_alloc_valid (key, key_size, value, value_size);
  g_free (key_repaired);
  g_free (value_repaired);
  return a;
}

/* Frees attribute @a of @owner. */
void
attribute_free (MuvexNode *owner, MuvexNodeAttribute *a)
{
  ns_unref (a->ns);
  if (a->prefix != NULL && !in_node_block (owner, a->prefix))
    g_free (a->prefix);
  if (!in_node_block (owner, a))
    g_free (a);
}

/* Frees the links of @node's attribute list (not the records); the links
 * of a parsed node's first attributes live in its own allocation. */
void
attribute_links_free (MuvexNode *node)
{
  for (GSList *l = node->attributes, *next; l != NULL; l = next)
    {
      next = l->next;
      if (!in_node_block (node, l))
        g_slist_free_1 (l);
    }
  node->attributes = NULL;
}

GQuark
quark_for_query (const gchar *ns)
{
  if (ns == NULL)
    return 0;
  GQuark q = peer_ns_for_uri (ns, FALSE);
  return q != 0 ? q : g_quark_from_string (ns);
}

MuvexNodeAttribute *
find_attribute (MuvexNode *node, const gchar *key, GQuark ns)
{
  for (GSList *l = node->attributes; l != NULL; l = l->next)
    {
      MuvexNodeAttribute *a = static_cast<MuvexNodeAttribute *> (l->data);
      if (ns != 0 && !ns_equal (a->ns, ns))
        continue;
      if (strcmp (a->key, key) == 0)
        return a;
    }
  return NULL;
}

MuvexNode *
find_child (MuvexNode *node, const gchar *name, GQuark ns)
{
  for (GSList *l = node->children; l != NULL; l = l->next)
    {
      MuvexNode *c = static_cast<MuvexNode *> (l->data);
      if (ns != 0 && !ns_equal (c->ns, ns))
        continue;
      if (name == NULL || strcmp (c->name, name) == 0)
        return c;
    }
  return NULL;
}

/* TRUE when every attribute of @left appears on @right with an equal value:
 * one of the same key, in the same namespace when the attribute of @left
 * has one.  Any such attribute of @right will do, not only the first of
 * that key: a node whose attribute without a namespace comes after one of
 * the same key in a namespace is still equal to its copy. */
gboolean
attributes_contained (MuvexNode *left, MuvexNode *right)
{
  for (GSList *l = left->attributes; l != NULL; l = l->next)
    {
      MuvexNodeAttribute *a = static_cast<MuvexNodeAttribute *> (l->data);
      GSList *m = right->attributes;
      for (; m != NULL; m = m->next)
        {
          MuvexNodeAttribute *b = static_cast<MuvexNodeAttribute *> (m->data);
          if ((a->ns == 0 || ns_equal (b->ns, a->ns)) && strcmp (a->key, b->key) == 0
              && !muvex_strdiff (a->value, b->value))
            break;
        }
      if (m == NULL)
        return FALSE;
    }
  return TRUE;
}

void
node_to_string (MuvexNode *node, GQuark parent_ns, const gchar *indent, GString *str)
{
  g_string_append_printf (str, "%s* %s", indent, node->name);

  if (!ns_equal (node->ns, parent_ns))
    g_string_append_printf (str, " xmlns='%s'", ns_to_string (node->ns));

  for (GSList *l = node->attributes; l != NULL; l = l->next)
    {
      MuvexNodeAttribute *a = static_cast<MuvexNodeAttribute *> (l->data);
      g_string_append_c (str, ' ');
      if (a->ns != 0)
        g_string_append_printf (str, "xmlns:%s='%s' ", a->prefix, ns_to_string (a->ns));
      if (a->prefix != NULL)
        g_string_append_printf (str, "%s:", a->prefix);
      g_string_append_printf (str, "%s='%s'", a->key, a->value);
    }
  g_string_append_c (str, '\n');

  gchar *child_indent = g_strdup_printf ("%s    ", indent);

  if (node->content != NULL && *node->content != '\0')
    g_string_append_printf (str, "%s\"%s\"\n", child_indent, node->content);

  for (GSList *l = node->children; l != NULL; l = l->next)
    node_to_string (static_cast<MuvexNode *> (l->data), node->ns, child_indent, str);

  g_free (child_indent);
}

} // namespace

extern "C" {

gsize
_muvex_node_peer_namespace_count (void)
{
  gsize n = 0;
  G_LOCK (peer_ns);
  if (peer_ns_by_id != NULL)
    for (const auto &entry : *peer_ns_by_id)
      if (guint (g_atomic_int_get (&entry.second.refs)) > entry.second.holds)
        n++;
  G_UNLOCK (peer_ns);
  return n;
}

gsize
_muvex_node_peer_namespaces_kept (void)
{
  G_LOCK (peer_ns);
  gsize n = peer_ns_by_id != NULL ? peer_ns_by_id->size () : 0;
  G_UNLOCK (peer_ns);
  return n;
}

const gchar *
_muvex_node_ns_to_string (GQuark ns)
{
  return ns_to_string (ns);
}

gboolean
_muvex_node_ns_equal (GQuark a, GQuark b)
{
  return ns_equal (a, b);
}

void
muvex_node_init (void)
{
  if (user_prefixes == NULL)
    user_prefixes = g_hash_table_new_full (NULL, NULL, NULL, ns_prefix_free);

  if (default_prefixes == NULL)
    {
      default_prefixes = g_hash_table_new_full (NULL, NULL, NULL, ns_prefix_free);
      for (guint i = 0; default_attr_ns_prefixes[i].ns != NULL; i++)
        add_prefix_to_table (default_prefixes, g_quark_from_string (default_attr_ns_prefixes[i].ns),
            default_attr_ns_prefixes[i].prefix);
    }
}

void
muvex_node_deinit (void)
{
  g_clear_pointer (&user_prefixes, g_hash_table_unref);
  g_clear_pointer (&default_prefixes, g_hash_table_unref);
}

MuvexNode *
muvex_node_new (const gchar *name, const gchar *ns)
{
  g_return_val_if_fail (ns != NULL, NULL);
  return new_node (name, g_quark_from_string (ns));
}

void
muvex_node_free (MuvexNode *node)
{
  /* Iterative, so that a deeply nested tree cannot exhaust the stack: the
   * children of each freed node wait on a stack of nodes still to free. */
  MuvexNode *stack_here[32];
  MuvexNode **stack = stack_here;
  gsize size = G_N_ELEMENTS (stack_here), top = 0;

  for (MuvexNode *n = node; n != NULL; n = top > 0 ? stack[--top] : NULL)
    {
      content_free (n);
      if (n->language != NULL)
        g_free (n->language);
      node_ns_unref (n);

      for (GSList *l = n->attributes; l != NULL; l = l->next)
        attribute_free (n, static_cast<MuvexNodeAttribute *> (l->data));
      attribute_links_free (n);

      for (GSList *l = n->children; l != NULL; l = l->next)
        {
          if (top == size)
            {
              MuvexNode **larger = g_new (MuvexNode *, size * 2);
              memcpy (larger, stack, size * sizeof *stack);
              if (stack != stack_here)
                g_free (stack);
              stack = larger;
              size *= 2;
            }
          stack[top++] = static_cast<MuvexNode *> (l->data);
        }
      if (n->children != NULL)
        g_slist_free (n->children);

      node_block_free (n);
    }

  if (stack != stack_here)
    g_free (stack);
}

MuvexNode *
_muvex_node_copy (MuvexNode *node)
{
  g_return_val_if_fail (node != NULL, NULL);

  MuvexNode *result = new_node (node->name, node->ns);
  result->content = g_strdup (node->content);
  result->language = g_strdup (node->language);

  for (GSList *l = node->attributes; l != NULL; l = l->next)
    {
      MuvexNodeAttribute *a = static_cast<MuvexNodeAttribute *> (l->data);
      MuvexNodeAttribute *b = attribute_alloc (a->key, a->value, strlen (a->value));
      b->prefix = g_strdup (a->prefix);
      b->ns = a->ns;
      ns_ref (b->ns);
      result->attributes = g_slist_prepend (result->attributes, b);
    }
  result->attributes = g_slist_reverse (result->attributes);

  for (GSList *l = node->children; l != NULL; l = l->next)
    result->children
        = g_slist_prepend (result->children, _muvex_node_copy (static_cast<MuvexNode *> (l->data)));
  result->children = g_slist_reverse (result->children);

  return result;
}

const gchar *
muvex_node_get_attribute_ns (MuvexNode *node, const gchar *key, const gchar *ns)
{
  g_return_val_if_fail (node != NULL, NULL);
  g_return_val_if_fail (key != NULL, NULL);

  MuvexNodeAttribute *a = find_attribute (node, key, quark_for_query (ns));
  return a != NULL ? a->value : NULL;
}

const gchar *
muvex_node_get_attribute (MuvexNode *node, const gchar *key)
{
  return muvex_node_get_attribute_ns (node, key, NULL);
}

MuvexNodeAttribute *
_muvex_node_attribute_new (const gchar *key, const gchar *value, gsize value_size, const gchar *ns)
{
  MuvexNodeAttribute *a = attribute_alloc (key, value, value_size);

  if (ns != NULL)
    a->ns = g_quark_from_string (ns);
  if (ns != NULL && *ns != '\0')
    a->prefix = g_strdup (ns_prefix_for_quark (a->ns));
  return a;
}

void
_muvex_node_add_attributes (MuvexNode *node, MuvexNodeAttribute **attrs, gsize n_attrs)
{
  /* The same replacement rule as muvex_node_set_attribute_n_ns applied to
   * each record in turn, with the live attributes indexed by key and by
   * key and namespace so that an element with many attributes is built in
   * n log n rather than n squared. */
  if (node->attributes == NULL && n_attrs <= SMALL_ATTRIBUTE_COUNT)
    {
      /* The usual element: a few attributes on a new node, compared
       * pairwise without building the indexes. */
      for (gsize i = 0; i < n_attrs; i++)
        {
          MuvexNodeAttribute *a = attrs[i];
          if (a == NULL)
            continue;
          for (gsize j = 0; j < i; j++)
            {
              MuvexNodeAttribute *o = attrs[j];
              if (o != NULL && (a->ns == 0 || a->ns == o->ns) && strcmp (a->key, o->key) == 0)
                {
                  attribute_free (node, o);
                  attrs[j] = NULL;
                  break;
                }
            }
        }
      for (gsize i = n_attrs; i > 0; i--)
        if (attrs[i - 1] != NULL)
          node->attributes = g_slist_prepend (node->attributes, attrs[i - 1]);
      return;
    }

  std::vector<MuvexNodeAttribute *> all;
  for (GSList *l = node->attributes; l != NULL; l = l->next)
    all.push_back (static_cast<MuvexNodeAttribute *> (l->data));
  attribute_links_free (node);
  all.insert (all.end (), attrs, attrs + n_attrs);

  std::unordered_map<std::string, std::set<gsize>> by_key;
  std::map<std::pair<std::string, GQuark>, std::set<gsize>> by_key_ns;

  for (gsize i = 0; i < all.size (); i++)
    {
      MuvexNodeAttribute *a = all[i];
      std::set<gsize> *matches = NULL;
      if (a->ns != 0)
        {
          auto it = by_key_ns.find ({ a->key, a->ns });
          if (it != by_key_ns.end ())
            matches = &it->second;
        }
      else
        {
          auto it = by_key.find (a->key);
          if (it != by_key.end ())
            matches = &it->second;
        }

      if (matches != NULL && !matches->empty ())
        {
          gsize old = *matches->begin ();
          MuvexNodeAttribute *o = all[old];
          by_key[o->key].erase (old);
          by_key_ns[{ o->key, o->ns }].erase (old);
          attribute_free (node, o);
          all[old] = NULL;
        }

      by_key[a->key].insert (i);
      by_key_ns[{ a->key, a->ns }].insert (i);
    }

  for (gsize i = all.size (); i > 0; i--)
    if (all[i - 1] != NULL)
      node->attributes = g_slist_prepend (node->attributes, all[i - 1]);
}

void
_muvex_node_arena_clear (MuvexNodeArena *arena)
{
  if (arena->chunk != NULL)
    node_chunk_unref (static_cast<NodeChunk *> (arena->chunk));
  if (arena->filled != NULL)
    node_chunk_unref (static_cast<NodeChunk *> (arena->filled));
  arena->chunk = NULL;
  arena->filled = NULL;
}

MuvexNode *
_muvex_node_new_parsed (MuvexNodeArena *arena, const gchar *name, gsize name_len, GQuark ns, gpointer ns_hold,
    const MuvexParsedAttribute *attrs, gsize n_attrs)
{
  if (n_attrs > SMALL_ATTRIBUTE_COUNT)
    {
      /* Many attributes: records of their own, indexed while added. */
      MuvexNode *node = _muvex_node_new_parsed (arena, name, name_len, ns, ns_hold, NULL, 0);
      std::vector<MuvexNodeAttribute *> records (n_attrs);
      for (gsize i = 0; i < n_attrs; i++)
        {
          const MuvexParsedAttribute &p = attrs[i];
          MuvexNodeAttribute *a = attribute_alloc_valid (p.key, p.key_len, p.value, p.value_len);
          a->ns = p.ns;
          if (p.prefix != NULL)
            a->prefix = g_strndup (p.prefix, p.prefix_len);
          records[i] = a;
        }
      _muvex_node_add_attributes (node, records.data (), n_attrs);
      return node;
    }

  /* An attribute replaces an earlier one as in _muvex_node_add_attributes;
   * the survivors and all texts go into the node's allocation. */
  bool replaced[SMALL_ATTRIBUTE_COUNT] = {};
  gsize live = 0;
  gsize extra = name_len + 1;
  for (gsize i = 0; i < n_attrs; i++)
    {
      const MuvexParsedAttribute &a = attrs[i];
      for (gsize j = 0; j < i; j++)
        {
          const MuvexParsedAttribute &o = attrs[j];
          if (!replaced[j] && (a.ns == 0 || a.ns == o.ns) && a.key_len == o.key_len && a.key[0] == o.key[0]
              && memcmp (a.key, o.key, a.key_len) == 0)
            {
              replaced[j] = true;
              ns_unref (o.ns);
              live--;
              extra -= sizeof (MuvexNodeAttribute) + sizeof (GSList) + o.key_len + o.value_len + 2
                       + (o.prefix != NULL ? o.prefix_len + 1 : 0);
              break;
            }
        }
      live++;
      extra += sizeof (MuvexNodeAttribute) + sizeof (GSList) + a.key_len + a.value_len + 2
               + (a.prefix != NULL ? a.prefix_len + 1 : 0);
    }

  MuvexNode *node = node_block_alloc (extra, arena);
  node->ns = ns;
  node_block (node)->ns_entry = static_cast<PeerNs *> (ns_hold);
  MuvexNodeAttribute *record = reinterpret_cast<MuvexNodeAttribute *> (node_block_data (node)) + live;
  GSList *link = reinterpret_cast<GSList *> (record) + live;
  gchar *text = reinterpret_cast<gchar *> (link);
  auto copy = [&text] (const gchar *from, gsize len) {
    gchar *to = text;
    /* Names and values are short: copied in two overlapping moves rather
     * than by a call. */
    if (len >= 8 && len <= 16)
      {
        memcpy (to, from, 8);
        memcpy (to + len - 8, from + len - 8, 8);
      }
    else if (len >= 4 && len < 8)
      {
        memcpy (to, from, 4);
        memcpy (to + len - 4, from + len - 4, 4);
      }
    else if (len < 4)
      for (gsize i = 0; i < len; i++)
        to[i] = from[i];
    else
      memcpy (to, from, len);
    to[len] = '\0';
    text += len + 1;
    return to;
  };
  node->name = copy (name, name_len);
  for (gsize i = n_attrs; i > 0; i--)
    {
      const MuvexParsedAttribute &p = attrs[i - 1];
      if (replaced[i - 1])
        continue;
      MuvexNodeAttribute *a = --record;
      a->key = copy (p.key, p.key_len);
      a->value = copy (p.value, p.value_len);
      a->prefix = p.prefix != NULL ? copy (p.prefix, p.prefix_len) : NULL;
      a->ns = p.ns;
      --link;
      link->data = a;
      link->next = node->attributes;
      node->attributes = link;
    }
  return node;
}

void
_muvex_node_append_parsed_child (MuvexNode *node, GSList **last, MuvexNode *child)
{
  if (*last == NULL && node->children != NULL)
    *last = g_slist_last (node->children);

  GSList *link = g_slice_new (GSList);
  link->data = child;
  link->next = NULL;
  if (*last != NULL)
    (*last)->next = link;
  else
    node->children = link;
  *last = link;
}

void
_muvex_node_set_parsed_content (MuvexNodeArena *arena, MuvexNode *node, const gchar *text, gsize len)
{
  if (node->content != NULL)
    {
      muvex_node_append_content_n (node, text, len);
      return;
    }
  /* A short text goes right after the element when the element's chunk
   * is still the one being filled, and lives as long as the element's
   * hold on it. */
  NodeChunk *chunk = node_block (node)->chunk;
  gsize size = (len + 1 + alignof (MuvexNode) - 1) & ~(alignof (MuvexNode) - 1);
  if (chunk != NULL && chunk == arena->chunk && len < CHUNK_NODE_MAX && chunk->size - chunk->used >= size)
    {
      node->content = reinterpret_cast<gchar *> (chunk + 1) + chunk->used;
      chunk->used += size;
    }
  else
    node->content = static_cast<gchar *> (g_malloc (len + 1));
  memcpy (node->content, text, len);
  node->content[len] = '\0';
}

GQuark
_muvex_node_ns_for_peer_uri (const gchar *uri)
{
  return peer_ns_lookup (uri, TRUE, TRUE);
}

GQuark
_muvex_node_quark_horizon (void)
{
  /* Quarks are numbered from 1 up, with no gaps: look for the first
   * number without a string, from the last one found. */
  static gint known_used = 0;
  GQuark low = MAX (g_atomic_int_get (&known_used), 0), step = 1;
  while (g_quark_to_string (low + step) != NULL)
    {
      low += step;
      step *= 2;
    }
  /* low is in use (or 0); low + step is not. */
  GQuark high = low + step;
  while (high - low > 1)
    {
      GQuark mid = low + (high - low) / 2;
      if (g_quark_to_string (mid) != NULL)
        low = mid;
      else
        high = mid;
    }
  g_atomic_int_set (&known_used, gint (low));
  return high;
}

gpointer
_muvex_node_ns_hold (GQuark ns)
{
  if (!is_peer_ns (ns))
    return NULL;
  PeerNs *entry = NULL;
  G_LOCK (peer_ns);
  auto it = peer_ns_by_id->find (ns);
  if (it != peer_ns_by_id->end ())
    {
      entry = &it->second;
      g_atomic_int_inc (&entry->refs);
      entry->holds++;
    }
  G_UNLOCK (peer_ns);
  return entry;
}

void
_muvex_node_ns_ref_held (gpointer hold)
{
  g_atomic_int_inc (&static_cast<PeerNs *> (hold)->refs);
}

void
_muvex_node_ns_release_hold (gpointer hold)
{
  PeerNs *entry = static_cast<PeerNs *> (hold);
  G_LOCK (peer_ns);
  entry->holds--;
  GQuark q = entry->id;
  if (g_atomic_int_dec_and_test (&entry->refs))
    {
      auto it = peer_ns_by_id->find (q);
      if (it != peer_ns_by_id->end ())
        peer_ns_idle_locked (it);
    }
  G_UNLOCK (peer_ns);
}

gboolean
_muvex_node_ns_ref (GQuark ns)
{
  if (!is_peer_ns (ns))
    return TRUE;
  G_LOCK (peer_ns);
  bool known = peer_ns_ref_locked (ns);
  G_UNLOCK (peer_ns);
  return known;
}

gboolean
_muvex_node_ns_register_prefix (GQuark ns, const gchar *prefix)
{
  if (is_peer_ns (ns))
    {
      /* Its prefix is kept with the namespace's record, which lives as
       * long as the peer's nodes use it. */
      G_LOCK (peer_ns);
      if (peer_ns_by_id != NULL)
        {
          auto it = peer_ns_by_id->find (ns);
          if (it != peer_ns_by_id->end () && it->second.prefix != prefix)
            it->second.prefix = prefix;
        }
      G_UNLOCK (peer_ns);
      return FALSE;
    }
  /* A stream repeats its prefixes: one already registered stays, and so
   * does the string callers were given for it. */
  MuvexNsPrefix *p = NULL;
  if (user_prefixes != NULL)
    p = static_cast<MuvexNsPrefix *> (g_hash_table_lookup (user_prefixes, GUINT_TO_POINTER (ns)));
  if (p == NULL || strcmp (p->prefix, prefix) != 0)
    muvex_node_attribute_ns_set_prefix (ns, prefix);
  return TRUE;
}

void
muvex_node_set_attribute_n_ns (
    MuvexNode *node, const gchar *key, const gchar *value, gsize value_size, const gchar *ns)
{
  g_return_if_fail (node != NULL);
  g_return_if_fail (key != NULL);
  g_assert (value != NULL);

  MuvexNodeAttribute *a = _muvex_node_attribute_new (key, value, value_size, ns);

  for (GSList *l = node->attributes; l != NULL; l = l->next)
    {
      MuvexNodeAttribute *old = static_cast<MuvexNodeAttribute *> (l->data);
      if (a->ns != 0 && !ns_equal (old->ns, a->ns))
        continue;
      if (strcmp (old->key, a->key) == 0)
        {
          attribute_free (node, old);
          node->attributes = g_slist_remove_link (node->attributes, l);
          if (!in_node_block (node, l))
            g_slist_free_1 (l);
          break;
        }
    }

  node->attributes = g_slist_append (node->attributes, a);
}

void
muvex_node_set_attribute (MuvexNode *node, const gchar *key, const gchar *value)
{
  g_assert (value != NULL);
  muvex_node_set_attribute_n_ns (node, key, value, strlen (value), NULL);
}

void
muvex_node_set_attribute_n (MuvexNode *node, const gchar *key, const gchar *value, gsize value_size)
{
  muvex_node_set_attribute_n_ns (node, key, value, value_size, NULL);
}

void
muvex_node_set_attribute_ns (MuvexNode *node, const gchar *key, const gchar *value, const gchar *ns)
{
  g_assert (value != NULL);
  muvex_node_set_attribute_n_ns (node, key, value, strlen (value), ns);
}

void
muvex_node_set_attributes (MuvexNode *node, const gchar *key, ...)
{
  g_return_if_fail (key != NULL);

  va_list ap;
  va_start (ap, key);
  for (const gchar *k = key; k != NULL; k = va_arg (ap, const gchar *))
    {
      const gchar *v = va_arg (ap, const gchar *);
      muvex_node_set_attribute (node, k, v);
    }
  va_end (ap);
}

void
muvex_node_each_attribute (MuvexNode *node, muvex_node_each_attr_func func, gpointer user_data)
{
  g_return_if_fail (node != NULL);

  for (GSList *l = node->attributes; l != NULL; l = l->next)
    {
      MuvexNodeAttribute *a = static_cast<MuvexNodeAttribute *> (l->data);
      const gchar *ns = a->ns != 0 ? ns_to_string (a->ns) : NULL;
      if (!func (a->key, a->value, a->prefix, ns, user_data))
        return;
    }
}

const gchar *
muvex_node_attribute_ns_get_prefix_from_quark (GQuark ns)
{
  if (ns == 0)
    return NULL;
  return ns_prefix_for_quark (ns);
}

const gchar *
muvex_node_attribute_ns_get_prefix_from_urn (const gchar *urn)
{
  if (urn == NULL || *urn == '\0')
    return NULL;
  return ns_prefix_for_quark (quark_for_query (urn));
}

void
muvex_node_attribute_ns_set_prefix (GQuark ns, const gchar *prefix)
{
  if (user_prefixes == NULL)
    user_prefixes = g_hash_table_new_full (NULL, NULL, NULL, ns_prefix_free);
  add_prefix_to_table (user_prefixes, ns, prefix);
}

MuvexNode *
muvex_node_add_child_with_content_ns_q (MuvexNode *node, const gchar *name, const gchar *content, GQuark ns)
{
  g_return_val_if_fail (node != NULL, NULL);

  MuvexNode *child = new_node (name, ns != 0 ? ns : node->ns);
  if (child == NULL)
    return NULL;
  child->content = strdup_validated (content);
  node->children = g_slist_append (node->children, child);
  return child;
}

MuvexNode *
muvex_node_add_child_with_content_ns (
    MuvexNode *node, const gchar *name, const gchar *content, const gchar *ns)
{
  return muvex_node_add_child_with_content_ns_q (node, name, content, quark_for_query (ns));
}

MuvexNode *
muvex_node_add_child_with_content (MuvexNode *node, const gchar *name, const gchar *content)
{
  return muvex_node_add_child_with_content_ns_q (node, name, content, 0);
}

MuvexNode *
muvex_node_add_child (MuvexNode *node, const gchar *name)
{
  return muvex_node_add_child_with_content_ns_q (node, name, NULL, 0);
}

MuvexNode *
muvex_node_add_child_ns (MuvexNode *node, const gchar *name, const gchar *ns)
{
  return muvex_node_add_child_with_content_ns_q (node, name, NULL, quark_for_query (ns));
}

MuvexNode *
muvex_node_add_child_ns_q (MuvexNode *node, const gchar *name, GQuark ns)
{
  return muvex_node_add_child_with_content_ns_q (node, name, NULL, ns);
}

MuvexNode *
muvex_node_get_child_ns (MuvexNode *node, const gchar *name, const gchar *ns)
{
  g_return_val_if_fail (node != NULL, NULL);
  return find_child (node, name, quark_for_query (ns));
}

MuvexNode *
muvex_node_get_child (MuvexNode *node, const gchar *name)
{
  return muvex_node_get_child_ns (node, name, NULL);
}

MuvexNode *
muvex_node_get_first_child (MuvexNode *node)
{
  g_return_val_if_fail (node != NULL, NULL);
  return node->children != NULL ? static_cast<MuvexNode *> (node->children->data) : NULL;
}

MuvexNode *
muvex_node_get_first_child_ns (MuvexNode *node, const gchar *ns)
{
  g_return_val_if_fail (node != NULL, NULL);
  g_return_val_if_fail (ns != NULL, NULL);
  return find_child (node, NULL, quark_for_query (ns));
}

const gchar *
muvex_node_get_content_from_child_ns (MuvexNode *node, const gchar *name, const gchar *ns)
{
  MuvexNode *child = muvex_node_get_child_ns (node, name, ns);
  return child != NULL ? child->content : NULL;
}

const gchar *
muvex_node_get_content_from_child (MuvexNode *node, const gchar *name)
{
  return muvex_node_get_content_from_child_ns (node, name, NULL);
}

void
muvex_node_each_child (MuvexNode *node, muvex_node_each_child_func func, gpointer user_data)
{
  g_return_if_fail (node != NULL);

  for (GSList *l = node->children; l != NULL; l = l->next)
    if (!func (static_cast<MuvexNode *> (l->data), user_data))
      return;
}

const gchar *
muvex_node_get_ns (MuvexNode *node)
{
  g_return_val_if_fail (node != NULL, NULL);
  return ns_to_string (node->ns);
}

gboolean
muvex_node_has_ns_q (MuvexNode *node, GQuark ns)
{
  g_return_val_if_fail (node != NULL, FALSE);
  return ns_equal (node->ns, ns);
}

gboolean
muvex_node_has_ns (MuvexNode *node, const gchar *ns)
{
  g_return_val_if_fail (node != NULL, FALSE);
  g_return_val_if_fail (ns != NULL, FALSE);
  GQuark q = peer_ns_for_uri (ns, FALSE);
  return q != 0 && ns_equal (node->ns, q);
}

gboolean
muvex_node_matches_q (MuvexNode *node, const gchar *name, GQuark ns)
{
  g_return_val_if_fail (node != NULL, FALSE);
  g_return_val_if_fail (name != NULL, FALSE);
  g_return_val_if_fail (ns != 0, FALSE);
  return ns_equal (node->ns, ns) && strcmp (node->name, name) == 0;
}

gboolean
muvex_node_matches (MuvexNode *node, const gchar *name, const gchar *ns)
{
  g_return_val_if_fail (node != NULL, FALSE);
  g_return_val_if_fail (name != NULL, FALSE);
  g_return_val_if_fail (ns != NULL, FALSE);
  GQuark q = peer_ns_for_uri (ns, FALSE);
  return q != 0 && muvex_node_matches_q (node, name, q);
}

const gchar *
muvex_node_get_language (MuvexNode *node)
{
  g_return_val_if_fail (node != NULL, NULL);
  return node->language;
}

void
muvex_node_set_language_n (MuvexNode *node, const gchar *lang, gsize lang_size)
{
  g_return_if_fail (node != NULL);
  g_free (node->language);
  node->language = lang != NULL ? strndup_validated (lang, lang_size) : NULL;
}

void
muvex_node_set_language (MuvexNode *node, const gchar *lang)
{
  g_return_if_fail (node != NULL);
  g_free (node->language);
  node->language = strdup_validated (lang);
}

void
muvex_node_set_content (MuvexNode *node, const gchar *content)
{
  g_return_if_fail (node != NULL);
  gchar *copy = strdup_validated (content);
  content_free (node);
  node->content = copy;
}

void
muvex_node_append_content_n (MuvexNode *node, const gchar *content, gssize size)
{
  g_return_if_fail (node != NULL);
  g_return_if_fail (content != NULL);

  if (node->content == NULL)
    {
      node->content = strndup_validated (content, size);
      return;
    }

  if (size < 0)
    size = strlen (content);

  gchar *repaired = NULL;
  if (!g_utf8_validate (content, size, NULL))
    {
      repaired = muvex_make_valid_utf8 (content, size);
      content = repaired;
      size = strlen (repaired);
    }

  gsize old_len = strlen (node->content);
  gchar *joined = static_cast<gchar *> (g_malloc (old_len + size + 1));
  memcpy (joined, node->content, old_len);
  memcpy (joined + old_len, content, size);
  joined[old_len + size] = '\0';

  content_free (node);
  node->content = joined;
  g_free (repaired);
}

void
muvex_node_append_content (MuvexNode *node, const gchar *content)
{
  muvex_node_append_content_n (node, content, -1);
}

void
muvex_node_iter_init (MuvexNodeIter *iter, MuvexNode *node, const gchar *name, const gchar *ns)
{
  g_return_if_fail (iter != NULL);
  g_return_if_fail (node != NULL);

  iter->node = node;
  iter->pending = node->children;
  iter->current = NULL;
  iter->name = name;
  iter->ns = quark_for_query (ns);
}

gboolean
muvex_node_iter_next (MuvexNodeIter *iter, MuvexNode **next)
{
  g_return_val_if_fail (iter != NULL, FALSE);

  while (iter->pending != NULL)
    {
      MuvexNode *c = static_cast<MuvexNode *> (iter->pending->data);
      iter->current = iter->pending;
      iter->pending = iter->pending->next;

      if (iter->ns != 0 && !ns_equal (c->ns, iter->ns))
        continue;
      if (iter->name != NULL && strcmp (c->name, iter->name) != 0)
        continue;

      if (next != NULL)
        *next = c;
      return TRUE;
    }

  iter->current = NULL;
  return FALSE;
}

void
muvex_node_iter_remove (MuvexNodeIter *iter)
{
  g_return_if_fail (iter != NULL);
  g_return_if_fail (iter->node != NULL);
  g_return_if_fail (iter->current != NULL);
  g_assert (iter->current->data != NULL);

  muvex_node_free (static_cast<MuvexNode *> (iter->current->data));
  iter->node->children = g_slist_delete_link (iter->node->children, iter->current);
  iter->current = NULL;
}

void
muvex_node_add_build_va (MuvexNode *node, va_list ap)
{
  GSList *stack = g_slist_prepend (NULL, node);
  gint tag;

  while ((tag = va_arg (ap, gint)) != 0)
    {
      switch (tag)
        {
          case MUVEX_NODE_OPEN: {
            const gchar *name = va_arg (ap, const gchar *);
            BUILD_CHECK (name != NULL);
            BUILD_CHECK (stack != NULL);
            MuvexNode *child = muvex_node_add_child (static_cast<MuvexNode *> (stack->data), name);
            stack = g_slist_prepend (stack, child);
            break;
          }
        case MUVEX_NODE_CLOSE:
          stack = g_slist_delete_link (stack, stack);
          g_warn_if_fail (stack != NULL);
          break;
          case MUVEX_NODE_ATTR: {
            const gchar *key = va_arg (ap, const gchar *);
            const gchar *value = va_arg (ap, const gchar *);
            BUILD_CHECK (key != NULL);
            BUILD_CHECK (value != NULL);
            BUILD_CHECK (stack != NULL);
            muvex_node_set_attribute (static_cast<MuvexNode *> (stack->data), key, value);
            break;
          }
          case MUVEX_NODE_CONTENT: {
            const gchar *text = va_arg (ap, const gchar *);
            BUILD_CHECK (stack != NULL);
            muvex_node_set_content (static_cast<MuvexNode *> (stack->data), text);
            break;
          }
          case MUVEX_NODE_NAMESPACE: {
            const gchar *ns = va_arg (ap, const gchar *);
            BUILD_CHECK (ns != NULL);
            BUILD_CHECK (stack != NULL);
            MuvexNode *current = static_cast<MuvexNode *> (stack->data);
            node_ns_unref (current);
            current->ns = g_quark_from_string (ns);
            break;
          }
          case MUVEX_NODE_LANG: {
            const gchar *lang = va_arg (ap, const gchar *);
            BUILD_CHECK (lang != NULL);
            BUILD_CHECK (stack != NULL);
            muvex_node_set_language (static_cast<MuvexNode *> (stack->data), lang);
            break;
          }
          case MUVEX_NODE_STORE: {
            MuvexNode **dest = va_arg (ap, MuvexNode **);
            BUILD_CHECK (dest != NULL);
            BUILD_CHECK (stack != NULL);
            *dest = static_cast<MuvexNode *> (stack->data);
            break;
          }
        default:
          g_critical ("unknown build tag %c", tag);
          g_assert_not_reached ();
        }
    }

  if (stack != NULL && stack->data != node)
    {
      GString *still_open = g_string_new ("");
      for (GSList *l = stack; l != NULL && l->data != node; l = l->next)
        g_string_append_printf (still_open, "</%s> ", static_cast<MuvexNode *> (l->data)->name);
      g_warning ("improperly nested build spec! unclosed: %s", still_open->str);
      g_string_free (still_open, TRUE);
    }

  g_slist_free (stack);
}

void
muvex_node_add_build (MuvexNode *node, ...)
{
  va_list ap;
  va_start (ap, node);
  muvex_node_add_build_va (node, ap);
  va_end (ap);
}

gboolean
muvex_node_equal (MuvexNode *node0, MuvexNode *node1)
{
  if (node0 == node1)
    return TRUE;
  if (node0 == NULL || node1 == NULL)
    return FALSE;

  if (muvex_strdiff (node0->name, node1->name) || muvex_strdiff (node0->content, node1->content)
      || muvex_strdiff (node0->language, node1->language) || !ns_equal (node0->ns, node1->ns))
    return FALSE;

  if (g_slist_length (node0->attributes) != g_slist_length (node1->attributes)
      || !attributes_contained (node0, node1))
    return FALSE;

  GSList *l0 = node0->children, *l1 = node1->children;
  for (; l0 != NULL && l1 != NULL; l0 = l0->next, l1 = l1->next)
    if (!muvex_node_equal (static_cast<MuvexNode *> (l0->data), static_cast<MuvexNode *> (l1->data)))
      return FALSE;

  return l0 == NULL && l1 == NULL;
}

gboolean
muvex_node_is_superset (MuvexNode *node, MuvexNode *pattern)
{
  if (pattern == NULL)
    return TRUE;
  if (node == NULL)
    return FALSE;

  if (muvex_strdiff (node->name, pattern->name))
    return FALSE;
  if (pattern->ns != 0 && !ns_equal (pattern->ns, node->ns))
    return FALSE;
  if (pattern->content != NULL && muvex_strdiff (node->content, pattern->content))
    return FALSE;
  if (!attributes_contained (pattern, node))
    return FALSE;

  for (GSList *l = pattern->children; l != NULL; l = l->next)
    {
      MuvexNode *pattern_child = static_cast<MuvexNode *> (l->data);
      MuvexNode *node_child
          = muvex_node_get_child_ns (node, pattern_child->name, muvex_node_get_ns (pattern_child));
      if (!muvex_node_is_superset (node_child, pattern_child))
        return FALSE;
    }

  return TRUE;
}

gchar *
muvex_node_to_string (MuvexNode *node)
{
  g_return_val_if_fail (node != NULL, NULL);

  GString *str = g_string_new ("");
  node_to_string (node, 0, "", str);
  g_string_truncate (str, str->len - 1);
  return g_string_free (str, FALSE);
}

} // extern "C"

/* ---- MuvexNodeTree ---- */

struct _MuvexNodeTreePrivate {
  gboolean dispose_has_run;
  MuvexNode *node;
};

enum {
  PROP_TOP_NODE = 1,
};

G_DEFINE_TYPE_WITH_PRIVATE (MuvexNodeTree, muvex_node_tree, G_TYPE_OBJECT)

/* The top node of the tree this thread is constructing through
 * _muvex_node_tree_new_adopting. */
static thread_local MuvexNode *adopted_top_node;

static void
muvex_node_tree_init (MuvexNodeTree *self)
{
  self->priv = static_cast<MuvexNodeTreePrivate *> (muvex_node_tree_get_instance_private (self));
}

/* GObject runs the virtual functions below on trees only, once or twice
 * for each stanza received from a peer: their casts are not checked. */
static void
muvex_node_tree_set_property (GObject *object, guint property_id, const GValue *value, GParamSpec *pspec)
{
  MuvexNodeTree *self = reinterpret_cast<MuvexNodeTree *> (object);

  switch (property_id)
    {
    case PROP_TOP_NODE:
      self->priv->node = static_cast<MuvexNode *> (g_value_get_pointer (value));
      if (self->priv->node == NULL)
        {
          /* Constructed without the property: GObject sets its default,
           * and a node handed over for this construction is taken. */
          self->priv->node = adopted_top_node;
          adopted_top_node = NULL;
        }
      _muvex_require_property (object, self->priv->node, "top-node");
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, property_id, pspec);
      break;
    }
}

static void
muvex_node_tree_get_property (GObject *object, guint property_id, GValue *value, GParamSpec *pspec)
{
  MuvexNodeTree *self = reinterpret_cast<MuvexNodeTree *> (object);

  switch (property_id)
    {
    case PROP_TOP_NODE:
      g_value_set_pointer (value, self->priv->node);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, property_id, pspec);
      break;
    }
}

static void
muvex_node_tree_dispose (GObject *object)
{
  MuvexNodeTree *self = reinterpret_cast<MuvexNodeTree *> (object);

  if (self->priv->dispose_has_run)
    return;
  self->priv->dispose_has_run = TRUE;

  static_cast<GObjectClass *> (muvex_node_tree_parent_class)->dispose (object);
}

static void
muvex_node_tree_finalize (GObject *object)
{
  MuvexNodeTree *self = reinterpret_cast<MuvexNodeTree *> (object);

  muvex_node_free (self->priv->node);
  self->priv->node = NULL;

  static_cast<GObjectClass *> (muvex_node_tree_parent_class)->finalize (object);
}

static void
muvex_node_tree_class_init (MuvexNodeTreeClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);

  object_class->set_property = muvex_node_tree_set_property;
  object_class->get_property = muvex_node_tree_get_property;
  object_class->dispose = muvex_node_tree_dispose;
  object_class->finalize = muvex_node_tree_finalize;

  g_object_class_install_property (object_class, PROP_TOP_NODE,
      g_param_spec_pointer ("top-node", "top-node", "The topmost node of the node-tree",
          static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS)));
}

extern "C" {

MuvexNodeTree *
muvex_node_tree_new_va (const gchar *name, const gchar *ns, va_list ap)
{
  g_return_val_if_fail (name != NULL, NULL);
  g_return_val_if_fail (ns != NULL, NULL);

  MuvexNode *top = muvex_node_new (name, ns);
  muvex_node_add_build_va (top, ap);

  return MUVEX_NODE_TREE (g_object_new (MUVEX_TYPE_NODE_TREE, "top-node", top, NULL));
}

MuvexNodeTree *
muvex_node_tree_new (const gchar *name, const gchar *ns, ...)
{
  g_return_val_if_fail (name != NULL, NULL);
  g_return_val_if_fail (ns != NULL, NULL);

  va_list ap;
  va_start (ap, ns);
  MuvexNodeTree *tree = muvex_node_tree_new_va (name, ns, ap);
  va_end (ap);
  return tree;
}

MuvexNodeTree *
muvex_node_tree_new_from_node (MuvexNode *node)
{
  g_return_val_if_fail (node != NULL, NULL);
  /* A zeroed record (a binding's Cls ()) is no element. */
  g_return_val_if_fail (node->name != NULL, NULL);
  return MUVEX_NODE_TREE (g_object_new (MUVEX_TYPE_NODE_TREE, "top-node", _muvex_node_copy (node), NULL));
}

gpointer
_muvex_node_tree_new_adopting (GType type, MuvexNode *top)
{
  /* Without a property to look up by name and to pass in a GValue, the
   * construction costs markedly less, which counts once per stanza. */
  adopted_top_node = top;
  MuvexNodeTree *tree
      = reinterpret_cast<MuvexNodeTree *> (g_object_new_with_properties (type, 0, NULL, NULL));
  if (adopted_top_node != NULL)
    {
      /* GObject left the property alone: the node is set here. */
      tree->priv->node = adopted_top_node;
      adopted_top_node = NULL;
    }
  return tree;
}

MuvexNode *
muvex_node_tree_get_top_node (MuvexNodeTree *self)
{
  g_return_val_if_fail (MUVEX_IS_NODE_TREE (self), NULL);
  return self->priv->node;
}

MuvexNode *
muvex_node_add_node_tree (MuvexNode *node, MuvexNodeTree *tree)
{
  g_return_val_if_fail (node != NULL, NULL);
  g_return_val_if_fail (tree != NULL, NULL);

  MuvexNode *copy = _muvex_node_copy (muvex_node_tree_get_top_node (tree));
  node->children = g_slist_append (node->children, copy);
  return copy;
}

MuvexNode *
muvex_node_prepend_node_tree (MuvexNode *node, MuvexNodeTree *tree)
{
  g_return_val_if_fail (node != NULL, NULL);
  g_return_val_if_fail (tree != NULL, NULL);

  MuvexNode *copy = _muvex_node_copy (muvex_node_tree_get_top_node (tree));
  node->children = g_slist_prepend (node->children, copy);
  return copy;
}

} // extern "C"
