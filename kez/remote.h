/* The remote serial protocol client: the packet layer, the per-packet
   configuration and feature negotiation, and the "remote" and
   "extended-remote" targets.  */
#ifndef KEZ_REMOTE_H
#define KEZ_REMOTE_H

#include "defs.h"
#include "remote-files.h"
#include "common/common-types.h"

#include <string>

struct serial_device;

/* Largest packet the client ever uses, and the smallest memory packet.  */
enum
{
  MAX_REMOTE_PACKET_SIZE = 16384,
  MIN_REMOTE_PACKET_SIZE = 20,
};

/* Reply classes of packet_reply_classify and packet_ok.  */
enum packet_result
{
  PACKET_ERROR,
  PACKET_OK,
  PACKET_UNKNOWN,
};

/* Learned support of a packet.  */
enum packet_support
{
  PACKET_SUPPORT_UNKNOWN = 0,
  PACKET_ENABLE = 1,
  PACKET_DISABLE = 2,
};

/* Indices of remote_protocol_packets.  */
enum
{
  PACKET_vCont = 0,
  PACKET_X,
  PACKET_qSymbol,
  PACKET_P,
  PACKET_p,
  PACKET_Z0,
  PACKET_Z1,
  PACKET_Z2,
  PACKET_Z3,
  PACKET_Z4,
  PACKET_vFile_open,
  PACKET_vFile_pread,
  PACKET_vFile_pwrite,
  PACKET_vFile_close,
  PACKET_vFile_unlink,
  PACKET_vFile_readlink,
  PACKET_qXfer_auxv,
  PACKET_qXfer_features,
  PACKET_qXfer_libraries,
  PACKET_qXfer_libraries_svr4,
  PACKET_qXfer_memory_map,
  PACKET_qXfer_spu_read,
  PACKET_qXfer_spu_write,
  PACKET_qXfer_osdata,
  PACKET_qXfer_threads,
  PACKET_qXfer_statictrace_read,
  PACKET_qXfer_traceframe_info,
  PACKET_qXfer_uib,
  PACKET_qGetTIBAddr,
  PACKET_qGetTLSAddr,
  PACKET_qSupported,
  PACKET_qTStatus,
  PACKET_QPassSignals,
  PACKET_QProgramSignals,
  PACKET_qCRC,
  PACKET_qSearch_memory,
  PACKET_vAttach,
  PACKET_vRun,
  PACKET_QStartNoAckMode,
  PACKET_vKill,
  PACKET_qXfer_siginfo_read,
  PACKET_qXfer_siginfo_write,
  PACKET_qAttached,
  PACKET_ConditionalTracepoints,
  PACKET_ConditionalBreakpoints,
  PACKET_BreakpointCommands,
  PACKET_FastTracepoints,
  PACKET_StaticTracepoints,
  PACKET_InstallInTrace,
  PACKET_bc,
  PACKET_bs,
  PACKET_TracepointSource,
  PACKET_QAllow,
  PACKET_qXfer_fdpic,
  PACKET_QDisableRandomization,
  PACKET_QAgent,
  PACKET_QTBuffer_size,
  PACKET_Qbtrace_off,
  PACKET_Qbtrace_bts,
  PACKET_qXfer_btrace,
  PACKET_QNonStop,
  PACKET_multiprocess_feature,
  PACKET_EnableDisableTracepoints_feature,
  PACKET_tracenz_feature,
  PACKET_DisconnectedTracing_feature,
  PACKET_augmented_libraries_svr4_read_feature,
  PACKET_MAX
};

/* One configurable packet or feature.  */
struct packet_config
{
  const char *name;
  const char *title;
  /* enum auto_boolean: on 0, off 1, auto 2.  */
  int detect;
  enum packet_support support;
};

extern struct packet_config remote_protocol_packets[PACKET_MAX];

/* The effective support of CONFIG, and of table entry INDEX.  */
enum packet_support packet_config_support (const struct packet_config *config);
enum packet_support packet_support_of (int index);
/* Classify REPLY for CONFIG and learn from it.  */
enum packet_result packet_ok (const char *reply, struct packet_config *config);
/* Error, OK or unknown, by the reply's text alone.  */
enum packet_result packet_reply_classify (const char *reply);

/* The packet layer, on the one connection.  */
int putpkt (const char *text);
int putpkt_counted (const char *bytes, int length);
/* Receive one packet into the connection buffer; its length, or -1.  */
int packet_receive (int forever);
/* The general receive: with EXPECTING_NOTIF, -1 at once when nothing is
   waiting; *IS_NOTIF says whether a notification was returned.  */
int getpkt_or_notif_sane_1 (int forever, int expecting_notif, int *is_notif);
/* The connection buffer (the last reply) and its allocated size.  */
char *remote_buffer (void);
long remote_buffer_size (void);
/* Send the configured interrupt sequence.  */
void interrupt_sequence_send (void);
/* Send TEXT and read the reply into the buffer.  */
enum packet_result packet_send_formatted (const char *fmt, ...)
  ATTRIBUTE_PRINTF (1, 2);
/* Read replies until one is neither console output nor a relocation
   request.  */
char *noisy_reply_read (void);
int get_remote_packet_size (void);
/* The effective memory packet sizes.  */
long memory_read_packet_size (void);
long memory_write_packet_size (void);
/* Addresses masked to "remoteaddresssize".  */
CORE_ADDR packet_address_mask (CORE_ADDR address);

/* Packet building: each appends to *P, keeps *ROOM up to date and raises
   "Packet too long for target." when it does not fit.  */
void packet_append_text (char **p, long *room, const char *text);
void packet_append_hex_bytes (char **p, long *room, const kez_byte *bytes,
			      int count);
void packet_append_hex_number (char **p, long *room, ULONGEST number);
/* Minimal lower-case hex of NUMBER at BUF (at least one digit); the digit
   count.  */
int hex_number_write (char *buf, ULONGEST number);
int hex_number_length (ULONGEST number);

/* Settings of the packet layer.  */
extern unsigned int remote_address_size;
extern const char *interrupt_sequence_mode;
extern int interrupt_on_connect;

/* The connection's device, for the packet layer's tests and the target:
   attach DEV (no target is pushed) and detach it again (the device is
   not closed).  */
void remote_connection_attach_device (struct serial_device *dev);
void remote_connection_detach_device (void);
/* Forget everything a connection learned (support, no-ack mode, packet
   size).  */
void remote_connection_reset (void);
void remote_connection_set_noack (int noack);
long remote_connection_explicit_packet_size (void);

/* Notifications handed over by the packet layer: "Stop:..." and the
   like, in arrival order; the stop-reply queue takes them.  */
int remote_pending_notification_count (void);
std::string remote_pending_notification_take (void);

/* The qSupported exchange; the reply is parsed into the packet table.  */
void remote_query_supported (void);
/* Parse REPLY as a qSupported reply (the exchange's second half).  */
void remote_supported_reply_apply (const char *reply);

/* Thread identities on the wire.  */
std::string remote_ptid_write (struct ptid ptid);
struct ptid remote_ptid_read (const char *text, const char **end);

/* Let the remote targets take DESCRIPTION for KEZARCH's programs whose "g"
   reply holds BYTES bytes.  */
void register_remote_g_packet_guess (struct kezarch *kezarch, int bytes,
				     const struct target_desc *description);

/* Parse TEXT as a stop reply (tests): the wait kind, its value, the
   thread, the count of register values, the core and the watchpoint
   address (0 when none).  */
void remote_stop_reply_parse_for_test (const char *text, int *kind, int *value,
				       struct ptid *ptid, int *nregs,
				       int *core, CORE_ADDR *watch);

/* Connect the remote target (EXTENDED: the extended one) over DEV, an
   open device, as "target remote" does once it has opened its device:
   the start-up sequence runs and a running program is taken over.  The
   target owns DEV from then on.  */
void remote_target_open_device (struct serial_device *dev, int extended,
				int from_tty);
/* Tests: push the remote target over DEV as if the start-up sequence had
   found a stopped program whose one thread is PTID, without a packet.  */
void remote_target_push_for_test (struct serial_device *dev, int extended,
				  struct ptid ptid);

/* Host I/O on the stub: results and protocol error numbers.  */
int remote_hostio_open (const char *filename, int flags, int mode,
			int *remote_errno);
int remote_hostio_close (int fd, int *remote_errno);
int remote_hostio_pread (int fd, kez_byte *buf, int len, ULONGEST offset,
			 int *remote_errno);
int remote_hostio_pwrite (int fd, const kez_byte *buf, int len,
			  ULONGEST offset, int *remote_errno);
int remote_hostio_unlink (const char *filename, int *remote_errno);
/* The target of the symbolic link FILENAME on the stub's system, newly
   allocated, or null with *REMOTE_ERRNO set.  */
char *remote_hostio_readlink (const char *filename, int *remote_errno);
/* Installs the host-file operations in a remote target vector.  */
void remote_fileio_fill (struct target_vector *t);

/* The remote File-I/O service: a request "F..." from a stop reply.  */
void remote_fileio_request (const char *text, int ctrlc_pending);
void remote_fileio_reset (void);
/* Whether the program may reach the host's files and shell; both off by
   default.  */
extern int remote_fileio_files_allowed;
extern int remote_fileio_system_allowed;

/* The host's errno for the protocol's File-I/O error number, and back.  */
int remote_fileio_errno_to_host (int errnum);
int remote_fileio_errno_from_host (int errnum);

#endif
