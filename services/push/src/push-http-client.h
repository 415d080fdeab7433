// What the two HTTP push clients keep alike: an identity type that holds
// one registration id, and a client type that is itself the HTTP session,
// carries an auth token to a send address and announces the identities the
// service declared gone.  Each client's source instantiates the templates
// once for its own types with its own nicks and blurbs, and its public
// functions keep their own argument checks.  Not installed.
#ifndef XETAVIN_PUSH_HTTP_CLIENT_H
#define XETAVIN_PUSH_HTTP_CLIENT_H

#include "push-private.h"

#include <glib/gi18n-lib.h>

namespace push_http {

// Replaces the string at SLOT by a copy of VALUE (which may be the string at
// SLOT itself) and notifies PSPEC of OBJECT.
G_GNUC_INTERNAL void replace_string (GObject *object, gchar **slot, const gchar *value, GParamSpec *pspec);

// Sets the header "Authorization" of MSG to SCHEME followed by TOKEN (none:
// the empty string).
G_GNUC_INTERNAL void authorize (SoupMessage *msg, const char *scheme, const gchar *token);

// A new task of SOURCE for one delivery, tagged with the delivery function.
G_GNUC_INTERNAL GTask *new_delivery (gpointer source, GCancellable *cancellable, GAsyncReadyCallback callback,
    gpointer user_data, gpointer tag);

// The one string property of a type: Self keeps a Private as its private
// data, reached through instance_private, and the string at its MEMBER.
template <typename Self, typename Private, gpointer (*instance_private) (Self *), gchar *Private::*member>
struct StringProperty {
  enum {
    PROP_0,
    PROP_STRING,
    N_PROPS
  };

  static inline GParamSpec *props[N_PROPS];

  static Private *
  priv (gpointer self)
  {
    return static_cast<Private *> (instance_private (static_cast<Self *> (self)));
  }

  static const gchar *
  get (Self *self)
  {
    return priv (self)->*member;
  }

  static void
  set (Self *self, const gchar *value)
  {
    replace_string (G_OBJECT (self), &(priv (self)->*member), value, props[PROP_STRING]);
  }

  static void
  get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
  {
    switch (id)
      {
      case PROP_STRING:
        g_value_set_string (value, priv (object)->*member);
        break;
      default:
        G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
      }
  }

  static void
  set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
  {
    switch (id)
      {
      case PROP_STRING:
        set (reinterpret_cast<Self *> (object), g_value_get_string (value));
        break;
      default:
        G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
      }
  }

  // Installs the property NAME, readable and writable, of NICK and BLURB.
  static void
  install (GObjectClass *object_class, const char *name, const char *nick, const char *blurb)
  {
    object_class->get_property = get_property;
    object_class->set_property = set_property;
    props[PROP_STRING] = g_param_spec_string (
        name, nick, blurb, nullptr, GParamFlags (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS));
    g_object_class_install_properties (object_class, N_PROPS, props);
  }
};

// The private data of an identity type.
struct IdentityPrivate {
  gchar *registration_id;
};

// An identity type, whose string is the registration id: Self keeps an
// IdentityPrivate as its private data, reached through instance_private;
// parent_class is its type's parent class.
template <typename Self, gpointer (*instance_private) (Self *), gpointer *parent_class>
struct Identity : StringProperty<Self, IdentityPrivate, instance_private, &IdentityPrivate::registration_id> {
  using Base = StringProperty<Self, IdentityPrivate, instance_private, &IdentityPrivate::registration_id>;

  static void
  finalize (GObject *object)
  {
    g_free (Base::priv (object)->registration_id);
    G_OBJECT_CLASS (*parent_class)->finalize (object);
  }

  // Sets up the class with the property "registration-id" of NICK and BLURB.
  static void
  class_init (GObjectClass *object_class, const char *nick, const char *blurb)
  {
    object_class->finalize = finalize;
    Base::install (object_class, "registration-id", nick, blurb);
  }
};

// The private data of a client type.
struct ClientPrivate {
  gchar *auth_token;
  gchar *send_uri;
};

// A client type, a subclass of the HTTP session whose string is the auth
// token: Self keeps a ClientPrivate as its private data, reached through
// instance_private; parent_class is its type's parent class.
template <typename Self, gpointer (*instance_private) (Self *), gpointer *parent_class>
struct Client : StringProperty<Self, ClientPrivate, instance_private, &ClientPrivate::auth_token> {
  using Base = StringProperty<Self, ClientPrivate, instance_private, &ClientPrivate::auth_token>;

  static inline guint identity_removed;

  static const gchar *
  send_uri (Self *self)
  {
    return Base::priv (self)->send_uri;
  }

  static void
  set_send_uri (Self *self, const gchar *uri)
  {
    ClientPrivate *p = Base::priv (self);
    g_free (p->send_uri);
    p->send_uri = g_strdup (uri);
  }

  // Announces that the service no longer knows IDENTITY.
  static void
  emit_identity_removed (gpointer self, gpointer identity)
  {
    g_signal_emit (self, identity_removed, 0, identity);
  }

  // Sets the header "Authorization" of MSG to SCHEME and the auth token.
  static void
  authorize (Self *self, SoupMessage *msg, const char *scheme)
  {
    push_http::authorize (msg, scheme, Base::priv (self)->auth_token);
  }

  static void
  constructed (GObject *object)
  {
    G_OBJECT_CLASS (*parent_class)->constructed (object);
    // The auth token travels with every request: the service's certificate
    // is checked against the system's trusted authorities.
    g_object_set (object, SOUP_SESSION_SSL_USE_SYSTEM_CA_FILE, TRUE, SOUP_SESSION_SSL_STRICT, TRUE, nullptr);
  }

  static void
  finalize (GObject *object)
  {
    ClientPrivate *p = Base::priv (object);
    g_free (p->auth_token);
    g_free (p->send_uri);
    G_OBJECT_CLASS (*parent_class)->finalize (object);
  }

  // Sets up the class with the property "auth-token" of BLURB and the
  // signal "identity-removed" carrying an IDENTITY_TYPE.
  static void
  class_init (GObjectClass *object_class, const char *blurb, GType identity_type)
  {
    object_class->constructed = constructed;
    object_class->finalize = finalize;
    Base::install (object_class, "auth-token", _ ("Auth Token"), blurb);
    identity_removed = g_signal_new ("identity-removed", G_TYPE_FROM_CLASS (object_class), G_SIGNAL_RUN_FIRST,
        0, nullptr, nullptr, nullptr, G_TYPE_NONE, 1, identity_type);
  }

  // Sets up a new client posting to SEND_URI.
  static void
  init (Self *self, const char *send_uri)
  {
    Base::priv (self)->send_uri = g_strdup (send_uri);
  }
};

} // namespace push_http

#endif
