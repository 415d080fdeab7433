// The syslog appender: each formatted event goes out as one UDP datagram to
// the host named in the user's "syslog.host" file.
#include <xeinova/xeltor-appenders.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// Process-wide connection shared by all syslog appenders.
struct SyslogConnection {
  // Set as the last step of a successful open_connection, so after a failed open it is still false
  // and the next send_message tries again.
  bool open = false;
  bool exit_handler = false;
  // Facility bits for messages that carry none of their own.
  int default_facility = 8;
  char pid_text[40] = "";
  // Holds 15 characters and a terminator, so longer host names are cut: "application-server-01"
  // becomes "application-ser".
  char host_name[16] = "";
  char program_name[49] = "";
  char ident[128] = "";
  struct sockaddr_in destination {};
  int socket = -1;
  size_t max_message_size = 0;
  // Counted up atomically and not reset by a close, so the numbers run on when the connection is
  // opened again.
  gint message_number = 0;
};
SyslogConnection connection;

// Can be called repeatedly, also at exit after an appender has already closed: the socket is set
// to -1, and a negative one is not closed again. The connection is shared, so this ends it for all
// syslog appenders until the next open.
void
close_connection ()
{
  if (connection.socket >= 0)
    close (connection.socket);
  connection.socket = -1;
  connection.open = false;
}

// "syslog.host" in the directory named by USERPROFILE; a relative value is
// taken from the program's directory.
void
read_destination ()
{
  // Loopback and port 514 are filled in first and stay in force if the variable, the file or the
  // host lookup fails.
  connection.destination = {};
  connection.destination.sin_family = AF_INET;
  connection.destination.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
  connection.destination.sin_port = htons (514);
  const char *profile = g_getenv ("USERPROFILE");
  if (!profile)
    return;
  char *dir;
  // Counts as absolute with a leading slash or backslash, or with a colon in second place as in
  // "C:\logs".
  if (profile[0] == '/' || profile[0] == '\\' || (profile[0] && profile[1] == ':'))
    {
      dir = g_strdup (profile);
    }
  else
    {
      char *exe = g_file_read_link ("/proc/self/exe", nullptr);
      char *exe_dir = exe ? g_path_get_dirname (exe) : g_get_current_dir ();
      dir = g_build_filename (exe_dir, profile, nullptr);
      g_free (exe_dir);
      g_free (exe);
    }
  char *path = g_build_filename (dir, "syslog.host", nullptr);
  g_free (dir);
  char *contents = nullptr;
  if (g_file_get_contents (path, &contents, nullptr, nullptr))
    {
      char *line = contents;
      // Just the first line matters; cutting at either "\r" or "\n" copes with both kinds of line
      // ending.
      line[strcspn (line, "\r\n")] = '\0';
      char *colon = strchr (line, ':');
      unsigned long port = 514;
      if (colon)
        {
          *colon = '\0';
          // Base 0 lets strtoul read decimal, hexadecimal or octal: "loghost:1514" gives 1514 and
          // "loghost:0x5ea" gives the same.
          port = strtoul (colon + 1, nullptr, 0);
        }
      struct addrinfo hints {};
      hints.ai_family = AF_INET;
      hints.ai_socktype = SOCK_DGRAM;
      struct addrinfo *result = nullptr;
      // Address and port are replaced together after a successful lookup, so an unknown host does
      // not leave its port combined with the loopback address.
      if (getaddrinfo (line, nullptr, &hints, &result) == 0 && result)
        {
          connection.destination.sin_addr
              = reinterpret_cast<struct sockaddr_in *> (result->ai_addr)->sin_addr;
          connection.destination.sin_port = htons (static_cast<uint16_t> (port));
          freeaddrinfo (result);
        }
    }
  g_free (contents);
  g_free (path);
}

// Fills the shared connection and binds a UDP socket for it. The fields before the socket may
// already have changed when it returns false, but open and socket are set near the end, when
// nothing can fail any more.
bool
open_connection (const char *ident, int option, int facility)
{
  connection.default_facility = facility ? facility : 8;
  // Bit 0 of option asks for the process id in the messages: 1 and 3 include it, 0 and 2 do not.
  if (option & 1)
    {
      g_snprintf (connection.pid_text, sizeof connection.pid_text, "%d", static_cast<int> (getpid ()));
    }
  else
    {
      connection.pid_text[0] = '\0';
    }
  char host[256];
  if (gethostname (host, sizeof host) != 0)
    return false;
  // gethostname need not terminate a name that it had to cut.
  host[sizeof host - 1] = '\0';
  g_strlcpy (connection.host_name, host, sizeof connection.host_name);
  char *exe = g_file_read_link ("/proc/self/exe", nullptr);
  const char *prog = exe ? exe : (g_get_prgname () ? g_get_prgname () : "");
  const char *slash = strrchr (prog, '/');
  g_strlcpy (connection.program_name, slash ? slash + 1 : prog, sizeof connection.program_name);
  g_free (exe);
  read_destination ();
  int fd = -1;
  // Up to 101 attempts, each with a new socket. No port is set in local, so the system picks a
  // free one. A failed attempt puts fd back to -1, which is how the test after the loop tells
  // failure from success.
  for (int tries = 0; tries <= 100; tries++)
    {
      fd = socket (AF_INET, SOCK_DGRAM, 0);
      if (fd < 0)
        return false;
      struct sockaddr_in local {};
      local.sin_family = AF_INET;
      local.sin_addr.s_addr = htonl (INADDR_ANY);
      if (bind (fd, reinterpret_cast<struct sockaddr *> (&local), sizeof local) == 0)
        break;
      close (fd);
      fd = -1;
      g_thread_yield ();
    }
  if (fd < 0)
    return false;
  // The largest UDP payload over IPv4.
  size_t max_size = 65507;
  size_t used = strlen (connection.host_name) + strlen (ident ? ident : "");
  if (max_size < used + 64)
    {
      close (fd);
      return false;
    }
  // 65507 is above 8192, so the limit in force is 8192 bytes for the whole datagram, header
  // included.
  connection.max_message_size = max_size > 8192 ? 8192 : max_size;
  connection.socket = fd;
  // The connection may be opened many times, but the exit handler is registered once.
  if (!connection.exit_handler)
    {
      connection.exit_handler = true;
      atexit (close_connection);
    }
  // A copy, so the appender that supplied the text can be finalized while the connection lives on.
  g_strlcpy (connection.ident, ident ? ident : "", sizeof connection.ident);
  connection.open = true;
  return true;
}

void
send_message (int priority, const char *text)
{
  // Opens on demand, for instance after another appender's close. Such a connection has no ident
  // or process id and takes its default facility from this message.
  if (!connection.open && !open_connection (nullptr, 0, priority & 0x3f8))
    return;
  // The bits in 0x3f8 hold the facility and the lower three the severity. Priority 3 with the
  // default facility 8 becomes 11 and is sent as "<11>"; priority 131 already has facility bits
  // and stays as it is.
  if ((priority & 0x3f8) == 0)
    priority |= connection.default_facility;
  // g_atomic_int_add returns the old value, so the first message gets number 1.
  long number = g_atomic_int_add (&connection.message_number, 1) + 1;
  struct timespec now;
  clock_gettime (CLOCK_REALTIME, &now);
  struct tm tm;
  gmtime_r (&now.tv_sec, &tm);
  char stamp[64];
  // struct tm counts years from 1900 and months from 0, hence the additions. 7000000 nanoseconds
  // are printed as ".007".
  g_snprintf (stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
      tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int> (now.tv_nsec / 1000000));
  GString *datagram = g_string_new (nullptr);
  g_string_printf (datagram, "<%d>%d %s %s %s %s %ld %s %s%s ", priority, 1, stamp, connection.host_name,
      connection.program_name, connection.pid_text, number, "", "", connection.ident);
  g_string_append (datagram, text);
  if (datagram->len > connection.max_message_size)
    g_string_truncate (datagram, connection.max_message_size);
  // What follows the first line break is not sent, so one event stays one line: "started\r\nready"
  // is cut at "\n" and then at "\r", which leaves "started".
  g_string_truncate (datagram, strcspn (datagram->str, "\n"));
  g_string_truncate (datagram, strcspn (datagram->str, "\r"));
  sendto (connection.socket, datagram->str, datagram->len, 0,
      reinterpret_cast<struct sockaddr *> (&connection.destination), sizeof connection.destination);
  g_string_free (datagram, TRUE);
}

} // namespace

typedef struct {
  XeltorAppender parent_instance;
  char *ident;
  int option;
  int facility;
} XeltorSyslogAppender;
typedef XeltorAppenderClass XeltorSyslogAppenderClass;
G_DEFINE_DYNAMIC_TYPE (XeltorSyslogAppender, xeltor_syslog_appender, XELTOR_TYPE_APPENDER)
#define SYSLOG(o) reinterpret_cast<XeltorSyslogAppender *> (o)

enum {
  SYSLOG_PROP_0,
  SYSLOG_PROP_IDENT,
  SYSLOG_PROP_OPTION,
  SYSLOG_PROP_FACILITY
};

static void
syslog_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  XeltorSyslogAppender *self = SYSLOG (object);
  switch (id)
    {
    case SYSLOG_PROP_IDENT:
      g_free (self->ident);
      self->ident = g_value_dup_string (value);
      break;
    case SYSLOG_PROP_OPTION:
      self->option = g_value_get_int (value);
      break;
    case SYSLOG_PROP_FACILITY:
      self->facility = g_value_get_int (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}
// The first appender to open the connection decides ident, option and facility; for later ones
// this does nothing while it is open. A failed open is tried again by send_message.
static void
syslog_activate (XeltorAppender *base)
{
  XeltorSyslogAppender *self = SYSLOG (base);
  if (!connection.open)
    open_connection (self->ident, self->option, self->facility);
}
// An event without a level, or an appender without a layout, sends nothing.
static void
syslog_append (XeltorAppender *base, XeltorLoggingEvent *event)
{
  XeltorLayout *layout = xeltor_appender_get_layout (base);
  XeltorLevel *level = xeltor_logging_event_get_level (event);
  if (!layout || !level)
    return;
  const char *text = xeltor_layout_format (layout, event);
  send_message (xeltor_level_get_syslog_equivalent (level), text ? text : "");
}
static void
syslog_close (XeltorAppender *base)
{
  if (xeltor_appender_get_closed (base))
    return;
  xeltor_appender_set_closed (base, TRUE);
  close_connection ();
}
static gboolean
syslog_requires_layout (XeltorAppender *)
{
  return TRUE;
}
static void
syslog_finalize (GObject *object)
{
  g_free (SYSLOG (object)->ident);
  G_OBJECT_CLASS (xeltor_syslog_appender_parent_class)->finalize (object);
}
static void
xeltor_syslog_appender_class_init (XeltorSyslogAppenderClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = syslog_set_property;
  object_class->finalize = syslog_finalize;
  klass->activate_options = syslog_activate;
  klass->append = syslog_append;
  klass->close = syslog_close;
  klass->requires_layout = syslog_requires_layout;
  GParamFlags flags = static_cast<GParamFlags> (G_PARAM_WRITABLE | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (object_class, SYSLOG_PROP_IDENT,
      g_param_spec_string ("ident", "Ident", "Syslog ident parameter", nullptr, flags));
  g_object_class_install_property (object_class, SYSLOG_PROP_OPTION,
      g_param_spec_int ("option", "Option", "Syslog option parameter", 0, G_MAXINT32, 0, flags));
  g_object_class_install_property (object_class, SYSLOG_PROP_FACILITY,
      g_param_spec_int ("facility", "Facility", "Syslog facility parameter", 0, G_MAXINT32, 0, flags));
}
static void
xeltor_syslog_appender_class_finalize (XeltorSyslogAppenderClass *)
{
}
// GObject zeroes new instances, which matches the property defaults: no ident, option 0 and
// facility 0.
static void
xeltor_syslog_appender_init (XeltorSyslogAppender *)
{
}
void
xeltor_syslog_appender_register (GTypeModule *module)
{
  xeltor_syslog_appender_register_type (module);
}
