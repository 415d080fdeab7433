/* Users: the accounts under which connections work, and their log-in on a
   connection. */
#ifndef XEVOSTRA_LOSTRAVE_USER_H
#define XEVOSTRA_LOSTRAVE_USER_H

#include <xevostra/lostrave_dbobject.h>

G_BEGIN_DECLS

#define LOSTRAVE_TYPE_USER (lostrave_user_get_type ())
#define LOSTRAVE_USER(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), LOSTRAVE_TYPE_USER, LostraveUser))
#define LOSTRAVE_IS_USER(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOSTRAVE_TYPE_USER))
#define LOSTRAVE_USER_CLASS(k) (G_TYPE_CHECK_CLASS_CAST ((k), LOSTRAVE_TYPE_USER, LostraveUserClass))
#define LOSTRAVE_USER_GET_CLASS(o) (G_TYPE_INSTANCE_GET_CLASS ((o), LOSTRAVE_TYPE_USER, LostraveUserClass))

/* A property name and value of a user look-up. */
typedef struct {
  const gchar *name;
  GValue value;
} LostraveUserParameter;

/* A user is a stored record of its own table, not a schema class: its
   login, password (stored as a digest), authentication type, user type,
   active flag and the person it stands for, as properties.  Use it from the thread that uses its
   connection. */
typedef struct _LostraveUser LostraveUser;
typedef struct _LostraveUserClass LostraveUserClass;
typedef struct _LostraveUserPrivate LostraveUserPrivate;

struct _LostraveUser {
  LostraveDBObject parent;
  /* <private> */
  LostraveUserPrivate *priv;
};

/* The public calls of the same names dispatch to these slots, which a
   subclass may replace (get and query are looked up in the user class). */
struct _LostraveUserClass {
  LostraveDBObjectClass parent;
  GObject *(*get_person) (LostraveUser *self);
  gboolean (*login) (LostraveUser *self);
  gboolean (*logout) (LostraveUser *self);
  LostraveUser *(*get) (LostraveConnection *lorq, guint n_params, const LostraveUserParameter *parameters);
  LostraveUser **(*query) (
      LostraveConnection *lorq, guint n_params, const LostraveUserParameter *parameters, guint *n_objects);
  gboolean (*create) (LostraveUser *self);
  gboolean (*update) (LostraveUser *self);
  gboolean (*remove) (LostraveUser *self);
  gboolean (*is_user) (LostraveUser *self);
  gboolean (*is_admin) (LostraveUser *self);
};

/**
 * __lostrave_user_get_person: (skip)
 * @self: a #LostraveUser
 *
 * The default implementations of the class slots, in slot order, which a
 * subclass that replaces some slots calls for the others (or from its
 * own): what the public calls of the same names do for a plain user.
 *
 * Returns: (transfer none) (nullable): the person, or NULL
 */
GObject *__lostrave_user_get_person (LostraveUser *self);
/**
 * __lostrave_user_login: (skip)
 * @self: a #LostraveUser
 *
 * See __lostrave_user_get_person().
 */
gboolean __lostrave_user_login (LostraveUser *self);
/**
 * __lostrave_user_logout: (skip)
 * @self: a #LostraveUser
 *
 * See __lostrave_user_get_person().
 */
gboolean __lostrave_user_logout (LostraveUser *self);
/**
 * __lostrave_user_get: (skip)
 * @lorq: the connection the user is looked for on
 * @n_params: the number of @parameters
 * @parameters: (array length=n_params): the values to match
 *
 * See __lostrave_user_get_person().
 *
 * Returns: (transfer full) (nullable): the user, or NULL
 */
LostraveUser *__lostrave_user_get (
    LostraveConnection *lorq, guint n_params, const LostraveUserParameter *parameters);
/**
 * __lostrave_user_query: (skip)
 * @lorq: the connection the users are looked for on
 * @n_params: the number of @parameters
 * @parameters: (array length=n_params): the values to match
 * @n_objects: (out): where the count is put
 *
 * See __lostrave_user_get_person().
 *
 * Returns: (transfer full) (array length=n_objects zero-terminated=1) (nullable): the users, or NULL
 */
LostraveUser **__lostrave_user_query (
    LostraveConnection *lorq, guint n_params, const LostraveUserParameter *parameters, guint *n_objects);
/**
 * __lostrave_user_create: (skip)
 * @self: a #LostraveUser
 *
 * See __lostrave_user_get_person().
 */
gboolean __lostrave_user_create (LostraveUser *self);
/**
 * __lostrave_user_update: (skip)
 * @self: a #LostraveUser
 *
 * See __lostrave_user_get_person().
 */
gboolean __lostrave_user_update (LostraveUser *self);
/**
 * __lostrave_user_delete: (skip)
 * @self: a #LostraveUser
 *
 * See __lostrave_user_get_person().
 */
gboolean __lostrave_user_delete (LostraveUser *self);
/**
 * __lostrave_user_is_user: (skip)
 * @self: a #LostraveUser
 *
 * See __lostrave_user_get_person().
 */
gboolean __lostrave_user_is_user (LostraveUser *self);
/**
 * __lostrave_user_is_admin: (skip)
 * @self: a #LostraveUser
 *
 * See __lostrave_user_get_person().
 */
gboolean __lostrave_user_is_admin (LostraveUser *self);

/* The registered GType of LostraveUser. */
GType lostrave_user_get_type (void);
/**
 * lostrave_user_new: (skip)
 * @lorq: the connection the user is bound to
 * @n_params: the number of @parameters; 0 for a new empty user
 * @parameters: (nullable) (array length=n_params): the values to match, or NULL
 *
 * With parameters, lostrave_user_get(); otherwise a new empty user bound
 * to @lorq (unref it).
 *
 * C only: a parameter's value is a #GValue held in the record, which Python
 * cannot set, and a list of records Python passes is copied record by
 * record, which a None in it ends; from Python, GObject.new() with the
 * "connection" property makes a new empty user.
 *
 * Returns: (transfer full) (nullable): the user, or NULL when no user matches the parameters
 */
LostraveUser *lostrave_user_new (
    LostraveConnection *lorq, guint n_params, const LostraveUserParameter *parameters);
/**
 * lostrave_user_get: (skip)
 * @lorq: the connection the user is looked for on
 * @n_params: the number of @parameters
 * @parameters: (nullable) (array length=n_params): the values to match
 *
 * The one user whose properties hold the given values (at least two of
 * "login", "authtype" and "guid"); NULL with the connection's error set
 * when there is none.
 *
 * C only, as lostrave_user_new() is.
 *
 * Returns: (transfer full) (nullable): the user, or NULL
 */
LostraveUser *lostrave_user_get (
    LostraveConnection *lorq, guint n_params, const LostraveUserParameter *parameters);
/**
 * lostrave_user_query: (skip)
 * @lorq: the connection the users are looked for on
 * @n_params: the number of @parameters
 * @parameters: (nullable) (array length=n_params): the values to match
 * @n_objects: (out) (optional): where the count is put, or NULL
 *
 * The users whose properties hold all the given values, in a new
 * NULL-terminated array of new references (g_free() it); NULL when none.
 * A "password" value is checked against the stored digest.
 *
 * C only, as lostrave_user_new() is.
 *
 * Returns: (transfer full) (array length=n_objects zero-terminated=1) (nullable): the users, or NULL
 */
LostraveUser **lostrave_user_query (
    LostraveConnection *lorq, guint n_params, const LostraveUserParameter *parameters, guint *n_objects);
/**
 * lostrave_user_create:
 * @self: the new user to store
 *
 * Stores a new user (login and authentication type unique together), updates its record, or deletes
 * it.  The password is stored as a salted digest, and the "password" property then holds that
 * digest.
 *
 * Returns: TRUE when the record was written
 */
gboolean lostrave_user_create (LostraveUser *self);
/**
 * lostrave_user_update:
 * @self: a stored user
 *
 * Returns: TRUE when the record was written
 */
gboolean lostrave_user_update (LostraveUser *self);
/**
 * lostrave_user_delete:
 * @self: a stored user
 *
 * Returns: TRUE when the record was deleted
 */
gboolean lostrave_user_delete (LostraveUser *self);
/**
 * lostrave_user_set_active:
 * @self: a stored user
 * @active: the new active flag
 *
 * Sets the stored active flag; only an administrator (or a user of no type) logged in on the
 * connection may.
 *
 * Returns: TRUE when the flag was stored
 */
gboolean lostrave_user_set_active (LostraveUser *self, gboolean active);
/**
 * lostrave_user_set_person:
 * @self: a stored user
 * @person: the person object
 *
 * Links the user to a person object (of the class "lostrave_person", with
 * a GUID) and stores the link.
 */
gboolean lostrave_user_set_person (LostraveUser *self, GObject *person);
/**
 * lostrave_user_quick_login:
 * @lorq: the connection to log in on
 * @login: the user's login
 * @password: the user's password, in plain text
 *
 * Gets the user with @login, @password and the "Plaintext" authentication
 * type and logs it in; NULL when either fails.
 *
 * Returns: (transfer full) (nullable): the logged-in user, or NULL
 */
LostraveUser *lostrave_user_quick_login (LostraveConnection *lorq, const gchar *login, const gchar *password);
/**
 * lostrave_user_log_in:
 * @self: a stored user
 *
 * Log-in on the user's connection: the newest log-in is the current user; only the current user
 * logs out, and the earliest remaining one takes over.
 *
 * Returns: TRUE when the user logged in
 */
gboolean lostrave_user_log_in (LostraveUser *self);
/**
 * lostrave_user_log_out:
 * @self: the user logged in
 *
 * Returns: TRUE when the user logged out
 */
gboolean lostrave_user_log_out (LostraveUser *self);
/**
 * lostrave_user_is_user:
 * @self: a #LostraveUser
 *
 * Returns: whether the user is an ordinary user
 */
gboolean lostrave_user_is_user (LostraveUser *self);
/**
 * lostrave_user_is_admin:
 * @self: a #LostraveUser
 *
 * Returns: whether the user is an administrator
 */
gboolean lostrave_user_is_admin (LostraveUser *self);
/**
 * lostrave_user_get_person:
 * @self: a #LostraveUser
 *
 * The user's person object, loaded on first request and kept by the user;
 * NULL when the user has none.
 *
 * Returns: (transfer none) (nullable): the person, or NULL
 */
GObject *lostrave_user_get_person (LostraveUser *self);

/**
 * lostrave_connection_get_user:
 * @self: a #LostraveConnection
 *
 * The user logged in on @self (not a new reference), or NULL.
 *
 * Returns: (transfer none) (nullable): the user, or NULL
 */
LostraveUser *lostrave_connection_get_user (LostraveConnection *self);

G_END_DECLS

#endif
