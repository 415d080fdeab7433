// Contacts and the contact factory.
#include "test-common.h"

namespace {

// Filled in the order the signals arrive, so a test can check the sequence as well as the count.
struct SignalLog {
  std::vector<std::string> events;
};

void
record_signal (MuvexContactFactory *, GObject *contact, gpointer data)
{
  gchar *jid = muvex_contact_dup_jid (MUVEX_CONTACT (contact));
  static_cast<SignalLog *> (data)->events.push_back (std::string (G_OBJECT_TYPE_NAME (contact)) + " " + jid);
  g_free (jid);
}

// Gives each test a new factory with the log already connected, so the first contact made is
// recorded too. The handlers hold a plain pointer to the log, which is a member and so still
// exists when TearDown drops the factory.
class FactoryTest : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    factory = muvex_contact_factory_new ();
    for (const char *s : { "bare-contact-added", "resource-contact-added", "ll-contact-added" })
      g_signal_connect (factory, s, G_CALLBACK (record_signal), &log);
  }
  void
  TearDown () override
  {
    g_object_unref (factory);
  }

  MuvexContactFactory *factory;
  SignalLog log;
};

// While a contact lives, asking again for its JID gives the same object. The factory does not keep
// it alive.
TEST_F (FactoryTest, OneBareContactPerJid)
{
  MuvexBareContact *a = muvex_contact_factory_ensure_bare_contact (factory, "a@example.com");
  // Returns the existing object with a further reference, so a and b are one object that needs two
  // unrefs.
  MuvexBareContact *b = muvex_contact_factory_ensure_bare_contact (factory, "a@example.com");
  EXPECT_EQ (a, b);
  EXPECT_EQ (a, muvex_contact_factory_lookup_bare_contact (factory, "a@example.com"));
  // Two calls but one entry: the signal is for a new contact, not for each request.
  EXPECT_EQ (std::vector<std::string>{ "MuvexBareContact a@example.com" }, log.events);

  g_object_unref (a);
  g_object_unref (b);
  // Both references are gone, and the factory has dropped its entry with them. Lookups above added
  // no reference, or the contact would still be found.
  EXPECT_EQ (nullptr, muvex_contact_factory_lookup_bare_contact (factory, "a@example.com"));

  // The old contact is dead, so this one is new and is announced again, which makes two entries.
  MuvexBareContact *c = muvex_contact_factory_ensure_bare_contact (factory, "a@example.com");
  EXPECT_EQ (2u, log.events.size ());
  g_object_unref (c);
}

TEST_F (FactoryTest, ResourceContactOfADomainHasTheDomainAsBareContact)
{
  // There is no "@" here: what stands before the slash, example.com, becomes the JID of the bare
  // contact.
  MuvexResourceContact *r = muvex_contact_factory_ensure_resource_contact (factory, "example.com/Console");
  ASSERT_NE (nullptr, r);
  // One request makes two contacts. The bare one is announced first, since the resource contact is
  // built on it.
  EXPECT_EQ ((std::vector<std::string>{
                 "MuvexBareContact example.com", "MuvexResourceContact example.com/Console" }),
      log.events);
  EXPECT_STREQ ("Console", muvex_resource_contact_get_resource (r));
  EXPECT_EQ (muvex_resource_contact_get_bare_contact (r),
      muvex_contact_factory_lookup_bare_contact (factory, "example.com"));
  // Only the resource contact is released, since the getter above gave out its bare contact
  // without a new reference.
  g_object_unref (r);
}

TEST_F (FactoryTest, ResourceContactCreatesBareFirst)
{
  MuvexResourceContact *r = muvex_contact_factory_ensure_resource_contact (factory, "u@example.com/Home");
  ASSERT_NE (nullptr, r);
  EXPECT_EQ ((std::vector<std::string>{
                 "MuvexBareContact u@example.com", "MuvexResourceContact u@example.com/Home" }),
      log.events);

  gchar *jid = muvex_contact_dup_jid (MUVEX_CONTACT (r));
  EXPECT_STREQ ("u@example.com/Home", jid);
  g_free (jid);
  EXPECT_STREQ ("Home", muvex_resource_contact_get_resource (r));

  MuvexBareContact *bare = muvex_resource_contact_get_bare_contact (r);
  EXPECT_EQ (bare, muvex_contact_factory_lookup_bare_contact (factory, "u@example.com"));
  // The caller frees the list cells but not the contacts in them, which come without a reference.
  GSList *resources = muvex_bare_contact_get_resources (bare);
  EXPECT_EQ (1u, g_slist_length (resources));
  EXPECT_EQ ((gpointer) r, resources->data);
  g_slist_free (resources);

  MuvexResourceContact *again = muvex_contact_factory_ensure_resource_contact (factory, "u@example.com/Home");
  EXPECT_EQ (r, again);
  g_object_unref (again);

  /* keep the bare contact alive and drop the resource */
  g_object_ref (bare);
  // The last reference to the resource contact, since the one from the second request was dropped
  // above. Its end must clear both the factory's entry and the bare contact's resource list.
  g_object_unref (r);
  EXPECT_EQ (nullptr, muvex_contact_factory_lookup_resource_contact (factory, "u@example.com/Home"));
  EXPECT_EQ (nullptr, muvex_bare_contact_get_resources (bare));
  // The reference taken above was all that held the bare contact once its resource was gone, so it
  // now leaves the factory too.
  g_object_unref (bare);
  EXPECT_EQ (nullptr, muvex_contact_factory_lookup_bare_contact (factory, "u@example.com"));
}

TEST_F (FactoryTest, LinkLocalContacts)
{
  MuvexLLContact *a = muvex_contact_factory_ensure_ll_contact (factory, "peer@host");
  EXPECT_EQ (a, muvex_contact_factory_lookup_ll_contact (factory, "peer@host"));

  MuvexLLContact *other = muvex_ll_contact_new ("peer@host");
  // Adding a different contact under a JID in use replaces the entry. Together with the contact
  // made by the first request, that makes two signals.
  muvex_contact_factory_add_ll_contact (factory, other);
  EXPECT_EQ (other, muvex_contact_factory_lookup_ll_contact (factory, "peer@host"));
  EXPECT_EQ (2u, log.events.size ());

  /* the replaced contact no longer touches the table when it dies */
  g_object_unref (a);
  EXPECT_EQ (other, muvex_contact_factory_lookup_ll_contact (factory, "peer@host"));

  // This very contact is already in the table, so adding it again changes nothing and sends no
  // signal.
  muvex_contact_factory_add_ll_contact (factory, other);
  EXPECT_EQ (2u, log.events.size ());

  GList *all = muvex_contact_factory_get_ll_contacts (factory);
  // Only the replacement is listed, not the contact it displaced. The list cells are the caller's
  // to free.
  EXPECT_EQ (1u, g_list_length (all));
  g_list_free (all);

  g_object_unref (other);
  EXPECT_EQ (nullptr, muvex_contact_factory_lookup_ll_contact (factory, "peer@host"));

  MuvexLog capture;
  // A NULL JID fails a precondition: the answer is NULL and the log holds the failed condition.
  EXPECT_EQ (nullptr, muvex_contact_factory_ensure_ll_contact (factory, nullptr));
  EXPECT_TRUE (capture.has ("jid != NULL"));
}

TEST (Factory, ContactsOutliveFactory)
{
  MuvexContactFactory *factory = muvex_contact_factory_new ();
  MuvexBareContact *c = muvex_contact_factory_ensure_bare_contact (factory, "x@y");
  // GObject sets the variable to NULL when the factory is finalized, which is how the check below
  // knows that the contact holds no reference to it.
  g_object_add_weak_pointer (G_OBJECT (factory), (gpointer *) &factory);
  g_object_unref (factory);
  /* The factory is gone; its contact is not, and still answers. */
  EXPECT_EQ (nullptr, factory);
  EXPECT_STREQ ("x@y", muvex_bare_contact_get_jid (c));
  // Here the contact dies after its factory, so its cleanup must not reach into the factory.
  g_object_unref (c);
}

TEST (BareContact, DefaultsAndNotifications)
{
  MuvexBareContact *c = muvex_bare_contact_new ("a@b");
  EXPECT_STREQ ("", muvex_bare_contact_get_name (c));
  // NULL means that groups were never set, which differs from an empty list. The name, in
  // contrast, starts as an empty string.
  EXPECT_EQ (nullptr, muvex_bare_contact_get_groups (c));
  EXPECT_EQ (MUVEX_ROSTER_SUBSCRIPTION_TYPE_NONE, muvex_bare_contact_get_subscription (c));

  std::vector<std::string> notified;
  // Connected without a detail, so a change of any property is recorded. The plus sign turns the
  // lambda into the plain function pointer that G_CALLBACK can cast.
  g_signal_connect (c, "notify", G_CALLBACK (+[] (GObject *, GParamSpec *p, gpointer data) {
    static_cast<std::vector<std::string> *> (data)->push_back (p->name);
  }),
      &notified);

  // Equal to the default name, so no notification follows.
  muvex_bare_contact_set_name (c, "");
  muvex_bare_contact_set_name (c, "Alice");
  muvex_bare_contact_set_subscription (c, MUVEX_ROSTER_SUBSCRIPTION_TYPE_BOTH);
  muvex_bare_contact_set_subscription (c, MUVEX_ROSTER_SUBSCRIPTION_TYPE_BOTH);

  const gchar *ab[] = { "a", "b", nullptr };
  const gchar *ba[] = { "b", "a", nullptr };
  const gchar *a[] = { "a", nullptr };
  muvex_bare_contact_set_groups (c, (gchar **) ab);
  // The same groups in another order count as no change.
  muvex_bare_contact_set_groups (c, (gchar **) ba);
  muvex_bare_contact_set_groups (c, (gchar **) a);

  // Seven setter calls give four notifications. The empty name, the repeated subscription and the
  // reordered groups are silent, while setting a and b, then a alone, each report groups.
  EXPECT_EQ ((std::vector<std::string>{ "name", "subscription", "groups", "groups" }), notified);

  notified.clear ();
  muvex_bare_contact_add_group (c, "a");
  muvex_bare_contact_add_group (c, "z");
  // Adding "a" again had no effect and "z" was new, so there are two groups.
  EXPECT_EQ (2u, g_strv_length ((gchar **) muvex_bare_contact_get_groups (c)));
  EXPECT_TRUE (muvex_bare_contact_in_group (c, "z"));
  muvex_bare_contact_add_group (c, "z");
  muvex_bare_contact_set_groups (c, (gchar **) a);
  notified.clear ();
  const gchar *dup[] = { "q", "a", "q", nullptr };
  g_object_set (c, "groups", dup, NULL);
  // Starting from the single group "a", the list with a doubled "q" may or may not be reported as
  // a change, but at most once.
  EXPECT_TRUE (notified.empty () || notified == std::vector<std::string>{ "groups" });
  // Must take out every "q", including the doubled one, so that only "a" is left.
  muvex_bare_contact_remove_group (c, "q");
  const gchar *const *left = muvex_bare_contact_get_groups (c);
  ASSERT_EQ (1u, g_strv_length ((gchar **) left));
  EXPECT_STREQ ("a", left[0]);
  muvex_bare_contact_remove_group (c, "a");
  // Removing the last group leaves an empty list, not the NULL of a contact whose groups were
  // never set.
  EXPECT_NE (nullptr, muvex_bare_contact_get_groups (c));
  EXPECT_EQ (0u, g_strv_length ((gchar **) muvex_bare_contact_get_groups (c)));
  EXPECT_FALSE (muvex_bare_contact_in_group (c, "a"));

  // NULL is a valid name and is kept as NULL, not turned into the empty default.
  muvex_bare_contact_set_name (c, nullptr);
  EXPECT_EQ (nullptr, muvex_bare_contact_get_name (c));
  g_object_unref (c);
}

TEST (BareContact, EqualityAndCopy)
{
  MuvexBareContact *a = muvex_bare_contact_new ("a@b");
  MuvexBareContact *b = muvex_bare_contact_new ("a@b");
  EXPECT_TRUE (muvex_bare_contact_equal (a, b));
  EXPECT_FALSE (muvex_bare_contact_equal (a, nullptr));

  const gchar *empty[] = { nullptr };
  muvex_bare_contact_set_groups (b, (gchar **) empty);
  // One contact has unset groups and the other an empty list, and equality tells these apart.
  EXPECT_FALSE (muvex_bare_contact_equal (a, b));

  const gchar *g1[] = { "x", "y", nullptr };
  const gchar *g2[] = { "y", "x", nullptr };
  muvex_bare_contact_set_groups (a, (gchar **) g1);
  muvex_bare_contact_set_groups (b, (gchar **) g2);
  // Group order does not matter for equality, just as it does not for notifications.
  EXPECT_TRUE (muvex_bare_contact_equal (a, b));

  muvex_bare_contact_set_subscription (b, MUVEX_ROSTER_SUBSCRIPTION_TYPE_TO);
  EXPECT_FALSE (muvex_bare_contact_equal (a, b));

  MuvexBareContact *copy = muvex_bare_contact_copy (b);
  EXPECT_NE (b, copy);
  // The copy is a separate object that carries over the JID, the groups and the subscription set
  // on b.
  EXPECT_TRUE (muvex_bare_contact_equal (b, copy));

  MuvexResourceContact *r1 = muvex_resource_contact_new (b, "r");
  MuvexResourceContact *r2 = muvex_resource_contact_new (copy, "r");
  MuvexResourceContact *r3 = muvex_resource_contact_new (copy, "s");
  // Their bare contacts are different objects with equal contents, so bare contacts are compared
  // by value. The resource must match as well, which r3 fails.
  EXPECT_TRUE (muvex_resource_contact_equal (r1, r2));
  EXPECT_FALSE (muvex_resource_contact_equal (r1, r3));
  EXPECT_FALSE (muvex_resource_contact_equal (r1, nullptr));

  g_object_unref (r1);
  g_object_unref (r2);
  g_object_unref (r3);
  g_object_unref (copy);
  g_object_unref (a);
  g_object_unref (b);
}

TEST (BareContact, WrongTypeWarns)
{
  MuvexLog log;
  MuvexLLContact *ll = muvex_ll_contact_new ("x@y");
  // The C cast skips the checked macro, so the getter itself has to notice the wrong type. It logs
  // the failed check and returns NULL.
  EXPECT_EQ (nullptr, muvex_bare_contact_get_jid ((MuvexBareContact *) ll));
  EXPECT_TRUE (log.has ("MUVEX_IS_BARE_CONTACT (contact)"));
  g_object_unref (ll);
}

/* A link-local contact class that knows its addresses. */
struct AddrContact {
  // Must stay the first member, since GObject casts treat a pointer to the instance as a pointer
  // to its parent.
  MuvexLLContact parent;
};
struct AddrContactClass {
  // First for the same reason: class_init below casts the class to its parent to reach the method
  // slot.
  MuvexLLContactClass parent_class;
};

GType addr_contact_get_type (void);
G_DEFINE_TYPE (AddrContact, addr_contact, MUVEX_TYPE_LL_CONTACT)

static void
addr_contact_init (AddrContact *)
{
}

// Builds a new list with new address objects at each call, one IPv4 and one IPv6, each with a
// port.
static GList *
addr_contact_get_addresses (MuvexLLContact *)
{
  GList *l = nullptr;
  l = g_list_append (l, g_inet_socket_address_new_from_string ("10.0.0.1", 5298));
  l = g_list_append (l, g_inet_socket_address_new_from_string ("fe80::1", 1));
  return l;
}

static void
addr_contact_class_init (AddrContactClass *klass)
{
  // Replaces the method slot for this class only. A plain link-local contact still answers with no
  // addresses.
  reinterpret_cast<MuvexLLContactClass *> (klass)->get_addresses = addr_contact_get_addresses;
}

TEST (LLContact, Addresses)
{
  MuvexLLContact *plain = muvex_ll_contact_new ("p@h");
  EXPECT_EQ (nullptr, muvex_ll_contact_get_addresses (plain));
  GInetAddress *addr = g_inet_address_new_from_string ("10.0.0.1");
  EXPECT_FALSE (muvex_ll_contact_has_address (plain, addr));

  MuvexLLContact *rich = MUVEX_LL_CONTACT (g_object_new (addr_contact_get_type (), "jid", "p@h", NULL));
  EXPECT_TRUE (muvex_ll_contact_has_address (rich, addr));
  GInetAddress *v6 = g_inet_address_new_from_string ("fe80::1");
  EXPECT_TRUE (muvex_ll_contact_has_address (rich, v6));
  GInetAddress *other = g_inet_address_new_from_string ("10.0.0.2");
  EXPECT_FALSE (muvex_ll_contact_has_address (rich, other));

  // The two differ in class and in addresses but share the JID p@h, and that is enough to be
  // equal.
  EXPECT_TRUE (muvex_ll_contact_equal (plain, rich));

  MuvexContactFactory *factory = muvex_contact_factory_new ();
  muvex_contact_factory_add_ll_contact (factory, rich);
  EXPECT_EQ (rich, muvex_contact_factory_lookup_ll_contact (factory, "p@h"));
  // The factory goes first while its contact lives on. Adding the contact did not take over the
  // test's reference, which is dropped below.
  g_object_unref (factory);

  g_object_unref (addr);
  g_object_unref (v6);
  g_object_unref (other);
  g_object_unref (plain);
  g_object_unref (rich);
}

} // namespace
