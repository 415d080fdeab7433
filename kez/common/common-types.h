/* The host's numbers, target addresses and thread identities, shared by
   the debugger and the remote stub.  */
#ifndef KEZ_COMMON_COMMON_TYPES_H
#define KEZ_COMMON_COMMON_TYPES_H

#include <cstdint>

/* Host numbers: integers are signed 64-bit, target addresses unsigned
   64-bit.  */
typedef int64_t LONGEST;
typedef uint64_t ULONGEST;
typedef uint64_t CORE_ADDR;
typedef unsigned char kez_byte;

/* The thread identity: process, light-weight process and thread.  */
struct ptid
{
  int32_t pid;
  int32_t lwp;
  int32_t tid;
};

#endif
