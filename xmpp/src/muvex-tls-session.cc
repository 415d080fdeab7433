// MuvexTLSSession: GnuTLS under a GIOStream, driven either by blocking
// calls or from main-loop completions of the base stream.
#include "muvex/muvex-tls-session.h"
#include "muvex-internal.h"

#include <gnutls/gnutls.h>
#include <gnutls/x509.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

// The address of a function serves as a unique source tag, so a finish call can tell whether a
// result came from the matching async call.
#define TAG(f) (reinterpret_cast<gpointer> (&f))
// The list is applied from left to right and its order is the order of preference: null
// compression is taken out and added again behind DEFLATE, so DEFLATE ranks first.
#define DEFAULT_PRIORITY "NORMAL:-COMP-NULL:+COMP-DEFLATE:+COMP-NULL"

// Life cycle of one transfer on the base stream. IDLE becomes ACTIVE when the transfer is started,
// DONE when its completion has run, and IDLE again once GnuTLS has called back and collected the
// result. DONE therefore still means "occupied": no new transfer may start in that direction until
// the old result is taken.
typedef enum {
  MUVEX_TLS_OP_STATE_IDLE,
  MUVEX_TLS_OP_STATE_ACTIVE,
  MUVEX_TLS_OP_STATE_DONE
} MuvexTLSOpState;

typedef enum {
  MUVEX_TLS_OP_READ,
  MUVEX_TLS_OP_WRITE
} MuvexTLSOperation;

// One operation requested by a user of the session: a handshake, a read or a write. A job can span
// many base-stream transfers, and it stays active until job_make_result() delivers its outcome.
typedef struct {
  gboolean active;
  gint io_priority;
  GCancellable *cancellable;
  GObject *source_object;
  GAsyncReadyCallback callback;
  gpointer user_data;
  gpointer source_tag;
  // Error of the base stream, moved here from the transfer that failed. job_make_result() prefers
  // it to the GnuTLS code, which would only say that pushing or pulling failed.
  GError *error;
  gpointer buffer;
  gsize count;
} MuvexTLSJob;

// One transfer of encrypted bytes between GnuTLS and the base stream, whichever job caused it. The
// buffer belongs to this struct because the transfer outlives the GnuTLS call that asked for it.
typedef struct {
  MuvexTLSOpState state;
  guint8 *buffer;
  gsize requested;
  // For reads, the byte count of the finished read, 0 at end of stream. For writes, the running
  // total over partial writes. In both directions -1 stands for failure.
  gssize result;
  gsize offset; /* bytes already handed to GnuTLS (reads) */
  GError *error;
} MuvexTLSOp;

struct _MuvexTLSSession {
  GObject parent;
  GIOStream *stream;
  // Borrowed from the caller of a blocking call for the length of that call; finish_blocking()
  // resets it. Async operations use the cancellable in their job instead.
  GCancellable *cancellable;
  // First base-stream error seen during a blocking call. finish_blocking() hands it on or drops
  // it, and each blocking entry point clears it before calling GnuTLS.
  GError *error;
  // TRUE just while try_operation() is inside a GnuTLS call. It tells pull_func() and push_func()
  // whether to block or to start a transfer, and tells completions that they are running nested in
  // such a call.
  gboolean async;
  gboolean server;
  guint dh_bits;
  gchar *key_file;
  gchar *cert_file;
  // Set when an async base read brings 0 bytes. From then on async reads complete with 0 without
  // entering GnuTLS.
  gboolean eof;
  // Kept from construction until finalize, since a constructor cannot fail. Each handshake attempt
  // reports a copy, so the original stays available for the next one.
  GError *priority_error;

  // A handshake needs both directions, so while its job is active it owns both transfers.
  // Otherwise the read job and the write job are independent, and one of each may be pending at
  // the same time.
  MuvexTLSJob handshake_job;
  MuvexTLSJob read_job;
  MuvexTLSJob write_job;
  MuvexTLSOp read_op;
  MuvexTLSOp write_op;

  gnutls_session_t session;
  gnutls_certificate_credentials_t gnutls_cert_cred;
};

// No virtual methods are added, so the parent's class struct is used unchanged.
typedef GObjectClass MuvexTLSSessionClass;

G_DEFINE_TYPE (MuvexTLSSession, muvex_tls_session, G_TYPE_OBJECT)

enum {
  // GObject reserves property id 0, so the real ids start at 1.
  PROP_S_NONE,
  PROP_S_STREAM,
  PROP_S_SERVER,
  PROP_S_DH_BITS,
  PROP_S_X509_KEY,
  PROP_S_X509_CERT,
};

GQuark
muvex_tls_error_quark (void)
{
  return g_quark_from_static_string ("muvex-tls-error");
}

GQuark
muvex_tls_cert_error_quark (void)
{
  return g_quark_from_static_string ("muvex-tls-cert-error");
}

// Keeps the raw GnuTLS code as the GError code, so callers can compare it with the GNUTLS_E_
// constants. For example -10 gives the message "-10: GNUTLS_E_INVALID_SESSION". The caller owns
// the returned error.
static GError *
gnutls_error (int code)
{
  const gchar *name = gnutls_strerror_name (code);
  return g_error_new (MUVEX_TLS_ERROR, code, "%d: %s", code, name != NULL ? name : "Unknown Error");
}

static void
discard_log (int level, const char *message)
{
  (void) level;
  (void) message;
}

static void
muvex_tls_session_init (MuvexTLSSession *self)
{
  // Global GnuTLS setup runs once per process, whichever thread creates the first session; other
  // threads wait in g_once_init_enter() until it has finished.
  static gsize initialised = 0;
  if (g_once_init_enter (&initialised))
    {
      gnutls_global_init ();
      gnutls_global_set_log_function (discard_log);
      g_once_init_leave (&initialised, 1);
    }
  // The level is global to GnuTLS but read again for each new session, so the newest session
  // decides it for the whole process. An unset variable means 0, and text that does not start with
  // a number also parses as 0.
  const gchar *level = g_getenv ("MUVEX_TLS_DEBUG_LEVEL");
  gnutls_global_set_log_level (level != NULL ? int (g_ascii_strtoull (level, NULL, 10)) : 0);
  self->dh_bits = 1024;
}

// Process-wide cache, one slot per supported size, because generating parameters is slow.
// Credentials store just a pointer to the parameters, so an entry has to outlive every session
// that uses it; nothing here frees one.
static gnutls_dh_params_t dh_cache[5];

static gnutls_dh_params_t
dh_params (guint bits)
{
  // Maps the size to its slot, for example 768 to 0, 2048 to 2 and 4096 to 4. The default size
  // 1024 lands in slot 1 through the final branch.
  guint slot = bits == 768 ? 0 : bits == 2048 ? 2 : bits == 3072 ? 3 : bits == 4096 ? 4 : 1;
  if (dh_cache[slot] == NULL)
    {
      gnutls_dh_params_init (&dh_cache[slot]);
      gnutls_dh_params_generate2 (dh_cache[slot], bits);
    }
  return dh_cache[slot];
}

static ssize_t pull_func (gnutls_transport_ptr_t ptr, void *buffer, size_t count);
static ssize_t push_func (gnutls_transport_ptr_t ptr, const void *buffer, size_t count);

// Builds the GnuTLS state once all construct-only properties have been set: credentials first,
// then the session, its priorities and the transport callbacks. No I/O happens here; the first
// bytes move with the handshake.
static void
muvex_tls_session_constructed (GObject *object)
{
  MuvexTLSSession *self = MUVEX_TLS_SESSION (object);
  /* Without a stream the session is set up all the same, but refuses to
   * shake hands. */
  _muvex_require_property (object, self->stream, "base-stream");

  const gchar *options = g_getenv ("MUVEX_GNUTLS_OPTIONS");
  // An empty variable counts as unset, so the default priorities apply in that case too.
  const gchar *priority = options != NULL && options[0] != '\0' ? options : DEFAULT_PRIORITY;

  gnutls_certificate_allocate_credentials (&self->gnutls_cert_cred);
  if (self->server)
    {
      // Both files are needed to load a key pair, so having just one of them loads nothing.
      if (self->key_file != NULL && self->cert_file != NULL)
        gnutls_certificate_set_x509_key_file (
            self->gnutls_cert_cred, self->cert_file, self->key_file, GNUTLS_X509_FMT_PEM);
      gnutls_certificate_set_dh_params (self->gnutls_cert_cred, dh_params (self->dh_bits));
    }

  gnutls_init (&self->session, self->server ? GNUTLS_SERVER : GNUTLS_CLIENT);
  const char *where = NULL;
  int ret = gnutls_priority_set_direct (self->session, priority, &where);
  if (ret < 0)
    {
      /* A handshake under an unknown priority would use settings nobody
       * chose; it fails instead, naming the rejected text. */
      self->priority_error = g_error_new (
          MUVEX_TLS_ERROR, ret, "%d: %s (priority string \"%s\")", ret, gnutls_strerror_name (ret), priority);
    }
  gnutls_credentials_set (self->session, GNUTLS_CRD_CERTIFICATE, self->gnutls_cert_cred);
  gnutls_transport_set_pull_function (self->session, pull_func);
  gnutls_transport_set_push_function (self->session, push_func);
  // GnuTLS gets a plain pointer without a reference. This holds because the GnuTLS session is
  // destroyed in finalize, before the object's memory goes away.
  gnutls_transport_set_ptr (self->session, self);

  G_OBJECT_CLASS (muvex_tls_session_parent_class)->constructed (object);
}

static void
muvex_tls_session_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  MuvexTLSSession *self = MUVEX_TLS_SESSION (object);
  switch (id)
    {
    case PROP_S_STREAM:
      // Takes a reference, dropped in finalize. The property is construct-only and so set once,
      // which is why no earlier value has to be released. A NULL value leaves the stream NULL.
      self->stream = G_IO_STREAM (g_value_dup_object (value));
      break;
    case PROP_S_SERVER:
      self->server = g_value_get_boolean (value);
      break;
    case PROP_S_DH_BITS:
      self->dh_bits = g_value_get_uint (value);
      break;
    case PROP_S_X509_KEY:
      g_free (self->key_file);
      self->key_file = g_value_dup_string (value);
      break;
    case PROP_S_X509_CERT:
      g_free (self->cert_file);
      self->cert_file = g_value_dup_string (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

// Dispose may run more than once on a GObject; g_clear_pointer() leaves NULL behind, so a second
// run frees nothing twice.
static void
muvex_tls_session_dispose (GObject *object)
{
  MuvexTLSSession *self = MUVEX_TLS_SESSION (object);
  g_clear_pointer (&self->key_file, g_free);
  g_clear_pointer (&self->cert_file, g_free);
  g_clear_pointer (&self->read_op.buffer, g_free);
  G_OBJECT_CLASS (muvex_tls_session_parent_class)->dispose (object);
}

static void
muvex_tls_session_finalize (GObject *object)
{
  MuvexTLSSession *self = MUVEX_TLS_SESSION (object);
  // The session refers to the credentials by pointer, so it is torn down before they are freed.
  gnutls_deinit (self->session);
  gnutls_certificate_free_credentials (self->gnutls_cert_cred);
  g_clear_pointer (&self->write_op.buffer, g_free);
  g_clear_error (&self->priority_error);
  g_clear_error (&self->error);
  g_clear_object (&self->stream);
  G_OBJECT_CLASS (muvex_tls_session_parent_class)->finalize (object);
}

static void
muvex_tls_session_class_init (MuvexTLSSessionClass *klass)
{
  klass->constructed = muvex_tls_session_constructed;
  klass->set_property = muvex_tls_session_set_property;
  klass->dispose = muvex_tls_session_dispose;
  klass->finalize = muvex_tls_session_finalize;
  // Construct-only makes the values final before constructed() runs, which reads them to decide
  // between server and client setup. Write-only means they cannot be read back through GObject.
  const GParamFlags flags
      = static_cast<GParamFlags> (G_PARAM_WRITABLE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (klass, PROP_S_STREAM,
      g_param_spec_object (
          "base-stream", "base stream", "the stream that TLS communicates over", G_TYPE_IO_STREAM, flags));
  g_object_class_install_property (klass, PROP_S_SERVER,
      g_param_spec_boolean ("server", "server", "whether this is a server", FALSE, flags));
  g_object_class_install_property (klass, PROP_S_DH_BITS,
      g_param_spec_uint ("dh-bits", "Diffie-Hellman bits",
          "Diffie-Hellmann bits: 768, 1024, 2048, 3072 0r 4096", 768, 4096, 1024, flags));
  g_object_class_install_property (
      klass, PROP_S_X509_KEY, g_param_spec_string ("x509-key", "x509 key", "x509 PEM key file", NULL, flags));
  g_object_class_install_property (klass, PROP_S_X509_CERT,
      g_param_spec_string ("x509-cert", "x509 certificate", "x509 PEM certificate file", NULL, flags));
}

MuvexTLSSession *
muvex_tls_session_new (GIOStream *stream)
{
  return MUVEX_TLS_SESSION (g_object_new (MUVEX_TYPE_TLS_SESSION, "base-stream", stream, NULL));
}

MuvexTLSSession *
muvex_tls_session_server_new (GIOStream *stream, guint dh_bits, const gchar *key_file, const gchar *cert_file)
{
  // A size of 0 means "use the default". It is replaced here because the property accepts 768 to
  // 4096 and 0 would fall outside that range.
  return MUVEX_TLS_SESSION (g_object_new (MUVEX_TYPE_TLS_SESSION, "base-stream", stream, "server", TRUE,
      "dh-bits", dh_bits != 0 ? dh_bits : 1024, "x509-key", key_file, "x509-cert", cert_file, NULL));
}

/* Transport */

static MuvexTLSJob *
active_job (MuvexTLSSession *self, MuvexTLSJob *other)
{
  if (self->handshake_job.active)
    return &self->handshake_job;
  g_assert (other->active);
  return other;
}

static void try_operation (MuvexTLSSession *self, MuvexTLSOperation op);

// Reached when a completion has already run by the time the async call returns. The result is
// still used; the warning points at the base stream's implementation.
static void
warn_recursive (MuvexTLSSession *self)
{
  g_warning ("The underlying stream '%s' used by the MuvexTLSSession called "
             "the GAsyncResultCallback recursively.  This is an error in the "
             "underlying implementation: in some cases it may lead to unbounded "
             "recursion.  Result callbacks should always be dispatched from the "
             "mainloop.",
      G_OBJECT_TYPE_NAME (self->stream));
}

// Completion of a base read. It stores the outcome and then repeats the GnuTLS call, which comes
// back to pull_func() and finds the data there.
static void
read_ready (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexTLSSession *self = MUVEX_TLS_SESSION (user_data);
  g_assert (self->read_op.state == MUVEX_TLS_OP_STATE_ACTIVE);
  self->read_op.result = g_input_stream_read_finish (G_INPUT_STREAM (source), res, &self->read_op.error);
  self->read_op.state = MUVEX_TLS_OP_STATE_DONE;
  // In a nested completion a GnuTLS call is still on the stack, and calling GnuTLS again would
  // re-enter it. The pull_func() below on the stack sees DONE and uses the result itself.
  if (!self->async)
    try_operation (self, MUVEX_TLS_OP_READ);
  // Releases the reference taken when the read was started, which kept the session alive while I/O
  // was pending.
  g_object_unref (self);
}

// GnuTLS calls this to get encrypted bytes. In blocking mode it reads straight into the GnuTLS
// buffer. In async mode the first call starts a read and answers EAGAIN, and a later call, made
// after read_ready(), collects the bytes.
static ssize_t
pull_func (gnutls_transport_ptr_t ptr, void *buffer, size_t count)
{
  MuvexTLSSession *self = static_cast<MuvexTLSSession *> (ptr);

  if (!self->async)
    {
      // A GError that is already set must not be overwritten, so the first failure is kept and
      // later ones are not recorded.
      gssize n = g_input_stream_read (g_io_stream_get_input_stream (self->stream), buffer, count,
          self->cancellable, self->error == NULL ? &self->error : NULL);
      if (n < 0)
        gnutls_transport_set_errno (self->session, EIO);
      return n;
    }

  MuvexTLSJob *job = active_job (self, &self->read_job);
  if (self->read_op.state == MUVEX_TLS_OP_STATE_IDLE)
    {
      self->read_op.state = MUVEX_TLS_OP_STATE_ACTIVE;
      // A buffer of our own is needed because the one from GnuTLS is only valid during this call,
      // while the read finishes later.
      self->read_op.buffer = static_cast<guint8 *> (g_malloc (count));
      self->read_op.requested = count;
      self->read_op.offset = 0;
      g_clear_error (&self->read_op.error);
      g_input_stream_read_async (g_io_stream_get_input_stream (self->stream), self->read_op.buffer, count,
          job->io_priority, job->cancellable, read_ready, g_object_ref (self));
      if (self->read_op.state == MUVEX_TLS_OP_STATE_DONE)
        warn_recursive (self);
    }

  if (self->read_op.state != MUVEX_TLS_OP_STATE_DONE)
    {
      // GnuTLS reads the errno set here rather than the global one. EAGAIN makes the running
      // GnuTLS call return GNUTLS_E_AGAIN, which leaves the job active.
      gnutls_transport_set_errno (self->session, EAGAIN);
      return -1;
    }

  if (self->read_op.result < 0)
    {
      // The transfer returns to IDLE before the failure is reported, so a later operation can
      // start a fresh read. Ownership of the error moves to the job, hence the pointer is set to
      // NULL.
      self->read_op.state = MUVEX_TLS_OP_STATE_IDLE;
      g_clear_pointer (&self->read_op.buffer, g_free);
      g_clear_error (&job->error);
      job->error = self->read_op.error;
      self->read_op.error = NULL;
      gnutls_transport_set_errno (self->session, EIO);
      return -1;
    }

  /* GnuTLS may ask for less than the read brought in: the rest waits for
   * its next call, so no byte is lost. */
  gsize available = gsize (self->read_op.result) - self->read_op.offset;
  // With a result of 60 and calls asking for 40 bytes, the first call copies 40 and moves the
  // offset to 40. The second has 20 available, copies them, and brings the offset to 60, which
  // ends the transfer.
  gsize n = MIN (available, count);
  memcpy (buffer, self->read_op.buffer + self->read_op.offset, n);
  self->read_op.offset += n;
  if (self->read_op.offset >= gsize (self->read_op.result))
    {
      // An empty read also passes the test above, as 0 >= 0. It marks end of stream, and the 0
      // returned tells GnuTLS the same.
      if (self->read_op.result == 0)
        self->eof = TRUE;
      self->read_op.state = MUVEX_TLS_OP_STATE_IDLE;
      g_clear_pointer (&self->read_op.buffer, g_free);
    }
  return n;
}

static void write_ready (GObject *source, GAsyncResult *res, gpointer user_data);

// Starts a write of whatever is not yet accepted and takes a new reference for its completion.
// With 60 of 100 bytes written, it sends 40 bytes from offset 60.
static void
write_rest (MuvexTLSSession *self)
{
  MuvexTLSJob *job = active_job (self, &self->write_job);
  g_output_stream_write_async (g_io_stream_get_output_stream (self->stream),
      self->write_op.buffer + self->write_op.result, self->write_op.requested - self->write_op.result,
      job->io_priority, job->cancellable, write_ready, g_object_ref (self));
}

// Completion of a base write. It keeps writing until the whole buffer is accepted or an error
// occurs, so GnuTLS never sees a partial async write.
static void
write_ready (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexTLSSession *self = MUVEX_TLS_SESSION (user_data);
  g_assert (self->write_op.state == MUVEX_TLS_OP_STATE_ACTIVE);
  gssize n = g_output_stream_write_finish (G_OUTPUT_STREAM (source), res, &self->write_op.error);
  if (n <= 0)
    {
      self->write_op.result = n < 0 ? -1 : self->write_op.result;
      // A write that accepts nothing would otherwise be repeated without end, so it is turned into
      // an error. GIO sets no error for a count of 0, so one is made here.
      if (n == 0 && self->write_op.error == NULL)
        g_set_error_literal (
            &self->write_op.error, G_IO_ERROR, G_IO_ERROR_BROKEN_PIPE, "The stream accepted no data");
      self->write_op.result = -1;
    }
  else
    {
      self->write_op.result += n;
      if (gsize (self->write_op.result) < self->write_op.requested)
        {
          write_rest (self);
          // write_rest() has taken its own reference for the next completion, so the one belonging
          // to this completion is released. The state stays ACTIVE.
          g_object_unref (self);
          return;
        }
    }
  self->write_op.state = MUVEX_TLS_OP_STATE_DONE;
  // As with reads, a completion nested in a GnuTLS call leaves its result for the push_func() that
  // is still on the stack.
  if (!self->async)
    try_operation (self, MUVEX_TLS_OP_WRITE);
  g_object_unref (self);
}

// GnuTLS calls this to send encrypted bytes. Blocking mode writes directly and may report a
// partial count. Async mode copies the data, answers EAGAIN while write_rest() and write_ready()
// send it, and reports the full count when GnuTLS repeats the call.
static ssize_t
push_func (gnutls_transport_ptr_t ptr, const void *buffer, size_t count)
{
  MuvexTLSSession *self = static_cast<MuvexTLSSession *> (ptr);

  if (!self->async)
    {
      gssize n = g_output_stream_write (g_io_stream_get_output_stream (self->stream), buffer, count,
          self->cancellable, self->error == NULL ? &self->error : NULL);
      if (n < 0)
        gnutls_transport_set_errno (self->session, EIO);
      return n;
    }

  MuvexTLSJob *job = active_job (self, &self->write_job);
  if (self->write_op.state == MUVEX_TLS_OP_STATE_IDLE)
    {
      self->write_op.state = MUVEX_TLS_OP_STATE_ACTIVE;
      // The write goes on after this function has returned, so it works on a copy and not on
      // GnuTLS's buffer.
      self->write_op.buffer = static_cast<guint8 *> (g_memdup2 (buffer, count));
      self->write_op.requested = count;
      self->write_op.result = 0;
      g_clear_error (&self->write_op.error);
      write_rest (self);
      if (self->write_op.state == MUVEX_TLS_OP_STATE_DONE)
        warn_recursive (self);
    }
  else
    {
      // A repeated call has to offer the same bytes as the first, since those are already on their
      // way. Different data would be reported as sent without having been written.
      g_assert (self->write_op.requested == count);
      g_assert (memcmp (self->write_op.buffer, buffer, count) == 0);
    }

  if (self->write_op.state != MUVEX_TLS_OP_STATE_DONE)
    {
      gnutls_transport_set_errno (self->session, EAGAIN);
      return -1;
    }

  // State and buffer are reset for both outcomes; the result and the error are still readable
  // below because they live outside the buffer.
  self->write_op.state = MUVEX_TLS_OP_STATE_IDLE;
  g_clear_pointer (&self->write_op.buffer, g_free);
  if (self->write_op.result < 0)
    {
      g_clear_error (&job->error);
      job->error = self->write_op.error;
      self->write_op.error = NULL;
      gnutls_transport_set_errno (self->session, EIO);
      return -1;
    }
  return self->write_op.result;
}

/* Jobs */

static void
job_start (MuvexTLSJob *job, gpointer source_object, gint io_priority, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data, gpointer source_tag)
{
  // One job of a kind at a time: starting a second one while the first is pending aborts the
  // program.
  g_assert (job->active == FALSE);
  g_assert (job->cancellable == NULL);
  // The reference keeps the source object alive until the result is delivered. For reads and
  // writes that is the stream, which in turn holds the session.
  job->source_object = G_OBJECT (g_object_ref (source_object));
  job->io_priority = io_priority;
  if (cancellable != NULL)
    job->cancellable = G_CANCELLABLE (g_object_ref (cancellable));
  job->callback = callback;
  job->user_data = user_data;
  job->source_tag = source_tag;
  g_clear_error (&job->error);
  job->active = TRUE;
}

// Ends a job with the outcome of a GnuTLS call: an error, or a value >= 0 such as a byte count.
// GNUTLS_E_AGAIN is no outcome, so the job stays active and the next base-stream completion tries
// again.
static void
job_make_result (MuvexTLSJob *job, gssize result)
{
  if (result == GNUTLS_E_AGAIN)
    return;
  // The transport callbacks set just EAGAIN or EIO as errno, so an interrupted call is not
  // expected here.
  g_assert (result != GNUTLS_E_INTERRUPTED);

  // No cancellable is given to the task, because GTask would then replace a finished result with a
  // cancellation error. Cancelling acts on the base-stream transfer and arrives as the job's
  // error. As the task is created and completed in one go, the callback runs from a later
  // main-loop iteration, not from inside this call.
  GTask *task = g_task_new (job->source_object, NULL, job->callback, job->user_data);
  g_task_set_source_tag (task, job->source_tag);
  if (job->error != NULL)
    {
      g_task_return_error (task, job->error);
      // The task now owns the error.
      job->error = NULL;
    }
  else if (result < 0)
    g_task_return_error (task, gnutls_error (int (result)));
  else
    g_task_return_int (task, result);

  g_clear_object (&job->cancellable);
  // The job is emptied before the source is released, as dropping that reference may finalize the
  // stream and run further code. From here on the job is free for a new operation.
  GObject *source = job->source_object;
  job->source_object = NULL;
  job->active = FALSE;
  g_object_unref (task);
  g_object_unref (source);
}

/* GnuTLS also answers "again" after it has consumed a message of its own
 * (such as a session ticket) without waiting for the base stream: the
 * call is then repeated at once, as only base-stream I/O completes it. */
static gboolean
waits_for_base (MuvexTLSSession *self)
{
  return self->read_op.state != MUVEX_TLS_OP_STATE_IDLE || self->write_op.state != MUVEX_TLS_OP_STATE_IDLE;
}

// Makes or repeats the GnuTLS call of the current job. It runs when a job starts and after each
// base-stream completion not nested in a GnuTLS call. An active handshake takes precedence, so op
// does not matter until it is over; after that op selects the read or the write job.
static void
try_operation (MuvexTLSSession *self, MuvexTLSOperation op)
{
  /* Keep the session alive across a completion that drops the last
   * reference of its caller. */
  g_object_ref (self);
  if (self->handshake_job.active)
    {
      int ret;
      do
        {
          self->async = TRUE;
          ret = gnutls_handshake (self->session);
          // The flag is dropped right after the call, so that completions arriving from the main
          // loop are recognised as not nested.
          self->async = FALSE;
        }
      while (ret == GNUTLS_E_AGAIN && !waits_for_base (self));
      job_make_result (&self->handshake_job, ret);
    }
  else if (op == MUVEX_TLS_OP_READ)
    {
      g_assert (self->read_job.active);
      if (self->eof)
        {
          job_make_result (&self->read_job, 0);
        }
      else
        {
          gssize ret;
          do
            {
              self->async = TRUE;
              ret = gnutls_record_recv (self->session, self->read_job.buffer, self->read_job.count);
              self->async = FALSE;
            }
          while (ret == GNUTLS_E_AGAIN && self->read_op.state == MUVEX_TLS_OP_STATE_IDLE);
          job_make_result (&self->read_job, ret);
        }
    }
  else
    {
      g_assert (self->write_job.active);
      gssize ret;
      do
        {
          self->async = TRUE;
          ret = gnutls_record_send (self->session, self->write_job.buffer, self->write_job.count);
          self->async = FALSE;
        }
      while (ret == GNUTLS_E_AGAIN && self->write_op.state == MUVEX_TLS_OP_STATE_IDLE);
      job_make_result (&self->write_job, ret);
    }
  g_object_unref (self);
}

/* Blocking form of a GnuTLS call; the base stream's error wins. */
static gboolean
finish_blocking (MuvexTLSSession *self, gssize ret, GError **error)
{
  self->cancellable = NULL;
  if (self->error != NULL)
    {
      // The operation succeeded in spite of a recorded stream error. GError convention wants no
      // error set on success, so the record is dropped.
      if (ret >= 0)
        {
          g_clear_error (&self->error);
          return TRUE;
        }
      g_propagate_error (error, self->error);
      self->error = NULL;
      return FALSE;
    }
  if (ret < 0)
    {
      g_propagate_error (error, gnutls_error (int (ret)));
      return FALSE;
    }
  return TRUE;
}

// Blocks until the handshake is complete. The returned connection is a new object that holds its
// own reference to the session. A rejected priority string fails the call before any byte is sent.
MuvexTLSConnection *
muvex_tls_session_handshake (MuvexTLSSession *session, GCancellable *cancellable, GError **error)
{
  g_return_val_if_fail (MUVEX_IS_TLS_SESSION (session), NULL);
  g_return_val_if_fail (session->stream != NULL, NULL);
  if (session->priority_error != NULL)
    {
      g_propagate_error (error, g_error_copy (session->priority_error));
      return NULL;
    }
  g_clear_error (&session->error);
  session->cancellable = cancellable;
  int ret = gnutls_handshake (session->session);
  g_assert (ret != GNUTLS_E_AGAIN);
  if (!finish_blocking (session, ret, error))
    return NULL;
  return MUVEX_TLS_CONNECTION (g_object_new (MUVEX_TYPE_TLS_CONNECTION, "session", session, NULL));
}

void
muvex_tls_session_handshake_async (MuvexTLSSession *session, gint io_priority, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_TLS_SESSION (session));
  g_return_if_fail (session->stream != NULL);
  if (session->priority_error != NULL)
    {
      g_task_report_error (session, callback, user_data, TAG (muvex_tls_session_handshake_async),
          g_error_copy (session->priority_error));
      return;
    }
  job_start (&session->handshake_job, session, io_priority, cancellable, callback, user_data,
      TAG (muvex_tls_session_handshake_async));
  // The operation argument has no effect here: the handshake job was activated just above, and
  // try_operation() serves it first.
  try_operation (session, MUVEX_TLS_OP_READ);
}

// The task holds an integer, not a connection, so the connection is created here.
// g_task_propagate_int() gives -1 when it sets the error, while a completed handshake gives 0.
MuvexTLSConnection *
muvex_tls_session_handshake_finish (MuvexTLSSession *session, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (g_task_is_valid (result, session), NULL);
  g_return_val_if_fail (g_async_result_is_tagged (result, TAG (muvex_tls_session_handshake_async)), NULL);
  if (g_task_propagate_int (G_TASK (result), error) < 0)
    return NULL;
  return MUVEX_TLS_CONNECTION (g_object_new (MUVEX_TYPE_TLS_CONNECTION, "session", session, NULL));
}

/* Certificates */

GPtrArray *
muvex_tls_session_get_peers_certificate (MuvexTLSSession *session, MuvexTLSCertType *type)
{
  g_return_val_if_fail (MUVEX_IS_TLS_SESSION (session), NULL);
  unsigned int n = 0;
  // The list belongs to GnuTLS, so its entries are copied into arrays the caller owns. The peer's
  // own certificate comes first, followed by its issuers. When there is none, the result is NULL
  // and *type is left untouched.
  const gnutls_datum_t *certs = gnutls_certificate_get_peers (session->session, &n);
  if (certs == NULL || n == 0)
    return NULL;
  GPtrArray *out = g_ptr_array_new_with_free_func (reinterpret_cast<GDestroyNotify> (g_array_unref));
  for (unsigned int i = 0; i < n; i++)
    {
      GArray *der = g_array_sized_new (TRUE, TRUE, 1, certs[i].size);
      g_array_append_vals (der, certs[i].data, certs[i].size);
      g_ptr_array_add (out, der);
    }
  if (type != NULL)
    *type = gnutls_certificate_type_get (session->session) == GNUTLS_CRT_X509 ? MUVEX_TLS_CERT_TYPE_X509
                                                                              : MUVEX_TLS_CERT_TYPE_NONE;
  return out;
}

#ifndef MUVEX_VARIANT_MULPEN
/* A certificate whose names hold a "*" anywhere but in a leading "*." is
 * not trusted to name anyone. */
static gboolean
wildcards_acceptable (gnutls_x509_crt_t cert)
{
  gboolean seen = FALSE;
  for (unsigned int i = 0;; i++)
    {
      char name[256];
      // Reset on each pass, since GnuTLS replaces it with the length of the name it has written.
      size_t len = sizeof name;
      int type = gnutls_x509_crt_get_subject_alt_name (cert, i, name, &len, NULL);
      if (type < 0)
        break;
      if (type != GNUTLS_SAN_DNSNAME && type != GNUTLS_SAN_IPADDRESS)
        continue;
      seen = TRUE;
      std::string value (name, len);
      // One leading "*." is removed before the search. So "*.a.b" becomes "a.b" and passes, while
      // "x*.a.b" and "*.*.b" still contain a star and are refused.
      if (value.compare (0, 2, "*.") == 0)
        value.erase (0, 2);
      if (value.find ('*') != std::string::npos)
        return FALSE;
    }
  // The common name is consulted just when there was no DNS or IP alternative name. A certificate
  // that has neither those nor a common name is refused below.
  if (seen)
    return TRUE;
  char cn[256];
  size_t len = sizeof cn;
  if (gnutls_x509_crt_get_dn_by_oid (cert, GNUTLS_OID_X520_COMMON_NAME, 0, 1, cn, &len) < 0)
    return FALSE;
  std::string value (cn, len);
  if (value.compare (0, 2, "*.") == 0)
    value.erase (0, 2);
  return value.find ('*') == std::string::npos;
}
#endif

// Without MUVEX_VARIANT_MULPEN the wildcard test comes first, and a certificate failing it matches
// no name, even one that GnuTLS would accept.
static gboolean
name_matches (gnutls_x509_crt_t cert, const gchar *name)
{
#ifdef MUVEX_VARIANT_MULPEN
  return gnutls_x509_crt_check_hostname (cert, name);
#else
  return wildcards_acceptable (cert) && gnutls_x509_crt_check_hostname (cert, name);
#endif
}

// Checks the chain first, then the names, and reports one status. The return value is 0 on success
// and negative for a rejected certificate. With both peername and extra_identities NULL, no name
// is checked at all.
int
muvex_tls_session_verify_peer (MuvexTLSSession *session, const gchar *peername, gchar **extra_identities,
    MuvexTLSVerificationLevel level, MuvexTLSCertStatus *status)
{
  g_return_val_if_fail (status != NULL, GNUTLS_E_INVALID_REQUEST);
  g_return_val_if_fail (MUVEX_IS_TLS_SESSION (session), GNUTLS_E_INVALID_REQUEST);
  *status = MUVEX_TLS_CERT_OK;

  unsigned int flags;
  switch (level)
    {
    case MUVEX_TLS_VERIFY_STRICT:
      flags = GNUTLS_VERIFY_DO_NOT_ALLOW_SAME;
      break;
    case MUVEX_TLS_VERIFY_NORMAL:
      flags = GNUTLS_VERIFY_ALLOW_X509_V1_CA_CRT;
      break;
    case MUVEX_TLS_VERIFY_LENIENT:
      flags = GNUTLS_VERIFY_DISABLE_CA_SIGN | GNUTLS_VERIFY_ALLOW_X509_V1_CA_CRT
              | GNUTLS_VERIFY_ALLOW_ANY_X509_V1_CA_CRT | GNUTLS_VERIFY_ALLOW_SIGN_RSA_MD2
              | GNUTLS_VERIFY_ALLOW_SIGN_RSA_MD5 | GNUTLS_VERIFY_DISABLE_TIME_CHECKS;
      break;
    default:
      // An unknown level gets the flags of the strict one.
      g_warning ("Unknown TLS verification level %d", level);
      flags = GNUTLS_VERIFY_DO_NOT_ALLOW_SAME;
    }
  // The flags live in the credentials, which the verification below reads, so they have to be set
  // before it.
  gnutls_certificate_set_verify_flags (session->gnutls_cert_cred, flags);

  unsigned int bits = 0;
  // There are two separate outcomes: rc tells whether verification could be carried out, and bits
  // tells what it found. With rc at 0 the chain may still have been rejected, so bits is examined
  // further down.
  int rc = gnutls_certificate_verify_peers2 (session->session, &bits);
  if (rc != 0)
    {
      switch (rc)
        {
        case GNUTLS_E_NO_CERTIFICATE_FOUND:
        case GNUTLS_E_INVALID_REQUEST:
          *status = MUVEX_TLS_CERT_NO_CERTIFICATE;
          break;
        case GNUTLS_E_INSUFFICIENT_CREDENTIALS:
          *status = MUVEX_TLS_CERT_INSECURE;
          break;
        case GNUTLS_E_CONSTRAINT_ERROR:
          *status = MUVEX_TLS_CERT_MAYBE_DOS;
          break;
        case GNUTLS_E_MEMORY_ERROR:
          *status = MUVEX_TLS_CERT_INTERNAL_ERROR;
          break;
        default:
          *status = MUVEX_TLS_CERT_UNKNOWN_ERROR;
        }
      return rc;
    }

  // The name check comes before the chain findings are reported. A certificate that is both
  // expired and issued for another name therefore yields NAME_MISMATCH, not EXPIRED.
  if (peername != NULL || extra_identities != NULL)
    {
      unsigned int n = 0;
      const gnutls_datum_t *certs = gnutls_certificate_get_peers (session->session, &n);
      if (certs == NULL || n == 0 || gnutls_certificate_type_get (session->session) != GNUTLS_CRT_X509)
        {
          *status = MUVEX_TLS_CERT_NAME_MISMATCH;
          return GNUTLS_E_INVALID_REQUEST;
        }
      gnutls_x509_crt_t cert;
      rc = gnutls_x509_crt_init (&cert);
      if (rc < 0)
        {
          *status = MUVEX_TLS_CERT_NAME_MISMATCH;
          return rc;
        }
      // Entry 0 is the peer's own certificate; the names of its issuers are of no interest.
      rc = gnutls_x509_crt_import (cert, &certs[0], GNUTLS_X509_FMT_DER);
      gboolean matched = FALSE;
      if (rc >= 0)
        {
          if (peername != NULL)
            matched = name_matches (cert, peername);
          // One match is enough, so the loop stops at the first and does not run if peername
          // already matched. An empty list without a peername matches nothing and counts as a
          // mismatch.
          for (gchar **id = extra_identities; !matched && id != NULL && *id; id++)
            matched = name_matches (cert, *id);
        }
      gnutls_x509_crt_deinit (cert);
      if (!matched)
        {
          *status = MUVEX_TLS_CERT_NAME_MISMATCH;
          // A certificate that could not be parsed returns its GnuTLS code; a plain mismatch
          // returns -1. The status is the same for both.
          return rc < 0 ? rc : -1;
        }
    }

  if (bits == 0)
    return 0;
  // Several bits can be set at once, and the first match in this order is reported. GnuTLS sets
  // INVALID alongside the specific reasons, so it is tested last: EXPIRED together with INVALID
  // gives EXPIRED.
  if (bits & GNUTLS_CERT_REVOKED)
    *status = MUVEX_TLS_CERT_REVOKED;
  else if (bits & GNUTLS_CERT_NOT_ACTIVATED)
    *status = MUVEX_TLS_CERT_NOT_ACTIVE;
  else if (bits & GNUTLS_CERT_EXPIRED)
    *status = MUVEX_TLS_CERT_EXPIRED;
  else if (bits & GNUTLS_CERT_SIGNER_NOT_FOUND)
    *status = MUVEX_TLS_CERT_SIGNER_UNKNOWN;
  else if (bits & GNUTLS_CERT_SIGNER_NOT_CA)
    *status = MUVEX_TLS_CERT_SIGNER_UNAUTHORISED;
  else if (bits & GNUTLS_CERT_INSECURE_ALGORITHM)
    *status = MUVEX_TLS_CERT_INSECURE;
  else if (bits & GNUTLS_CERT_INVALID)
    *status = MUVEX_TLS_CERT_INVALID;
  else
    *status = MUVEX_TLS_CERT_UNKNOWN_ERROR;
  return GNUTLS_E_CERTIFICATE_ERROR;
}

/* Loads a file, or every regular file of a directory. */
static void
add_files (MuvexTLSSession *session, const gchar *path, gboolean crl)
{
  // One loader serves both kinds of file. Entries add up in the session's credentials, so several
  // calls extend the set and do not replace it.
  auto load = [session, crl] (const gchar *file) {
    if (crl)
      gnutls_certificate_set_x509_crl_file (session->gnutls_cert_cred, file, GNUTLS_X509_FMT_PEM);
    else
      gnutls_certificate_set_x509_trust_file (session->gnutls_cert_cred, file, GNUTLS_X509_FMT_PEM);
  };
  if (g_file_test (path, G_FILE_TEST_IS_DIR))
    {
      GDir *dir = g_dir_open (path, 0, NULL);
      if (dir == NULL)
        return;
      const gchar *entry;
      while ((entry = g_dir_read_name (dir)) != NULL)
        {
          gchar *file = g_strdup_printf ("%s/%s", path, entry);
          // Subdirectories are skipped, so the search goes one level deep. g_file_test() follows
          // symbolic links, so a link to a regular file is loaded too.
          if (g_file_test (file, G_FILE_TEST_IS_REGULAR))
            load (file);
          g_free (file);
        }
      g_dir_close (dir);
    }
  else if (g_file_test (path, G_FILE_TEST_IS_REGULAR))
    {
      load (path);
    }
}

void
muvex_tls_session_add_ca (MuvexTLSSession *session, const gchar *path)
{
  g_return_if_fail (MUVEX_IS_TLS_SESSION (session));
  add_files (session, path, FALSE);
}

void
muvex_tls_session_add_crl (MuvexTLSSession *session, const gchar *path)
{
  g_return_if_fail (MUVEX_IS_TLS_SESSION (session));
  add_files (session, path, TRUE);
}

void
_muvex_tls_session_add_system_trust (MuvexTLSSession *session)
{
  gnutls_certificate_set_x509_system_trust (session->gnutls_cert_cred);
}

/* Streams */

typedef struct {
  GInputStream parent;
  MuvexTLSSession *session;
} MuvexTLSInputStream;
typedef GInputStreamClass MuvexTLSInputStreamClass;

// Like the input stream, this holds a reference to the session, so a stream kept by a user stays
// usable after the connection object is gone.
typedef struct {
  GOutputStream parent;
  MuvexTLSSession *session;
} MuvexTLSOutputStream;
typedef GOutputStreamClass MuvexTLSOutputStreamClass;

struct _MuvexTLSConnection {
  GIOStream parent;
  MuvexTLSSession *session;
  // Both streams are created on first request and owned by the connection.
  GInputStream *input;
  GOutputStream *output;
};
typedef GIOStreamClass MuvexTLSConnectionClass;

// Declared static ahead of G_DEFINE_TYPE, which defines these functions without the keyword; the
// earlier declaration gives them internal linkage.
static GType muvex_tls_input_stream_get_type (void);
static GType muvex_tls_output_stream_get_type (void);
G_DEFINE_TYPE (MuvexTLSInputStream, muvex_tls_input_stream, G_TYPE_INPUT_STREAM)
G_DEFINE_TYPE (MuvexTLSOutputStream, muvex_tls_output_stream, G_TYPE_OUTPUT_STREAM)
G_DEFINE_TYPE (MuvexTLSConnection, muvex_tls_connection, G_TYPE_IO_STREAM)

static void
set_session_property (
    GObject *object, guint id, const GValue *value, GParamSpec *pspec, MuvexTLSSession **slot)
{
  if (id == 1)
    *slot = MUVEX_TLS_SESSION (g_value_dup_object (value));
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
}

// Shared by the three classes below, which install it under id 1, the id that
// set_session_property() expects.
static GParamSpec *
session_pspec (const gchar *blurb)
{
  return g_param_spec_object ("session", "TLS session", blurb, MUVEX_TYPE_TLS_SESSION,
      static_cast<GParamFlags> (G_PARAM_WRITABLE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS));
}

static void
muvex_tls_input_stream_init (MuvexTLSInputStream *self)
{
  (void) self;
}

static void
input_set_property (GObject *o, guint id, const GValue *v, GParamSpec *p)
{
  set_session_property (o, id, v, p, &reinterpret_cast<MuvexTLSInputStream *> (o)->session);
}

static void
input_finalize (GObject *o)
{
  g_clear_object (&reinterpret_cast<MuvexTLSInputStream *> (o)->session);
  G_OBJECT_CLASS (muvex_tls_input_stream_parent_class)->finalize (o);
}

static gssize
muvex_tls_input_stream_read (
    GInputStream *stream, void *buffer, gsize count, GCancellable *cancellable, GError **error)
{
  MuvexTLSSession *session = reinterpret_cast<MuvexTLSInputStream *> (stream)->session;
  g_assert (session != NULL);
  g_clear_error (&session->error);
  session->cancellable = cancellable;
  gssize ret;
  // Blocking base reads do not answer EAGAIN, so "again" without a recorded stream error means
  // GnuTLS has handled a message of its own and holds no application data yet. The call is
  // repeated until data, end of stream or an error arrives.
  do
    ret = gnutls_record_recv (session->session, buffer, count);
  while (ret == GNUTLS_E_AGAIN && session->error == NULL);
  if (!finish_blocking (session, ret, error))
    return -1;
  return ret;
}

static void
muvex_tls_input_stream_read_async (GInputStream *stream, void *buffer, gsize count, int io_priority,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  MuvexTLSSession *session = reinterpret_cast<MuvexTLSInputStream *> (stream)->session;
  g_assert (session != NULL);
  job_start (&session->read_job, stream, io_priority, cancellable, callback, user_data,
      TAG (muvex_tls_input_stream_read_async));
  // Filled in after job_start(), which asserts that no read is pending; setting them earlier could
  // redirect a running read. The buffer is the caller's and has to stay valid until the callback.
  session->read_job.buffer = buffer;
  session->read_job.count = count;
  // GnuTLS may still hold decrypted data from an earlier record. The job then completes here
  // without base-stream I/O, though the callback still comes from the main loop.
  try_operation (session, MUVEX_TLS_OP_READ);
}

static gssize
muvex_tls_input_stream_read_finish (GInputStream *stream, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (g_task_is_valid (result, stream), -1);
  return g_task_propagate_int (G_TASK (result), error);
}

static void
muvex_tls_input_stream_class_init (MuvexTLSInputStreamClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = input_set_property;
  object_class->finalize = input_finalize;
  klass->read_fn = muvex_tls_input_stream_read;
  klass->read_async = muvex_tls_input_stream_read_async;
  klass->read_finish = muvex_tls_input_stream_read_finish;
  g_object_class_install_property (object_class, 1, session_pspec ("the TLS session object for this stream"));
}

static void
muvex_tls_output_stream_init (MuvexTLSOutputStream *self)
{
  (void) self;
}

static void
output_set_property (GObject *o, guint id, const GValue *v, GParamSpec *p)
{
  set_session_property (o, id, v, p, &reinterpret_cast<MuvexTLSOutputStream *> (o)->session);
}

static void
output_finalize (GObject *o)
{
  g_clear_object (&reinterpret_cast<MuvexTLSOutputStream *> (o)->session);
  G_OBJECT_CLASS (muvex_tls_output_stream_parent_class)->finalize (o);
}

static gssize
muvex_tls_output_stream_write (
    GOutputStream *stream, const void *buffer, gsize count, GCancellable *cancellable, GError **error)
{
  MuvexTLSSession *session = reinterpret_cast<MuvexTLSOutputStream *> (stream)->session;
  g_assert (session != NULL);
  g_clear_error (&session->error);
  session->cancellable = cancellable;
  gssize ret = gnutls_record_send (session->session, buffer, count);
  g_assert (ret != GNUTLS_E_AGAIN);
  if (!finish_blocking (session, ret, error))
    return -1;
  // The count may be smaller than requested, since GnuTLS sends one record of limited size per
  // call. GIO allows short writes, and the caller sends the rest.
  return ret;
}

static void
muvex_tls_output_stream_write_async (GOutputStream *stream, const void *buffer, gsize count, int io_priority,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  MuvexTLSSession *session = reinterpret_cast<MuvexTLSOutputStream *> (stream)->session;
  g_assert (session != NULL);
  job_start (&session->write_job, stream, io_priority, cancellable, callback, user_data,
      TAG (muvex_tls_output_stream_write_async));
  // The job struct has one non-const buffer field for both directions. The cast is harmless to the
  // data, as the write path just passes it on to gnutls_record_send(), which takes it as const.
  session->write_job.buffer = const_cast<void *> (buffer);
  session->write_job.count = count;
  try_operation (session, MUVEX_TLS_OP_WRITE);
}

static gssize
muvex_tls_output_stream_write_finish (GOutputStream *stream, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (g_task_is_valid (result, stream), -1);
  return g_task_propagate_int (G_TASK (result), error);
}

static void
muvex_tls_output_stream_class_init (MuvexTLSOutputStreamClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = output_set_property;
  object_class->finalize = output_finalize;
  klass->write_fn = muvex_tls_output_stream_write;
  klass->write_async = muvex_tls_output_stream_write_async;
  klass->write_finish = muvex_tls_output_stream_write_finish;
  g_object_class_install_property (object_class, 1, session_pspec ("the TLS session object for this stream"));
}

static void
muvex_tls_connection_init (MuvexTLSConnection *self)
{
  (void) self;
}

static void
connection_set_property (GObject *o, guint id, const GValue *v, GParamSpec *p)
{
  set_session_property (o, id, v, p, &reinterpret_cast<MuvexTLSConnection *> (o)->session);
}

static void
connection_finalize (GObject *o)
{
  MuvexTLSConnection *self = reinterpret_cast<MuvexTLSConnection *> (o);
  g_clear_object (&self->input);
  g_clear_object (&self->output);
  // The streams hold session references of their own, so the session survives this if a user still
  // keeps one of the streams.
  g_clear_object (&self->session);
  G_OBJECT_CLASS (muvex_tls_connection_parent_class)->finalize (o);
}

// The result is borrowed: later calls return the same object, and a caller who wants to keep it
// past the connection takes a reference.
static GInputStream *
connection_get_input_stream (GIOStream *stream)
{
  MuvexTLSConnection *self = reinterpret_cast<MuvexTLSConnection *> (stream);
  g_return_val_if_fail (self->session != NULL, NULL);
  if (self->input == NULL)
    self->input
        = G_INPUT_STREAM (g_object_new (muvex_tls_input_stream_get_type (), "session", self->session, NULL));
  return self->input;
}

static GOutputStream *
connection_get_output_stream (GIOStream *stream)
{
  MuvexTLSConnection *self = reinterpret_cast<MuvexTLSConnection *> (stream);
  g_return_val_if_fail (self->session != NULL, NULL);
  if (self->output == NULL)
    self->output = G_OUTPUT_STREAM (
        g_object_new (muvex_tls_output_stream_get_type (), "session", self->session, NULL));
  return self->output;
}

static gboolean
connection_close (GIOStream *stream, GCancellable *cancellable, GError **error)
{
  MuvexTLSConnection *self = reinterpret_cast<MuvexTLSConnection *> (stream);
  /* A connection made without its session has nothing to close. */
  if (self->session == NULL || self->session->stream == NULL)
    return TRUE;
  // The base stream is shared by both directions, so closing the connection ends reading and
  // writing together. Its error and cancellation are passed through unchanged.
  return g_io_stream_close (self->session->stream, cancellable, error);
}

static void
connection_constructed (GObject *object)
{
  G_OBJECT_CLASS (muvex_tls_connection_parent_class)->constructed (object);
  _muvex_require_property (object, reinterpret_cast<MuvexTLSConnection *> (object)->session, "session");
}

static void
muvex_tls_connection_class_init (MuvexTLSConnectionClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = connection_set_property;
  object_class->constructed = connection_constructed;
  object_class->finalize = connection_finalize;
  klass->get_input_stream = connection_get_input_stream;
  klass->get_output_stream = connection_get_output_stream;
  klass->close_fn = connection_close;
  g_object_class_install_property (
      object_class, 1, session_pspec ("the TLS session object for this connection"));
}
