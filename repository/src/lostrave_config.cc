// Configuration of a repository connection: key files, locations, defaults.
#include "lostrave_private.h"

#include <algorithm>
#include <errno.h>
#include <glib/gstdio.h>
#include <string.h>

namespace {
enum {
  PROP_0,
  PROP_DBTYPE,
  PROP_DATABASE,
  PROP_PORT,
  PROP_DBUSER,
  PROP_DBPASS,
  PROP_DBDIR,
  PROP_HOST,
  PROP_LOGFILENAME,
  PROP_LOGLEVEL,
  PROP_TABLECREATE,
  PROP_TABLEUPDATE,
  PROP_TESTUNIT = 13,
  PROP_LOSTRAVEUSERNAME,
  PROP_LOSTRAVEPASSWORD,
  PROP_AUTHTYPE,
  PROP_PAMFILE,
  PROP_BLOBDIR,
  PROP_SHAREDIR,
  PROP_VARDIR,
  PROP_CACHEDIR,
  PROP_GDATHREADS
};

const char *const GROUP_DATABASE = "LostraveDatabase";
const char *const GROUP_DIR = "LostraveDir";

struct DbTypeName {
  const char *name;
  guint id;
};

const DbTypeName db_types[] = {
  { "MySQL", LOSTRAVE_DB_TYPE_MYSQL },
  { "PostgreSQL", LOSTRAVE_DB_TYPE_POSTGRESQL },
  { "FreeTDS", LOSTRAVE_DB_TYPE_FREETDS },
  { "SQLite", LOSTRAVE_DB_TYPE_SQLITE },
  { "ODBC", LOSTRAVE_DB_TYPE_ODBC },
  { "Oracle", LOSTRAVE_DB_TYPE_ORACLE },
};

gpointer parent_class = NULL;

void
replace_text (gchar **member, const gchar *value)
{
  gchar *copy = g_strdup (value);
  g_free (*member);
  *member = copy;
}

void
set_dbtype (LostraveConfig *self, const gchar *type)
{
  for (const DbTypeName &t : db_types)
    if (type != NULL && g_str_equal (type, t.name))
      {
        replace_text (&self->dbtype, type);
        self->priv->db_type_id = t.id;
        return;
      }
  g_warning ("'%s' database type is invalid. Setting default MySQL one", type != NULL ? type : "(null)");
  replace_text (&self->dbtype, "MySQL");
  self->priv->db_type_id = LOSTRAVE_DB_TYPE_MYSQL;
}

gboolean
is_empty (const gchar *text)
{
  return text == NULL || *text == '\0';
}

void
create_log_directory (const gchar *path)
{
  if (is_empty (path) || g_file_test (path, G_FILE_TEST_EXISTS))
    return;
  gchar *dir = g_path_get_dirname (path);
  if (g_mkdir_with_parents (dir, 0711) != 0)
    g_warning ("Failed to create '%s' directory", dir);
  g_free (dir);
}

void
close_log (LostraveConfig *self)
{
  g_clear_object (&self->priv->log_stream);
  g_clear_object (&self->priv->log_file);
}

void
open_log (LostraveConfig *self, const gchar *path)
{
  close_log (self);
  GFile *file = g_file_new_for_path (path);
  GError *error = NULL;
  GFileOutputStream *stream = g_file_append_to (file, G_FILE_CREATE_NONE, NULL, &error);
  if (stream == NULL)
    {
      g_warning ("Can not open '%s' logfile. %s", path, error->message);
      g_clear_error (&error);
      g_object_unref (file);
      return;
    }
  self->priv->log_file = file;
  self->priv->log_stream = stream;
}

gchar *
key_string (GKeyFile *kf, const gchar *group, const gchar *key)
{
  return g_key_file_get_string (kf, group, key, NULL);
}

gboolean
key_boolean (GKeyFile *kf, const gchar *group, const gchar *key)
{
  // A key that is missing or not a boolean reads FALSE.
  return g_key_file_get_boolean (kf, group, key, NULL);
}

void
apply_key_file (LostraveConfig *self, GKeyFile *kf, const gchar *name)
{
  const gchar *g = GROUP_DATABASE;
  gchar *v = key_string (kf, g, "Type");
  set_dbtype (self, is_empty (v) ? "MySQL" : v);
  g_free (v);

  v = key_string (kf, g, "Host");
  replace_text (&self->host, v != NULL ? v : "localhost");
  g_free (v);

  gint port = g_key_file_get_integer (kf, g, "Port", NULL);
  if (port != 0)
    self->dbport = (guint) port;

  struct {
    const char *key;
    gchar **member;
  } texts[] = { { "Name", &self->database }, { "Username", &self->dbuser }, { "Password", &self->dbpass },
    { "DatabaseDir", &self->dbdir } };
  for (auto &t : texts)
    {
      v = key_string (kf, g, t.key);
      if (!is_empty (v))
        replace_text (t.member, v);
      g_free (v);
    }

  v = key_string (kf, g, "Logfile");
  if (!is_empty (v))
    {
      create_log_directory (v);
      replace_text (&self->logfilename, v);
      open_log (self, v);
    }
  g_free (v);

  v = key_string (kf, g, "Loglevel");
  replace_text (&self->loglevel, v != NULL ? v : "warn");
  g_free (v);

  self->tablecreate = key_boolean (kf, g, "TableCreate");
  self->tableupdate = key_boolean (kf, g, "TableUpdate");

  v = key_string (kf, g, "LostraveUsername");
  if (!is_empty (v))
    replace_text (&self->lostraveusername, v);
  g_free (v);
  v = key_string (kf, g, "LostravePassword");
  if (!is_empty (v))
    replace_text (&self->lostravepassword, v);
  g_free (v);

  self->testunit = key_boolean (kf, g, "TestUnit");

  v = key_string (kf, g, "AuthType");
  lostrave_config_set_authtype (self, v);
  g_free (v);

  v = key_string (kf, g, "PamFile");
  replace_text (&self->pamfile, v != NULL ? v : "lostrave");
  g_free (v);

  self->gdathreads = key_boolean (kf, g, "GdaThreads");

  v = key_string (kf, GROUP_DIR, "BlobDir");
  if (!is_empty (v))
    replace_text (&self->blobdir, v);
  else
    {
      gchar *dir = g_build_filename (self->blobdir != NULL ? self->blobdir : "", self->database, NULL);
      g_free (self->blobdir);
      self->blobdir = dir;
    }
  g_free (v);

  v = key_string (kf, GROUP_DIR, "ShareDir");
  if (!is_empty (v))
    replace_text (&self->sharedir, v);
  g_free (v);
  if (g_key_file_has_key (kf, GROUP_DIR, "VarDir", NULL))
    {
      v = key_string (kf, GROUP_DIR, "VarDir");
      replace_text (&self->vardir, v != NULL ? v : "");
      g_free (v);
    }
  if (g_key_file_has_key (kf, GROUP_DIR, "CacheDir", NULL))
    {
      v = key_string (kf, GROUP_DIR, "CacheDir");
      replace_text (&self->cachedir, v != NULL ? v : "");
      g_free (v);
    }

  g_free (self->schema_dir);
  self->schema_dir = g_build_filename (self->sharedir, "schema", NULL);
  g_free (self->view_dir);
  self->view_dir = g_build_filename (self->sharedir, "view", NULL);

  if (self->priv->key_file != NULL)
    g_key_file_free (self->priv->key_file);
  self->priv->key_file = kf;
  if (name != NULL)
    replace_text (&self->priv->config_name, name);
}

void
fill_key_file (LostraveConfig *self)
{
  if (self->priv->key_file == NULL)
    self->priv->key_file = g_key_file_new ();
  GKeyFile *kf = self->priv->key_file;
  guint n = 0;
  GParamSpec **specs = g_object_class_list_properties (G_OBJECT_GET_CLASS (self), &n);
  // Keys are written in property-id order.
  std::sort (specs, specs + n, [] (GParamSpec *a, GParamSpec *b) { return a->param_id < b->param_id; });
  for (guint i = 0; i < n; i++)
    {
      GParamSpec *spec = specs[i];
      const gchar *group = GROUP_DATABASE;
      if (g_str_equal (spec->name, "blobdir") || g_str_equal (spec->name, "sharedir")
          || g_str_equal (spec->name, "vardir") || g_str_equal (spec->name, "cachedir"))
        group = GROUP_DIR;
      const gchar *key = g_param_spec_get_nick (spec);
      GValue value = G_VALUE_INIT;
      g_value_init (&value, spec->value_type);
      g_object_get_property (G_OBJECT (self), spec->name, &value);
      if (spec->value_type == G_TYPE_UINT)
        g_key_file_set_integer (kf, group, key, (gint) g_value_get_uint (&value));
      else if (spec->value_type == G_TYPE_STRING)
        {
          const gchar *s = g_value_get_string (&value);
          g_key_file_set_string (kf, group, key, s != NULL ? s : "");
        }
      else if (spec->value_type == G_TYPE_BOOLEAN)
        g_key_file_set_boolean (kf, group, key, g_value_get_boolean (&value));
      g_value_unset (&value);
      g_key_file_set_comment (kf, group, key, g_param_spec_get_blurb (spec), NULL);
    }
  g_free (specs);
}

gboolean
write_config (LostraveConfig *self, const gchar *path, GError **error)
{
  fill_key_file (self);
  gsize length = 0;
  gchar *data = g_key_file_to_data (self->priv->key_file, &length, error);
  if (data == NULL)
    return FALSE;
  // A file that holds a password is readable by its owner only.
  gboolean secret = !is_empty (self->dbpass) || !is_empty (self->lostravepassword);
  gboolean ok = g_file_set_contents_full (
      path, data, (gssize) length, G_FILE_SET_CONTENTS_CONSISTENT, secret ? 0600 : 0666, error);
  if (ok && secret)
    g_chmod (path, 0600);
  g_free (data);
  return ok;
}

gboolean
ensure_user_dir (const gchar *path)
{
  if (!g_file_test (path, G_FILE_TEST_EXISTS))
    {
      if (g_mkdir (path, 0700) != 0)
        {
          g_warning ("%s is not a directory!", path);
          return FALSE;
        }
      return TRUE;
    }
  if (!g_file_test (path, G_FILE_TEST_IS_DIR))
    {
      g_warning ("%s is not a directory!", path);
      return FALSE;
    }
  return TRUE;
}

gchar *
user_config_dir (void)
{
  return g_build_filename (g_get_home_dir (), ".lostrave2", "conf.d", NULL);
}

void
config_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  LostraveConfig *self = LOSTRAVE_CONFIG (object);
  switch (id)
    {
    case PROP_DBTYPE:
      if (g_value_get_string (value) != NULL)
        set_dbtype (self, g_value_get_string (value));
      break;
    case PROP_DATABASE:
      replace_text (&self->database, g_value_get_string (value));
      break;
    case PROP_PORT:
      self->dbport = g_value_get_uint (value);
      break;
    case PROP_DBUSER:
      replace_text (&self->dbuser, g_value_get_string (value));
      break;
    case PROP_DBPASS:
      replace_text (&self->dbpass, g_value_get_string (value));
      break;
    case PROP_DBDIR:
      replace_text (&self->dbdir, g_value_get_string (value));
      break;
    case PROP_HOST:
      replace_text (&self->host, g_value_get_string (value));
      break;
    case PROP_LOGFILENAME:
      replace_text (&self->logfilename, g_value_get_string (value));
      break;
    case PROP_LOGLEVEL:
      replace_text (&self->loglevel, g_value_get_string (value));
      break;
    case PROP_TABLECREATE:
      self->tablecreate = g_value_get_boolean (value);
      break;
    case PROP_TABLEUPDATE:
      self->tableupdate = g_value_get_boolean (value);
      break;
    case PROP_TESTUNIT:
      self->testunit = g_value_get_boolean (value);
      break;
    case PROP_LOSTRAVEUSERNAME:
      replace_text (&self->lostraveusername, g_value_get_string (value));
      break;
    case PROP_LOSTRAVEPASSWORD:
      replace_text (&self->lostravepassword, g_value_get_string (value));
      break;
    case PROP_AUTHTYPE:
      replace_text (&self->authtype, g_value_get_string (value));
      break;
    case PROP_PAMFILE:
      replace_text (&self->pamfile, g_value_get_string (value));
      break;
    case PROP_BLOBDIR:
      replace_text (&self->blobdir, g_value_get_string (value));
      break;
    case PROP_SHAREDIR:
      replace_text (&self->sharedir, g_value_get_string (value));
      break;
    case PROP_VARDIR:
      replace_text (&self->vardir, g_value_get_string (value));
      break;
    case PROP_CACHEDIR:
      replace_text (&self->cachedir, g_value_get_string (value));
      break;
    case PROP_GDATHREADS:
      self->gdathreads = g_value_get_boolean (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
      break;
    }
}

void
config_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  LostraveConfig *self = LOSTRAVE_CONFIG (object);
  switch (id)
    {
    case PROP_DBTYPE:
      g_value_set_string (value, self->dbtype);
      break;
    case PROP_DATABASE:
      g_value_set_string (value, self->database);
      break;
    case PROP_PORT:
      g_value_set_uint (value, self->dbport);
      break;
    case PROP_DBUSER:
      g_value_set_string (value, self->dbuser);
      break;
    case PROP_DBPASS:
      g_value_set_string (value, self->dbpass);
      break;
    case PROP_DBDIR:
      g_value_set_string (value, self->dbdir);
      break;
    case PROP_HOST:
      g_value_set_string (value, self->host);
      break;
    case PROP_LOGFILENAME:
      g_value_set_string (value, self->logfilename);
      break;
    case PROP_LOGLEVEL:
      g_value_set_string (value, self->loglevel);
      break;
    case PROP_TABLECREATE:
      g_value_set_boolean (value, self->tablecreate);
      break;
    case PROP_TABLEUPDATE:
      g_value_set_boolean (value, self->tableupdate);
      break;
    case PROP_TESTUNIT:
      g_value_set_boolean (value, self->testunit);
      break;
    case PROP_LOSTRAVEUSERNAME:
      g_value_set_string (value, self->lostraveusername);
      break;
    case PROP_LOSTRAVEPASSWORD:
      g_value_set_string (value, self->lostravepassword);
      break;
    case PROP_AUTHTYPE:
      g_value_set_string (value, self->authtype);
      break;
    case PROP_PAMFILE:
      g_value_set_string (value, self->pamfile);
      break;
    case PROP_BLOBDIR:
      g_value_set_string (value, self->blobdir);
      break;
    case PROP_SHAREDIR:
      g_value_set_string (value, self->sharedir);
      break;
    case PROP_VARDIR:
      g_value_set_string (value, self->vardir);
      break;
    case PROP_CACHEDIR:
      g_value_set_string (value, self->cachedir);
      break;
    case PROP_GDATHREADS:
      g_value_set_boolean (value, self->gdathreads);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
      break;
    }
}

void
config_finalize (GObject *object)
{
  LostraveConfig *self = LOSTRAVE_CONFIG (object);
  gchar **texts[] = { &self->dbtype, &self->host, &self->database, &self->dbuser, &self->dbpass, &self->dbdir,
    &self->logfilename, &self->loglevel, &self->lostraveusername, &self->lostravepassword, &self->authtype,
    &self->pamfile, &self->blobdir, &self->sharedir, &self->vardir, &self->cachedir, &self->system_config_dir,
    &self->schema_dir, &self->view_dir, &self->priv->config_name };
  for (gchar **t : texts)
    g_clear_pointer (t, g_free);
  if (self->priv->key_file != NULL)
    g_key_file_free (self->priv->key_file);
  close_log (self);
  g_free (self->priv);
  G_OBJECT_CLASS (parent_class)->finalize (object);
}

GParamSpec *
text_spec (const char *name, const char *nick, const char *blurb, const char *def)
{
  return g_param_spec_string (name, nick, blurb, def, G_PARAM_READWRITE);
}

GParamSpec *
bool_spec (const char *name, const char *nick, const char *blurb)
{
  return g_param_spec_boolean (name, nick, blurb, FALSE, G_PARAM_READWRITE);
}

void
config_class_init (gpointer klass, gpointer)
{
  parent_class = g_type_class_peek_parent (klass);
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->set_property = config_set_property;
  oc->get_property = config_get_property;
  oc->finalize = config_finalize;

  g_object_class_install_property (
      oc, PROP_DBTYPE, text_spec ("dbtype", "Type", "Database type ( by default MySQL )", "MySQL"));
  g_object_class_install_property (
      oc, PROP_DATABASE, text_spec ("database", "Name", "Name of the database", "lostrave"));
  g_object_class_install_property (oc, PROP_PORT,
      g_param_spec_uint (
          "port", "Port", "Database port ( 0 by default )", 0, G_MAXUINT32, 0, G_PARAM_READWRITE));
  g_object_class_install_property (oc, PROP_DBUSER,
      text_spec ("dbuser", "Username", "Username for user who is able to connect to database", "lostrave"));
  // No password is built in: a server database needs a configured one.
  g_object_class_install_property (oc, PROP_DBPASS,
      text_spec ("dbpass", "Password", "Password used by user who is able to connect to database", ""));
  g_object_class_install_property (oc, PROP_DBDIR,
      text_spec (
          "dbdir", "DatabaseDir", "Directory for SQLite database file ('~/.lostrave2/data' by default)", ""));
  g_object_class_install_property (
      oc, PROP_HOST, text_spec ("host", "Host", "Database host ( 'localhost' by default )", "localhost"));
  g_object_class_install_property (
      oc, PROP_LOGFILENAME, text_spec ("logfilename", "Logfile", "Location of the log file", ""));
  g_object_class_install_property (
      oc, PROP_LOGLEVEL, text_spec ("loglevel", "Loglevel", "Log level", "warn"));
  g_object_class_install_property (
      oc, PROP_TABLECREATE, bool_spec ("tablecreate", "TableCreate", "Database creation switch"));
  g_object_class_install_property (
      oc, PROP_TABLEUPDATE, bool_spec ("tableupdate", "TableUpdate", "Database update switch"));
  g_object_class_install_property (
      oc, PROP_TESTUNIT, bool_spec ("testunit", "TestUnit", "Database and objects testing switch"));
  g_object_class_install_property (oc, PROP_LOSTRAVEUSERNAME,
      text_spec ("lostraveusername", "LostraveUsername", "Lostrave user's login", ""));
  g_object_class_install_property (oc, PROP_LOSTRAVEPASSWORD,
      text_spec ("lostravepassword", "LostravePassword", "Lostrave user's password", ""));
  g_object_class_install_property (
      oc, PROP_AUTHTYPE, text_spec ("authtype", "AuthType", "Authentication type used with connection.", ""));
  g_object_class_install_property (oc, PROP_PAMFILE,
      text_spec ("pamfile", "PamFile", "Name of the file used with PAM authentication type", ""));
  g_object_class_install_property (
      oc, PROP_BLOBDIR, text_spec ("blobdir", "BlobDir", "Location of the blobs directory.", ""));
  g_object_class_install_property (oc, PROP_SHAREDIR,
      text_spec ("sharedir", "ShareDir", "Directory for shared, architecture independent files.", ""));
  g_object_class_install_property (
      oc, PROP_VARDIR, text_spec ("vardir", "VarDir", "Application specific directories.", ""));
  g_object_class_install_property (oc, PROP_CACHEDIR, text_spec ("cachedir", "CacheDir", "Cached files", ""));
  g_object_class_install_property (
      oc, PROP_GDATHREADS, bool_spec ("gdathreads", "GdaThreads", "GDA connection thread safe flag"));
}

gchar *
env_value (const char *name)
{
  const gchar *v = g_getenv (name);
  return g_strdup (v);
}

void
config_instance_init (GTypeInstance *instance, gpointer)
{
  LostraveConfig *self = LOSTRAVE_CONFIG (instance);
  self->priv = g_new0 (LostraveConfigPrivate, 1);
  self->dbtype = g_strdup ("MySQL");
  self->database = g_strdup ("lostrave");
  self->dbport = 0;
  self->dbuser = g_strdup ("");
  self->dbpass = g_strdup ("");
  self->dbdir = g_strdup ("");
  self->host = g_strdup ("localhost");
  self->logfilename = g_strdup ("");
  self->loglevel = g_strdup ("warn");
  self->lostraveusername = g_strdup ("admin");
  // The administrator's password is never built in.
  self->lostravepassword = g_strdup ("");
  self->authtype = NULL;
  self->pamfile = g_strdup ("");

  const gchar *prefix = lostrave_core_get_prefix ();
  self->blobdir = env_value ("LOSTRAVE_ENV_GLOBAL_BLOBDIR");
  self->sharedir = env_value ("LOSTRAVE_ENV_GLOBAL_SHAREDIR");
  self->vardir = env_value ("LOSTRAVE_ENV_GLOBAL_VARDIR");
  self->cachedir = env_value ("LOSTRAVE_ENV_GLOBAL_CACHEDIR");
  if (is_empty (self->sharedir))
    {
      g_free (self->sharedir);
      self->sharedir = g_build_filename (prefix, "share", "lostrave2", NULL);
    }
  const char *blob, *var, *cache;
  gchar *base = NULL;
  if (g_str_equal (prefix, "/usr"))
    {
      blob = "/var/lib/lostrave2/blobs", var = "/var/lib/lostrave2", cache = "/var/cache/lostrave2";
    }
  else if (g_str_equal (prefix, "/usr/local"))
    {
      blob = "/var/local/lib/lostrave2/blobs", var = "/var/local/lib/lostrave2",
      cache = "/var/local/cache/lostrave2";
    }
  else
    {
      base = g_strdup (prefix);
      blob = "var/lib/lostrave2/blobs", var = "var/lib/lostrave2", cache = "var/cache/lostrave2";
    }
  struct {
    gchar **member;
    const char *dir;
  } dirs[] = { { &self->blobdir, blob }, { &self->vardir, var }, { &self->cachedir, cache } };
  for (auto &d : dirs)
    if (is_empty (*d.member))
      {
        g_free (*d.member);
        *d.member = base != NULL ? g_build_filename (base, d.dir, NULL) : g_strdup (d.dir);
      }
  g_free (base);
  self->system_config_dir = lostrave_core_config_system_config_dir ();
  set_dbtype (self, "MySQL");
}
} // namespace

GType
lostrave_config_get_type (void)
{
  static gsize type_id = 0;
  if (g_once_init_enter (&type_id))
    {
      const GTypeInfo info = { sizeof (LostraveConfigClass), NULL, NULL, config_class_init, NULL, NULL,
        sizeof (LostraveConfig), 0, config_instance_init, NULL };
      GType t = g_type_register_static (G_TYPE_OBJECT, "LostraveConfig", &info, (GTypeFlags) 0);
      g_once_init_leave (&type_id, t);
    }
  return type_id;
}

gchar *
lostrave_core_config_system_config_dir (void)
{
  const gchar *env = g_getenv ("LOSTRAVE_ENV_GLOBAL_CONFDIR");
  if (env != NULL)
    {
      while (*env == ' ' || *env == '\t')
        env++;
      if (*env != '\0')
        return g_strdup (env);
    }
  const gchar *prefix = lostrave_core_get_prefix ();
  if (g_str_equal (prefix, "/usr"))
    return g_strdup ("/etc/lostrave2/conf.d");
  return g_build_filename (prefix, "etc", "lostrave2", "conf.d", NULL);
}

LostraveConfig *
lostrave_config_new (void)
{
  return LOSTRAVE_CONFIG (g_object_new (LOSTRAVE_TYPE_CONFIG, NULL));
}

gboolean
lostrave_config_read_file (LostraveConfig *self, const gchar *name, gboolean user, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  if (error != NULL && *error != NULL)
    {
      g_warning ("Error argument already holds an error");
      return FALSE;
    }
  if (is_empty (name))
    {
      g_set_error_literal (
          error, lostrave_error_generic (), LORQ_ERR_INVALID_NAME, "Configuration name can not be empty");
      return FALSE;
    }
  gchar *path;
  if (user)
    {
      gchar *dir = user_config_dir ();
      path = g_build_filename (dir, name, NULL);
      g_free (dir);
    }
  else
    path = g_build_filename (self->system_config_dir, name, NULL);

  GKeyFile *kf = g_key_file_new ();
  GError *load_error = NULL;
  if (!g_key_file_load_from_file (kf, path, G_KEY_FILE_KEEP_COMMENTS, &load_error))
    {
      if (load_error != NULL && load_error->message != NULL)
        g_propagate_error (error, load_error);
      else
        {
          g_clear_error (&load_error);
          g_set_error (error, lostrave_error_generic (), LORQ_ERR_INTERNAL, "Can not open %s. %s", path,
              "Unknown reason.");
        }
      g_key_file_free (kf);
      g_free (path);
      return FALSE;
    }
  if (!g_key_file_has_group (kf, GROUP_DATABASE) && g_key_file_has_group (kf, "Database"))
    g_warning ("Config-file '%s' doesn't have [LostraveDatabase] section, but has old "
               "[Database] section. You should rename it.",
        name);
  gchar **groups = g_key_file_get_groups (kf, NULL);
  for (gchar **gp = groups; *gp != NULL; gp++)
    if (!g_str_equal (*gp, GROUP_DATABASE) && !g_str_equal (*gp, GROUP_DIR))
      g_warning ("Config-file '%s' has unsupported section [%s]. It won't be parsed.", name, *gp);
  g_strfreev (groups);
  apply_key_file (self, kf, name);
  g_free (path);
  return TRUE;
}

gboolean
lostrave_config_read_file_at_path (LostraveConfig *self, const gchar *filepath, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  if (error != NULL && *error != NULL)
    {
      g_warning ("Error argument already holds an error");
      return FALSE;
    }
  if (is_empty (filepath))
    {
      g_set_error_literal (error, lostrave_error_generic (), LORQ_ERR_INVALID_NAME,
          "Configuration file path can not be empty");
      return FALSE;
    }
  GKeyFile *kf = g_key_file_new ();
  GError *load_error = NULL;
  if (!g_key_file_load_from_file (kf, filepath, G_KEY_FILE_KEEP_COMMENTS, &load_error))
    {
      g_set_error (error, lostrave_error_generic (), LORQ_ERR_INTERNAL, "Can not open %s. %s", filepath,
          load_error->message);
      g_clear_error (&load_error);
      g_key_file_free (kf);
      return FALSE;
    }
  apply_key_file (self, kf, filepath);
  return TRUE;
}

gboolean
lostrave_config_read_data (LostraveConfig *self, const gchar *data, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (data != NULL, FALSE);
  if (error != NULL && *error != NULL)
    {
      g_warning ("Error argument already holds an error");
      return FALSE;
    }
  GKeyFile *kf = g_key_file_new ();
  if (!g_key_file_load_from_data (kf, data, strlen (data), G_KEY_FILE_KEEP_COMMENTS, NULL))
    {
      g_set_error_literal (
          error, lostrave_error_generic (), LORQ_ERR_INTERNAL, "Can not read the configuration data");
      g_key_file_free (kf);
      return FALSE;
    }
  apply_key_file (self, kf, NULL);
  return TRUE;
}

gboolean
lostrave_config_save_file (LostraveConfig *self, const gchar *name, gboolean user, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (name != NULL, FALSE);
  if (*name == '\0')
    {
      g_warning ("Can not save configuration file without a name");
      return FALSE;
    }
  gchar *path;
  if (user)
    {
      gchar *top = g_build_filename (g_get_home_dir (), ".lostrave2", NULL);
      gchar *dir = user_config_dir ();
      gboolean ok = ensure_user_dir (top) && ensure_user_dir (dir);
      g_free (top);
      if (!ok)
        {
          g_free (dir);
          return FALSE;
        }
      path = g_build_filename (dir, name, NULL);
      g_free (dir);
    }
  else
    {
      if (!g_file_test (self->system_config_dir, G_FILE_TEST_IS_DIR))
        {
          g_warning ("%s doesn't exist or is not a directory!", self->system_config_dir);
          return FALSE;
        }
      path = g_build_filename (self->system_config_dir, name, NULL);
    }
  gboolean ok = write_config (self, path, error);
  g_free (path);
  return ok;
}

gboolean
lostrave_config_save_file_at_path (LostraveConfig *self, const gchar *filepath, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (filepath != NULL, FALSE);
  return write_config (self, filepath, error);
}

gchar **
lostrave_config_list_files (gboolean user)
{
  gchar *dir;
  if (user)
    {
      dir = user_config_dir ();
      if (!g_file_test (dir, G_FILE_TEST_EXISTS))
        {
          g_critical ("Config directory '%s' doesn't exist", dir);
          g_free (dir);
          return NULL;
        }
    }
  else
    dir = lostrave_core_config_system_config_dir ();
  GDir *d = g_dir_open (dir, 0, NULL);
  g_free (dir);
  if (d == NULL)
    return NULL;
  GPtrArray *names = g_ptr_array_new ();
  const gchar *entry;
  while ((entry = g_dir_read_name (d)) != NULL)
    {
      if (entry[0] == '.' || entry[0] == '#' || g_str_has_suffix (entry, "~")
          || g_str_has_suffix (entry, "example"))
        continue;
      g_ptr_array_add (names, g_strdup (entry));
    }
  g_dir_close (d);
  g_ptr_array_add (names, NULL);
  return (gchar **) g_ptr_array_free (names, FALSE);
}

gboolean
lostrave_config_create_blobdir (LostraveConfig *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  if (is_empty (self->blobdir))
    {
      g_warning ("Invalid blobdir (NULL)");
      return FALSE;
    }
  if (!g_file_test (self->blobdir, G_FILE_TEST_EXISTS))
    {
      gchar *parent = g_path_get_dirname (self->blobdir);
      int rc = g_mkdir_with_parents (parent, 0711);
      g_free (parent);
      if (rc != 0)
        {
          g_warning ("Failed to create configured directory %s", self->blobdir);
          return FALSE;
        }
    }
  static const char hex[] = "0123456789ABCDEF";
  for (int i = 0; i < 16; i++)
    for (int j = 0; j < 16; j++)
      {
        gchar first[2] = { hex[i], 0 }, second[2] = { hex[j], 0 };
        gchar *path = g_build_filename (self->blobdir, first, second, NULL);
        int rc = g_mkdir_with_parents (path, 0711);
        g_free (path);
        if (rc != 0)
          {
            g_warning ("Failed to prepare blobdir");
            return FALSE;
          }
      }
  return TRUE;
}

LostraveConfig *
lostrave_config_copy (LostraveConfig *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  LostraveConfig *copy = lostrave_config_new ();
  struct {
    gchar **dst;
    const gchar *src;
  } texts[] = {
    { &copy->dbtype, self->dbtype },
    { &copy->lostraveusername, self->lostraveusername },
    { &copy->lostravepassword, self->lostravepassword },
    { &copy->host, self->host },
    { &copy->database, self->database },
    { &copy->dbuser, self->dbuser },
    { &copy->dbpass, self->dbpass },
    { &copy->dbdir, self->dbdir },
    { &copy->logfilename, self->logfilename },
    { &copy->loglevel, self->loglevel },
    { &copy->pamfile, self->pamfile },
    { &copy->blobdir, self->blobdir },
    { &copy->sharedir, self->sharedir },
    { &copy->vardir, self->vardir },
    { &copy->cachedir, self->cachedir },
    { &copy->system_config_dir, self->system_config_dir },
    { &copy->priv->config_name, self->priv->config_name },
  };
  for (auto &t : texts)
    replace_text (t.dst, t.src);
  copy->dbport = self->dbport;
  copy->tablecreate = self->tablecreate;
  copy->tableupdate = self->tableupdate;
  copy->testunit = self->testunit;
  copy->gdathreads = self->gdathreads;
  copy->priv->db_type_id = self->priv->db_type_id;
  if (!is_empty (copy->logfilename) && self->priv->log_stream != NULL)
    open_log (copy, copy->logfilename);
  return copy;
}

#define TEXT_ACCESSORS(getter, setter, member)           \
  const gchar *getter (LostraveConfig *self)             \
  {                                                      \
    g_return_val_if_fail (self != NULL, NULL);           \
    return self->member;                                 \
  }                                                      \
  void setter (LostraveConfig *self, const gchar *value) \
  {                                                      \
    g_return_if_fail (self != NULL);                     \
    g_return_if_fail (value != NULL);                    \
    replace_text (&self->member, value);                 \
  }

#define BOOL_ACCESSORS(getter, setter, member)        \
  gboolean getter (LostraveConfig *self)              \
  {                                                   \
    g_return_val_if_fail (self != NULL, FALSE);       \
    return self->member;                              \
  }                                                   \
  void setter (LostraveConfig *self, gboolean toggle) \
  {                                                   \
    g_return_if_fail (self != NULL);                  \
    self->member = toggle;                            \
  }

TEXT_ACCESSORS (lostrave_config_get_database_name, lostrave_config_set_database_name, database)
TEXT_ACCESSORS (lostrave_config_get_database_username, lostrave_config_set_database_username, dbuser)
TEXT_ACCESSORS (lostrave_config_get_database_password, lostrave_config_set_database_password, dbpass)
TEXT_ACCESSORS (lostrave_config_get_database_host, lostrave_config_set_database_host, host)
TEXT_ACCESSORS (lostrave_config_get_blobdir, lostrave_config_set_blobdir, blobdir)
TEXT_ACCESSORS (lostrave_config_get_logfile, lostrave_config_set_logfile, logfilename)
TEXT_ACCESSORS (lostrave_config_get_loglevel, lostrave_config_set_loglevel, loglevel)
TEXT_ACCESSORS (
    lostrave_config_get_lostrave_username, lostrave_config_set_lostrave_username, lostraveusername)
TEXT_ACCESSORS (
    lostrave_config_get_lostrave_password, lostrave_config_set_lostrave_password, lostravepassword)
TEXT_ACCESSORS (lostrave_config_get_pamfile, lostrave_config_set_pamfile, pamfile)
BOOL_ACCESSORS (lostrave_config_get_table_create, lostrave_config_set_table_create, tablecreate)
BOOL_ACCESSORS (lostrave_config_get_table_update, lostrave_config_set_table_update, tableupdate)
BOOL_ACCESSORS (lostrave_config_get_testunit, lostrave_config_set_testunit, testunit)

const gchar *
lostrave_config_get_database_type (LostraveConfig *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return self->dbtype;
}

void
lostrave_config_set_database_type (LostraveConfig *self, const gchar *type)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (type != NULL);
  set_dbtype (self, type);
}

guint
lostrave_config_get_database_port (LostraveConfig *self)
{
  g_return_val_if_fail (self != NULL, 0);
  return self->dbport;
}

void
lostrave_config_set_database_port (LostraveConfig *self, guint port)
{
  g_return_if_fail (self != NULL);
  self->dbport = port;
}

const gchar *
lostrave_config_get_authtype (LostraveConfig *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return self->authtype;
}

void
lostrave_config_set_authtype (LostraveConfig *self, const gchar *authtype)
{
  g_return_if_fail (self != NULL);
  replace_text (&self->authtype, authtype);
}

gchar *
lostrave_core_config_build_path (const gchar **dirs, const gchar *filename, gboolean user)
{
  if (!user)
    return NULL;
  gchar *path = g_build_filename (g_get_home_dir (), ".lostrave2", NULL);
  for (gsize i = 0;; i++)
    {
      if (i > 0)
        {
          if (dirs == NULL || dirs[i - 1] == NULL)
            break;
          gchar *next = g_build_filename (path, dirs[i - 1], NULL);
          g_free (path);
          path = next;
        }
      if (!g_file_test (path, G_FILE_TEST_EXISTS))
        g_mkdir (path, 0700);
      if (!g_file_test (path, G_FILE_TEST_IS_DIR))
        {
          g_warning ("%s is not a directory!", path);
          g_free (path);
          return NULL;
        }
    }
  if (filename != NULL)
    {
      gchar *full = g_build_filename (path, filename, NULL);
      g_free (path);
      path = full;
    }
  return path;
}

namespace {
gchar *
build_share_subdir (const gchar *dir, const char *sub)
{
  if (dir != NULL)
    return g_build_filename (dir, sub, NULL);
  const gchar *share = g_getenv ("LOSTRAVE_ENV_GLOBAL_SHAREDIR");
  if (!is_empty (share))
    return g_build_filename (share, sub, NULL);
  return g_build_filename (lostrave_core_get_prefix (), "share", "lostrave2", sub, NULL);
}
} // namespace

gchar *
lostrave_core_config_build_schemadir_path (const gchar *dir)
{
  if (dir != NULL && *dir == '\0')
    {
      g_warning ("Empty directory given to read schema files from. Use explicit NULL for "
                 "system defaults.");
      return NULL;
    }
  gchar *path = build_share_subdir (dir, "schema");
  if (g_file_test (path, G_FILE_TEST_IS_DIR))
    return path;
  g_warning ("%s doesn't seem to be schema directory", path);
  g_free (path);
  return NULL;
}

gchar *
lostrave_core_config_build_viewdir_path (const gchar *dir)
{
  if (dir != NULL && *dir == '\0')
    {
      g_warning ("Empty directory given to read view files from. Use explicit NULL for "
                 "system defaults.");
      return NULL;
    }
  gchar *path = build_share_subdir (dir, "views");
  if (g_file_test (path, G_FILE_TEST_IS_DIR))
    return path;
  g_free (path);
  return NULL;
}
