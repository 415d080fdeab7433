// The XML node model: attributes, children, building, matching, rendering.
#include "test-common.h"

#include <cstring>

namespace {

#define NS_A "urn:test:a"
#define NS_B "urn:test:b"

// Lets a unique_ptr release a node through muvex_node_free, which takes the children along. Only a
// top node may be held this way: a child belongs to its parent and would be freed twice.
struct NodeDeleter {
  void
  operator() (MuvexNode *n) const
  {
    muvex_node_free (n);
  }
};
using NodePtr = std::unique_ptr<MuvexNode, NodeDeleter>;

// Reads the list in the node itself, because the order of attributes does not show through the
// getters.
std::vector<std::string>
attribute_keys (MuvexNode *node)
{
  std::vector<std::string> keys;
  for (GSList *l = node->attributes; l != nullptr; l = l->next)
    keys.emplace_back (static_cast<MuvexNodeAttribute *> (l->data)->key);
  return keys;
}

TEST (NodeAttributes, ReplacingMovesToEnd)
{
  NodePtr n (muvex_node_new ("x", NS_A));
  muvex_node_set_attribute (n.get (), "a", "1");
  muvex_node_set_attribute (n.get (), "b", "2");
  muvex_node_set_attribute (n.get (), "a", "3");

  // The list goes from a, b to b, a: the old "a" is dropped and the new one is appended, not
  // changed in place.
  EXPECT_EQ ((std::vector<std::string>{ "b", "a" }), attribute_keys (n.get ()));
  EXPECT_STREQ ("3", muvex_node_get_attribute (n.get (), "a"));
}

TEST (NodeAttributes, Namespaces)
{
  NodePtr n (muvex_node_new ("x", NS_A));
  muvex_node_set_attribute_ns (n.get (), "k", "v1", NS_B);

  // A lookup without a namespace finds the attribute whatever its namespace is. A lookup with one
  // needs the namespace to match too, so NS_A finds nothing here.
  EXPECT_STREQ ("v1", muvex_node_get_attribute (n.get (), "k"));
  EXPECT_STREQ ("v1", muvex_node_get_attribute_ns (n.get (), "k", NS_B));
  EXPECT_EQ (nullptr, muvex_node_get_attribute_ns (n.get (), "k", NS_A));

  /* setting without a namespace replaces the namespaced one */
  muvex_node_set_attribute (n.get (), "k", "v2");
  // A count of one shows that the old attribute is gone and not merely hidden behind the new one.
  EXPECT_EQ (1u, g_slist_length (n->attributes));
  EXPECT_STREQ ("v2", muvex_node_get_attribute (n.get (), "k"));
  EXPECT_EQ (nullptr, muvex_node_get_attribute_ns (n.get (), "k", NS_B));
}

TEST (NodeAttributes, LengthAndMultiple)
{
  NodePtr n (muvex_node_new ("x", NS_A));
  // The length is what ends the value here, not the terminating zero: 3 takes "abc" out of
  // "abcdef".
  muvex_node_set_attribute_n (n.get (), "k", "abcdef", 3);
  EXPECT_STREQ ("abc", muvex_node_get_attribute (n.get (), "k"));

  // Takes pairs of key and value and needs the closing NULL to know where they end.
  muvex_node_set_attributes (n.get (), "p", "1", "q", "2", NULL);
  EXPECT_STREQ ("1", muvex_node_get_attribute (n.get (), "p"));
  EXPECT_STREQ ("2", muvex_node_get_attribute (n.get (), "q"));

  int count = 0;
  muvex_node_each_attribute (
      n.get (),
      [] (const gchar *, const gchar *, const gchar *, const gchar *, gpointer data) -> gboolean {
        // Returning FALSE stops the walk. Of the three attributes k, p and q, the first call makes
        // the count 1 and goes on, the second makes it 2 and stops, so q is not visited.
        return ++*static_cast<int *> (data) < 2;
      },
      &count);
  EXPECT_EQ (2, count);
}

TEST (NodeAttributes, InvalidUtf8IsRepaired)
{
  NodePtr n (muvex_node_new ("x", NS_A));
  // The literal is split because "b" is a hexadecimal digit and would otherwise be read as part of
  // the escape before it.
  muvex_node_set_attribute (n.get (), "k",
      "a\xff"
      "b");
  // The byte c3 announces a sequence of two bytes, but "(" cannot be the second. Only the c3 is
  // replaced by U+FFFD, and the "(" stays as text.
  muvex_node_set_content (n.get (), "\xc3(");
  EXPECT_STREQ ("a\xef\xbf\xbd"
                "b",
      muvex_node_get_attribute (n.get (), "k"));
  EXPECT_STREQ ("\xef\xbf\xbd(", n->content);
}

TEST (NodePrefixes, GeneratedAndRegistered)
{
  // The number behind a quark depends on how many strings the process interned before, so the
  // expected prefix is worked out from it instead of being written down.
  GQuark q = g_quark_from_string ("urn:test:prefix-registry");
  gchar *expected = g_strdup ("muvex-");
  // Writes the quark in base 26 with the lowest digit first. A quark of 30 gives 30 % 26 = 4, an
  // "e", then 30 / 26 = 1, a "b", and so "muvex-eb".
  for (guint n = q; n > 0; n /= 26)
    {
      gchar digit[2] = { gchar ('a' + n % 26), 0 };
      gchar *tmp = g_strconcat (expected, digit, NULL);
      g_free (expected);
      expected = tmp;
    }
  EXPECT_STREQ (expected, muvex_node_attribute_ns_get_prefix_from_quark (q));
  EXPECT_STREQ (expected, muvex_node_attribute_ns_get_prefix_from_urn ("urn:test:prefix-registry"));

  NodePtr n (muvex_node_new ("x", NS_A));
  muvex_node_set_attribute_ns (n.get (), "k", "v", "urn:test:prefix-registry");
  muvex_node_attribute_ns_set_prefix (q, "mine");
  EXPECT_STREQ ("mine", muvex_node_attribute_ns_get_prefix_from_quark (q));
  // The attribute was set before "mine" was registered and keeps the generated prefix. A
  // registration acts on later lookups, not on attributes that exist already.
  EXPECT_STREQ (expected, static_cast<MuvexNodeAttribute *> (n->attributes->data)->prefix);
  g_free (expected);

  // Quark 0 is GLib's value for no string at all. It has no prefix, and neither has an empty
  // namespace.
  EXPECT_EQ (nullptr, muvex_node_attribute_ns_get_prefix_from_quark (0));
  EXPECT_EQ (nullptr, muvex_node_attribute_ns_get_prefix_from_urn (""));
  // This namespace has a short prefix although the test registers none for it.
  EXPECT_STREQ (
      "ga", muvex_node_attribute_ns_get_prefix_from_urn ("http://www.google.com/talk/protocol/auth"));
}

TEST (NodeChildren, NamespaceInheritanceAndLookup)
{
  NodePtr n (muvex_node_new ("parent", NS_A));
  MuvexNode *c1 = muvex_node_add_child (n.get (), "c");
  MuvexNode *c2 = muvex_node_add_child_ns (n.get (), "c", NS_B);
  muvex_node_add_child_with_content (n.get (), "t", "text");

  // A child added without a namespace takes that of its parent.
  EXPECT_STREQ (NS_A, muvex_node_get_ns (c1));
  EXPECT_TRUE (muvex_node_has_ns (c2, NS_B));
  // Asking for a namespace that no node uses has to answer FALSE, as it does for
  // muvex_node_matches below.
  EXPECT_FALSE (muvex_node_has_ns (c2, "urn:test:never-interned-anywhere"));
  // Both children are called "c". Without a namespace the first one added wins; with NS_B the
  // search passes over c1 and reaches c2.
  EXPECT_EQ (c1, muvex_node_get_child (n.get (), "c"));
  EXPECT_EQ (c2, muvex_node_get_child_ns (n.get (), "c", NS_B));
  EXPECT_EQ (c2, muvex_node_get_first_child_ns (n.get (), NS_B));
  EXPECT_EQ (c1, muvex_node_get_first_child (n.get ()));
  EXPECT_STREQ ("text", muvex_node_get_content_from_child (n.get (), "t"));
  // The child exists but has no text, which gives NULL and not an empty string.
  EXPECT_EQ (nullptr, muvex_node_get_content_from_child (n.get (), "c"));
  EXPECT_TRUE (muvex_node_matches (c2, "c", NS_B));
  EXPECT_FALSE (muvex_node_matches (c2, "c", NS_A));
  EXPECT_FALSE (muvex_node_matches (c2, "c", "urn:test:never-interned-2"));
}

TEST (NodeChildren, Preconditions)
{
  // Captures the warnings from here on. A broken precondition logs the expression that failed and
  // returns NULL, so each message names the argument that was refused.
  MuvexLog log;
  EXPECT_EQ (nullptr, muvex_node_new ("x", nullptr));
  EXPECT_TRUE (log.has ("ns != NULL"));
  EXPECT_EQ (nullptr, muvex_node_new (nullptr, NS_A));
  EXPECT_TRUE (log.has ("name != NULL"));
  EXPECT_EQ (nullptr, muvex_node_get_first_child (nullptr));
  EXPECT_TRUE (log.has ("node != NULL"));
  EXPECT_EQ (nullptr, muvex_node_add_node_tree (nullptr, nullptr));
}

TEST (NodeChildren, DeepTreeIsFreed)
{
  /* Far deeper than the stack could follow with one frame per level. */
  MuvexNode *top = muvex_node_new ("a", NS_A);
  MuvexNode *n = top;
  // Each call returns the new child, which becomes the parent of the next, so the loop builds one
  // chain and not a million siblings.
  for (int i = 0; i < 1000000; i++)
    n = muvex_node_add_child_with_content (n, "a", "text");
  // Marks the innermost node, so that the walk below can prove it ended there.
  muvex_node_set_attribute (n, "k", "v");
  /* Walked down without recursion, the chain is as deep as built. */
  int depth = 0;
  MuvexNode *last = top;
  for (MuvexNode *m = top; m != nullptr; m = muvex_node_get_first_child (m))
    {
      last = m;
      depth++;
    }
  // The million nodes of the loop and the top itself.
  EXPECT_EQ (1000001, depth);
  EXPECT_STREQ ("v", muvex_node_get_attribute (last, "k"));
  muvex_node_free (top);
}

TEST (NodeContent, Append)
{
  NodePtr a (muvex_node_new ("x", NS_A));
  NodePtr b (muvex_node_new ("x", NS_A));
  muvex_node_append_content (a.get (), "a");
  muvex_node_set_content (b.get (), "a");
  // Appending to a node without content has to give the same as setting it.
  EXPECT_TRUE (muvex_node_equal (a.get (), b.get ()));

  muvex_node_append_content (a.get (), "b");
  EXPECT_STREQ ("ab", a->content);
  // Takes only the first 2 bytes, "cd", of what it is given.
  muvex_node_append_content_n (a.get (), "cdef", 2);
  EXPECT_STREQ ("abcd", a->content);
  // Appended text is repaired like text that is set, and what was there before stays untouched.
  muvex_node_append_content_n (a.get (), "\xff", 1);
  EXPECT_STREQ ("abcd\xef\xbf\xbd", a->content);
}

TEST (NodeIter, FiltersAndRemoves)
{
  NodePtr n (muvex_node_new ("p", NS_A));
  MuvexNode *i1 = muvex_node_add_child (n.get (), "item");
  muvex_node_add_child (n.get (), "other");
  MuvexNode *i2 = muvex_node_add_child (n.get (), "item");
  (void) i1;

  MuvexNodeIter iter;
  MuvexNode *child;
  std::vector<MuvexNode *> seen;

  // NULL for the name or the namespace means that it is not compared, so this visits each "item"
  // in any namespace.
  muvex_node_iter_init (&iter, n.get (), "item", nullptr);
  ASSERT_TRUE (muvex_node_iter_next (&iter, &child));
  // Removes the child returned last, i1, in the middle of the walk. The iterator must still find
  // its way on, past "other", to i2.
  muvex_node_iter_remove (&iter);
  while (muvex_node_iter_next (&iter, &child))
    seen.push_back (child);

  EXPECT_EQ (std::vector<MuvexNode *>{ i2 }, seen);
  // "other" and i2 are left, in that order.
  ASSERT_EQ (2u, g_slist_length (n->children));
  EXPECT_STREQ ("other", muvex_node_get_first_child (n.get ())->name);

  muvex_node_iter_init (&iter, n.get (), nullptr, NS_B);
  // With no child in NS_B the first step already ends the walk. The place for the child may be
  // NULL, and current is NULL once the walk is over.
  EXPECT_FALSE (muvex_node_iter_next (&iter, nullptr));
  EXPECT_EQ (nullptr, iter.current);
}

TEST (NodeBuild, TreeAndStore)
{
  MuvexNode *item = nullptr;
  // Reads as a list of marks: '(' opens a child and ')' closes it, ':' sets the namespace, '@' an
  // attribute, '#' the language and '$' the text of the open element, '*' stores a pointer to it,
  // and 0 ends the list.
  MuvexNodeTree *tree = muvex_node_tree_new ("iq", "jabber:client", '(', "query", ':', "jabber:iq:roster",
      '(', "item", '@', "jid", "a@b", '#', "en", '$', "hi", '*', &item, ')', '(', "second", ')', ')', 0);
  MuvexNode *top = muvex_node_tree_get_top_node (tree);
  MuvexNode *query = muvex_node_get_child (top, "query");

  EXPECT_STREQ ("jabber:client", muvex_node_get_ns (top));
  EXPECT_STREQ ("jabber:iq:roster", muvex_node_get_ns (query));
  ASSERT_NE (nullptr, item);
  // No ':' was given for item, so it takes the namespace of query, its direct parent, and not that
  // of the iq.
  EXPECT_STREQ ("jabber:iq:roster", muvex_node_get_ns (item));
  EXPECT_STREQ ("a@b", muvex_node_get_attribute (item, "jid"));
  EXPECT_STREQ ("en", muvex_node_get_language (item));
  EXPECT_STREQ ("hi", item->content);
  EXPECT_STREQ ("jabber:iq:roster", muvex_node_get_ns (muvex_node_get_child (query, "second")));
  // The nodes belong to the tree, so top, query and item are not to be used after this.
  g_object_unref (tree);
}

TEST (NodeBuild, UnclosedElementsWarn)
{
  MuvexLog log;
  NodePtr n (muvex_node_new ("top", NS_A));
  muvex_node_add_build (n.get (), '(', "a", '(', "b", 0);

  // The unclosed elements are listed from the innermost outwards. They are still kept in the tree,
  // as the lookups below show.
  EXPECT_TRUE (log.has ("improperly nested build spec! unclosed: </b> </a> "));
  MuvexNode *a = muvex_node_get_child (n.get (), "a");
  ASSERT_NE (nullptr, a);
  EXPECT_NE (nullptr, muvex_node_get_child (a, "b"));
}

TEST (NodeBuild, ClosingTheStartNodeWarns)
{
  MuvexLog log;
  NodePtr n (muvex_node_new ("top", NS_A));
  // The start node was not opened by the spec, so a ')' has nothing left to close.
  muvex_node_add_build (n.get (), ')', 0);
  EXPECT_TRUE (log.has ("stack != NULL"));
}

TEST (NodeTree, Properties)
{
  MuvexNode *node = muvex_node_new ("x", NS_A);
  // The tree takes the node itself and not a copy: the property gives back the same pointer, and
  // the node goes with the tree and is not freed here.
  MuvexNodeTree *tree = MUVEX_NODE_TREE (g_object_new (MUVEX_TYPE_NODE_TREE, "top-node", node, NULL));
  gpointer got = nullptr;
  g_object_get (tree, "top-node", &got, NULL);
  EXPECT_EQ (node, got);

  MuvexNodeTree *copy = muvex_node_tree_new_from_node (node);
  // Built from a node, a tree gets a copy of its own: equal, but at another address.
  EXPECT_NE (node, muvex_node_tree_get_top_node (copy));
  EXPECT_TRUE (muvex_node_equal (node, muvex_node_tree_get_top_node (copy)));

  NodePtr parent (muvex_node_new ("p", NS_A));
  muvex_node_add_child (parent.get (), "first");
  // Adding a tree puts a copy of its top node under the parent. That is why the same tree can be
  // added twice and still be released on its own.
  MuvexNode *appended = muvex_node_add_node_tree (parent.get (), tree);
  MuvexNode *prepended = muvex_node_prepend_node_tree (parent.get (), tree);
  EXPECT_EQ (prepended, muvex_node_get_first_child (parent.get ()));
  EXPECT_EQ (appended, g_slist_last (parent->children)->data);
  EXPECT_NE (node, appended);

  g_object_unref (copy);
  g_object_unref (tree);

  MuvexLog log;
  MuvexNodeTree *empty = MUVEX_NODE_TREE (g_object_new (MUVEX_TYPE_NODE_TREE, "top-node", NULL, NULL));
  // A tree without a top node draws a warning, but the object is created all the same and has to
  // be released.
  EXPECT_TRUE (log.has ("\"top-node\" property"));
  g_object_unref (empty);
  EXPECT_EQ (nullptr, muvex_node_tree_new (nullptr, NS_A, 0));
}

// Makes a node that its holder owns from a name, a namespace and a build spec. The spec must end
// in 0, as nothing else tells the variable arguments where to stop.
NodePtr
build (const char *name, const char *ns, ...)
{
  NodePtr n (muvex_node_new (name, ns));
  va_list ap;
  va_start (ap, ns);
  muvex_node_add_build_va (n.get (), ap);
  va_end (ap);
  return n;
}

TEST (NodeCompare, Equality)
{
  // Each of the others differs from a in one way: b in the order of attributes, c in the order of
  // children, d by a missing child, e in the namespace. Only the order of attributes may be
  // ignored.
  NodePtr a = build ("m", NS_A, '@', "x", "1", '@', "y", "2", '(', "c1", ')', '(', "c2", ')', 0);
  NodePtr b = build ("m", NS_A, '@', "y", "2", '@', "x", "1", '(', "c1", ')', '(', "c2", ')', 0);
  NodePtr c = build ("m", NS_A, '@', "x", "1", '@', "y", "2", '(', "c2", ')', '(', "c1", ')', 0);
  NodePtr d = build ("m", NS_A, '@', "x", "1", '@', "y", "2", '(', "c1", ')', 0);
  NodePtr e = build ("m", NS_B, '@', "x", "1", '@', "y", "2", '(', "c1", ')', '(', "c2", ')', 0);

  EXPECT_TRUE (muvex_node_equal (a.get (), b.get ()));
  EXPECT_FALSE (muvex_node_equal (a.get (), c.get ()));
  EXPECT_FALSE (muvex_node_equal (a.get (), d.get ()));
  // Asked in both directions, since a comparison that walks the children of one side only would
  // miss the extra child of the other.
  EXPECT_FALSE (muvex_node_equal (d.get (), a.get ()));
  EXPECT_FALSE (muvex_node_equal (a.get (), e.get ()));

  NodePtr copy (_muvex_node_copy (a.get ()));
  EXPECT_TRUE (muvex_node_equal (a.get (), copy.get ()));

  /* An attribute without a namespace after one of the same key in a
   * namespace (the one without replaced the first of two in namespaces):
   * the first attribute of that key is not the only candidate, or a node
   * differs from its own copy. */
  auto with_x = [] (const char *value) {
    NodePtr n = build ("m", NS_A, 0);
    muvex_node_set_attribute_ns (n.get (), "x", "1", NS_A);
    muvex_node_set_attribute_ns (n.get (), "x", "", NS_B);
    // Replaces the first "x", the one in NS_A, and goes to the end. What remains is the empty "x"
    // in NS_B and then the "x" without a namespace, two attributes of one key.
    muvex_node_set_attribute (n.get (), "x", value);
    return n;
  };
  NodePtr f = with_x ("2");
  ASSERT_EQ (g_slist_length (f->attributes), 2u);
  NodePtr f_copy (_muvex_node_copy (f.get ()));
  EXPECT_TRUE (muvex_node_equal (f.get (), f_copy.get ()));
  EXPECT_TRUE (muvex_node_is_superset (f.get (), f_copy.get ()));
  // The two nodes agree in the attribute in NS_B and differ only in the later one, so looking at
  // the first "x" alone would call them equal.
  EXPECT_FALSE (muvex_node_equal (f.get (), with_x ("3").get ()));
}

TEST (NodeCompare, Superset)
{
  NodePtr stanza = build ("iq", "jabber:client", '@', "type", "get", '@', "id", "1", '(', "query", ':', NS_A,
      '@', "node", "first", ')', '(', "query", ':', NS_A, '@', "node", "second", ')', '(', "extra", ')', 0);

  // Each pattern is held by the table and freed with it. A pattern asks only for what it contains:
  // the first one matches although the stanza also has an id and children.
  struct {
    NodePtr pattern;
    bool expected;
  } cases[] = {
    { build ("iq", "jabber:client", '@', "type", "get", 0), true },
    { build ("iq", "jabber:client", '@', "type", "set", 0), false },
    { build ("message", "jabber:client", 0), false },
    { build ("iq", NS_B, 0), false },
    { build ("iq", "jabber:client", '(', "query", ':', NS_A, ')', 0), true },
    { build ("iq", "jabber:client", '(', "query", ':', NS_A, '@', "node", "first", ')', 0), true },
    /* only the first query is compared */
    { build ("iq", "jabber:client", '(', "query", ':', NS_A, '@', "node", "second", ')', 0), false },
    { build ("iq", "jabber:client", '(', "missing", ')', 0), false },
  };

  for (size_t i = 0; i < G_N_ELEMENTS (cases); i++)
    EXPECT_EQ (cases[i].expected, bool (muvex_node_is_superset (stanza.get (), cases[i].pattern.get ())))
        << "case " << i;

  // No pattern asks for nothing and matches, while no node can satisfy a pattern.
  EXPECT_TRUE (muvex_node_is_superset (stanza.get (), nullptr));
  EXPECT_FALSE (muvex_node_is_superset (nullptr, stanza.get ()));
}

TEST (NodeRender, ToString)
{
  NodePtr m = build ("message", "jabber:client", '@', "to", "a@b", '(', "body", '$', "hi", ')', 0);
  gchar *s = muvex_node_to_string (m.get ());
  // Children and text are indented further than their element, and text is put in quotes. The
  // namespace is written for message but not for body, which inherits it.
  EXPECT_STREQ ("* message xmlns='jabber:client' to='a@b'\n"
                "    * body\n"
                "        \"hi\"",
      s);
  g_free (s);
}

} // namespace
