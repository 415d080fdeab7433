/* Host file I/O for the debugger: the "vFile:" packets.  */
#ifndef KEZSTUB_HOSTIO_H
#define KEZSTUB_HOSTIO_H

/* Answers a "vFile:" packet in BUF; false when it is not one of ours.
   *REPLY_LEN is set for binary replies.  */
bool handle_vfile (char *buf, int packet_len, int *reply_len);

/* Closes the files the debugger of the connection that ended left
   open.  */
void hostio_connection_closed ();

/* The error reply of the last failed host call ("F-1," and the File-I/O
   error number).  */
void hostio_last_error_reply (char *buf);

/* The File-I/O error number of a host error number.  */
int fileio_error_of (int host_errno);

#endif
