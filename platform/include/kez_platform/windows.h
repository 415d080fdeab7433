/* The Windows debugging interface as the debugger and the stub use it,
   implemented for x86-64 Linux processes over ptrace.

   Only what the callers need is here: process creation and attachment,
   debug events, thread contexts (the x64 CONTEXT with its FXSAVE area),
   process memory, thread suspension, module enumeration, the optional entry
   points bound by name, and the few console and privilege calls that sit
   next to them.  Names, records, constants and result conventions follow
   the Windows ones: calls return FALSE (or 0) on failure and leave the
   reason in GetLastError().

   How Linux stands in:
   - A created process stops first at its entry point.  There the layer
     reports CREATE_PROCESS_DEBUG_EVENT, one LOAD_DLL_DEBUG_EVENT per shared
     library already mapped, then EXCEPTION_BREAKPOINT with the context's Rip
     at the entry point.
   - Libraries: lpImageName of LOAD_DLL_DEBUG_INFO is the address, in the
     process, of a pointer to the library's narrow file name.  lpBaseOfDll is
     the library's run-time .text address minus 0x1000, so that a reader
     adding 0x1000 for a non-PE image arrives at the run-time .text address.
     The same bases come back from EnumProcessModules.
   - Exceptions: int3 gives EXCEPTION_BREAKPOINT at the int3's address (the
     context's Rip is one past it); single steps and debug-register hits give
     EXCEPTION_SINGLE_STEP; SIGSEGV/SIGBUS EXCEPTION_ACCESS_VIOLATION with
     ExceptionInformation[0] the access kind (0 read, 1 write, 8 execute) and
     [1] the address; SIGILL EXCEPTION_ILLEGAL_INSTRUCTION (privileged
     instruction: EXCEPTION_PRIV_INSTRUCTION); SIGFPE the status code of its
     kind; SIGINT DBG_CONTROL_C.  Any other signal is reported as
     EXCEPTION_POSIX_SIGNAL with the signal number in ExceptionInformation[0].
     Every exception is first chance.  Continuing with
     DBG_EXCEPTION_NOT_HANDLED delivers the signal; DBG_CONTINUE drops it.
   - A process killed by a signal exits with code 128 + the signal number,
     except after TerminateProcess, which makes the given code its exit code.
     Its EXIT_PROCESS_DEBUG_INFO tells the two apart: dwTerminationSignal
     is the signal that ended it, 0 when it exited or was terminated; the
     EXIT_THREAD_DEBUG_INFO of each of its threads the signal ended says
     the same.
   - Contexts: FltSave is the processor's FXSAVE image as the kernel keeps
     it (the 64-bit form), copied unchanged: the x87 opcode is ErrorOpcode
     at offset 6 of the area; ErrorOffset and ErrorSelector hold the low 32
     and the next 16 bits of the last instruction pointer, DataOffset and
     DataSelector those of the last operand pointer.
   - Thread and process ids are Linux task and process ids.
   - All calls but DebugBreakProcess must come from the thread that created
     or attached the debugged processes.  The layer installs a SIGCHLD
     handler (chained to the one before it) to learn of stops quickly. */
#ifndef KEZ_PLATFORM_WINDOWS_H
#define KEZ_PLATFORM_WINDOWS_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint32_t ULONG;
typedef int32_t LONG;
typedef uint64_t DWORD64;
typedef uint64_t ULONG64;
typedef int64_t LONG64;
typedef uint64_t ULONG_PTR;
typedef uint64_t SIZE_T;
typedef void *HANDLE;
typedef HANDLE *PHANDLE;
typedef void *HMODULE;
typedef void *LPVOID;
typedef const void *LPCVOID;
typedef char *LPSTR;
typedef const char *LPCSTR;
typedef DWORD *LPDWORD;
typedef SIZE_T *PSIZE_T;
typedef intptr_t (*FARPROC)(void);

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)
#define MAX_PATH 260
#define INFINITE 0xFFFFFFFFu

/* Error codes (GetLastError). */
#define ERROR_SUCCESS 0u
#define ERROR_FILE_NOT_FOUND 2u
#define ERROR_PATH_NOT_FOUND 3u
#define ERROR_ACCESS_DENIED 5u
#define ERROR_INVALID_HANDLE 6u
#define ERROR_NOT_ENOUGH_MEMORY 8u
#define ERROR_BAD_ENVIRONMENT 10u
#define ERROR_GEN_FAILURE 31u
#define ERROR_NOT_SUPPORTED 50u
#define ERROR_INVALID_PARAMETER 87u
#define ERROR_INSUFFICIENT_BUFFER 122u
#define ERROR_SEM_TIMEOUT 121u
#define ERROR_MOD_NOT_FOUND 126u
#define ERROR_PROC_NOT_FOUND 127u
#define ERROR_BAD_EXE_FORMAT 193u
#define ERROR_PIPE_NOT_CONNECTED 233u
#define ERROR_PARTIAL_COPY 299u
#define ERROR_NOT_FOUND 1168u
#define ERROR_NO_SUCH_PRIVILEGE 1313u

#define STILL_ACTIVE 259u

/* Waiting on handles. */
#define WAIT_OBJECT_0 0u
#define WAIT_ABANDONED_0 0x80u
#define WAIT_TIMEOUT 258u
#define WAIT_FAILED 0xFFFFFFFFu

/* Process creation. */
#define DEBUG_PROCESS 0x00000001u
#define DEBUG_ONLY_THIS_PROCESS 0x00000002u
#define CREATE_NEW_CONSOLE 0x00000010u
#define CREATE_NEW_PROCESS_GROUP 0x00000200u
#define STARTF_USESIZE 0x00000002u
#define STARTF_USECOUNTCHARS 0x00000008u
#define STARTF_USESTDHANDLES 0x00000100u
#define PROCESS_ALL_ACCESS 0x001FFFFFu

typedef struct _STARTUPINFOA {
  DWORD cb;
  LPSTR lpReserved;
  LPSTR lpDesktop;
  LPSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  BYTE *lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
} STARTUPINFOA, *LPSTARTUPINFOA;

typedef struct _PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
} PROCESS_INFORMATION, *LPPROCESS_INFORMATION;

/* Debug events. */
#define EXCEPTION_DEBUG_EVENT 1u
#define CREATE_THREAD_DEBUG_EVENT 2u
#define CREATE_PROCESS_DEBUG_EVENT 3u
#define EXIT_THREAD_DEBUG_EVENT 4u
#define EXIT_PROCESS_DEBUG_EVENT 5u
#define LOAD_DLL_DEBUG_EVENT 6u
#define UNLOAD_DLL_DEBUG_EVENT 7u
#define OUTPUT_DEBUG_STRING_EVENT 8u
#define RIP_EVENT 9u

#define DBG_CONTINUE 0x00010002u
#define DBG_EXCEPTION_NOT_HANDLED 0x80010001u

/* Exception codes. */
#define DBG_CONTROL_C 0x40010005u
#define DBG_CONTROL_BREAK 0x40010008u
#define EXCEPTION_BREAKPOINT 0x80000003u
#define EXCEPTION_SINGLE_STEP 0x80000004u
#define EXCEPTION_ACCESS_VIOLATION 0xC0000005u
#define EXCEPTION_ILLEGAL_INSTRUCTION 0xC000001Du
#define EXCEPTION_NONCONTINUABLE_EXCEPTION 0xC0000025u
#define EXCEPTION_ARRAY_BOUNDS_EXCEEDED 0xC000008Cu
#define STATUS_FLOAT_DENORMAL_OPERAND 0xC000008Du
#define STATUS_FLOAT_DIVIDE_BY_ZERO 0xC000008Eu
#define STATUS_FLOAT_INEXACT_RESULT 0xC000008Fu
#define STATUS_FLOAT_INVALID_OPERATION 0xC0000090u
#define STATUS_FLOAT_OVERFLOW 0xC0000091u
#define STATUS_FLOAT_STACK_CHECK 0xC0000092u
#define STATUS_FLOAT_UNDERFLOW 0xC0000093u
#define STATUS_INTEGER_DIVIDE_BY_ZERO 0xC0000094u
#define STATUS_INTEGER_OVERFLOW 0xC0000095u
#define EXCEPTION_PRIV_INSTRUCTION 0xC0000096u
#define STATUS_STACK_OVERFLOW 0xC00000FDu
/* Our own code for a signal without a Windows counterpart; the signal number
   is ExceptionInformation[0].  Not handled, the signal is delivered. */
#define EXCEPTION_POSIX_SIGNAL 0xE0534947u

#define EXCEPTION_MAXIMUM_PARAMETERS 15

typedef struct _EXCEPTION_RECORD {
  DWORD ExceptionCode;
  DWORD ExceptionFlags;
  struct _EXCEPTION_RECORD *ExceptionRecord;
  LPVOID ExceptionAddress;
  DWORD NumberParameters;
  ULONG_PTR ExceptionInformation[EXCEPTION_MAXIMUM_PARAMETERS];
} EXCEPTION_RECORD;

typedef struct _EXCEPTION_DEBUG_INFO {
  EXCEPTION_RECORD ExceptionRecord;
  DWORD dwFirstChance;
} EXCEPTION_DEBUG_INFO;

typedef DWORD (*LPTHREAD_START_ROUTINE)(LPVOID);

typedef struct _CREATE_THREAD_DEBUG_INFO {
  HANDLE hThread;
  LPVOID lpThreadLocalBase;
  LPTHREAD_START_ROUTINE lpStartAddress;
} CREATE_THREAD_DEBUG_INFO;

typedef struct _CREATE_PROCESS_DEBUG_INFO {
  HANDLE hFile;
  HANDLE hProcess;
  HANDLE hThread;
  LPVOID lpBaseOfImage;
  DWORD dwDebugInfoFileOffset;
  DWORD nDebugInfoSize;
  LPVOID lpThreadLocalBase;
  LPTHREAD_START_ROUTINE lpStartAddress;
  LPVOID lpImageName;
  WORD fUnicode;
} CREATE_PROCESS_DEBUG_INFO;

typedef struct _EXIT_THREAD_DEBUG_INFO {
  DWORD dwExitCode;
  /* Ours: the host signal that ended the thread (it ends the whole
     process), 0 for an exit.  */
  DWORD dwTerminationSignal;
} EXIT_THREAD_DEBUG_INFO;

typedef struct _EXIT_PROCESS_DEBUG_INFO {
  DWORD dwExitCode;
  /* Ours: the host signal that killed the process, 0 for an exit.  */
  DWORD dwTerminationSignal;
} EXIT_PROCESS_DEBUG_INFO;

typedef struct _LOAD_DLL_DEBUG_INFO {
  HANDLE hFile;
  LPVOID lpBaseOfDll;
  DWORD dwDebugInfoFileOffset;
  DWORD nDebugInfoSize;
  LPVOID lpImageName;
  WORD fUnicode;
} LOAD_DLL_DEBUG_INFO;

typedef struct _UNLOAD_DLL_DEBUG_INFO {
  LPVOID lpBaseOfDll;
} UNLOAD_DLL_DEBUG_INFO;

typedef struct _OUTPUT_DEBUG_STRING_INFO {
  LPSTR lpDebugStringData;
  WORD fUnicode;
  WORD nDebugStringLength;
} OUTPUT_DEBUG_STRING_INFO;

typedef struct _RIP_INFO {
  DWORD dwError;
  DWORD dwType;
} RIP_INFO;

typedef struct _DEBUG_EVENT {
  DWORD dwDebugEventCode;
  DWORD dwProcessId;
  DWORD dwThreadId;
  union {
    EXCEPTION_DEBUG_INFO Exception;
    CREATE_THREAD_DEBUG_INFO CreateThread;
    CREATE_PROCESS_DEBUG_INFO CreateProcessInfo;
    EXIT_THREAD_DEBUG_INFO ExitThread;
    EXIT_PROCESS_DEBUG_INFO ExitProcess;
    LOAD_DLL_DEBUG_INFO LoadDll;
    UNLOAD_DLL_DEBUG_INFO UnloadDll;
    OUTPUT_DEBUG_STRING_INFO DebugString;
    RIP_INFO RipInfo;
  } u;
} DEBUG_EVENT, *LPDEBUG_EVENT;

/* The x64 thread context. */
#define CONTEXT_AMD64 0x00100000u
#define CONTEXT_CONTROL (CONTEXT_AMD64 | 0x1u)
#define CONTEXT_INTEGER (CONTEXT_AMD64 | 0x2u)
#define CONTEXT_SEGMENTS (CONTEXT_AMD64 | 0x4u)
#define CONTEXT_FLOATING_POINT (CONTEXT_AMD64 | 0x8u)
#define CONTEXT_DEBUG_REGISTERS (CONTEXT_AMD64 | 0x10u)
#define CONTEXT_FULL (CONTEXT_CONTROL | CONTEXT_INTEGER | CONTEXT_FLOATING_POINT)
#define CONTEXT_ALL                                                                                                    \
  (CONTEXT_CONTROL | CONTEXT_INTEGER | CONTEXT_SEGMENTS | CONTEXT_FLOATING_POINT | CONTEXT_DEBUG_REGISTERS)

typedef struct _M128A {
  ULONG64 Low;
  LONG64 High;
} M128A;

/* The FXSAVE image. */
typedef struct _XMM_SAVE_AREA32 {
  WORD ControlWord;
  WORD StatusWord;
  BYTE TagWord;
  BYTE Reserved1;
  WORD ErrorOpcode;
  DWORD ErrorOffset;
  WORD ErrorSelector;
  WORD Reserved2;
  DWORD DataOffset;
  WORD DataSelector;
  WORD Reserved3;
  DWORD MxCsr;
  DWORD MxCsr_Mask;
  M128A FloatRegisters[8];
  M128A XmmRegisters[16];
  BYTE Reserved4[96];
} XMM_SAVE_AREA32;

typedef struct __attribute__((aligned(16))) _CONTEXT {
  DWORD64 P1Home, P2Home, P3Home, P4Home, P5Home, P6Home;
  DWORD ContextFlags;
  DWORD MxCsr;
  WORD SegCs, SegDs, SegEs, SegFs, SegGs, SegSs;
  DWORD EFlags;
  DWORD64 Dr0, Dr1, Dr2, Dr3, Dr6, Dr7;
  DWORD64 Rax, Rcx, Rdx, Rbx, Rsp, Rbp, Rsi, Rdi;
  DWORD64 R8, R9, R10, R11, R12, R13, R14, R15;
  DWORD64 Rip;
  union {
    XMM_SAVE_AREA32 FltSave;
    struct {
      M128A Header[2];
      M128A Legacy[8];
      M128A Xmm0, Xmm1, Xmm2, Xmm3, Xmm4, Xmm5, Xmm6, Xmm7;
      M128A Xmm8, Xmm9, Xmm10, Xmm11, Xmm12, Xmm13, Xmm14, Xmm15;
    } s;
  } u;
  M128A VectorRegister[26];
  DWORD64 VectorControl;
  DWORD64 DebugControl;
  DWORD64 LastBranchToRip;
  DWORD64 LastBranchFromRip;
  DWORD64 LastExceptionToRip;
  DWORD64 LastExceptionFromRip;
} CONTEXT, *PCONTEXT, *LPCONTEXT;

/* Segment descriptors (GetThreadSelectorEntry). */
typedef struct _LDT_ENTRY {
  WORD LimitLow;
  WORD BaseLow;
  union {
    struct {
      BYTE BaseMid;
      BYTE Flags1;
      BYTE Flags2;
      BYTE BaseHi;
    } Bytes;
    struct {
      DWORD BaseMid : 8;
      DWORD Type : 5;
      DWORD Dpl : 2;
      DWORD Pres : 1;
      DWORD LimitHi : 4;
      DWORD Sys : 1;
      DWORD Reserved_0 : 1;
      DWORD Default_Big : 1;
      DWORD Granularity : 1;
      DWORD BaseHi : 8;
    } Bits;
  } HighWord;
} LDT_ENTRY, *LPLDT_ENTRY;

/* Module enumeration. */
typedef struct _MODULEINFO {
  LPVOID lpBaseOfDll;
  DWORD SizeOfImage;
  LPVOID EntryPoint;
} MODULEINFO, *LPMODULEINFO;

/* Privileges. */
#define TOKEN_QUERY 0x0008u
#define TOKEN_ADJUST_PRIVILEGES 0x0020u
#define SE_PRIVILEGE_ENABLED 0x00000002u
#define SE_DEBUG_NAME "SeDebugPrivilege"

typedef struct _LUID {
  DWORD LowPart;
  LONG HighPart;
} LUID, *PLUID;

typedef struct _LUID_AND_ATTRIBUTES {
  LUID Luid;
  DWORD Attributes;
} LUID_AND_ATTRIBUTES;

typedef struct _TOKEN_PRIVILEGES {
  DWORD PrivilegeCount;
  LUID_AND_ATTRIBUTES Privileges[1];
} TOKEN_PRIVILEGES, *PTOKEN_PRIVILEGES;

/* Console control. */
#define CTRL_C_EVENT 0u
#define CTRL_BREAK_EVENT 1u
typedef BOOL (*PHANDLER_ROUTINE)(DWORD);

/* Errors. */
DWORD GetLastError(void);
void SetLastError(DWORD code);

/* Handles and processes. */
BOOL CloseHandle(HANDLE handle);
HANDLE GetCurrentProcess(void);
DWORD GetCurrentProcessId(void);
HANDLE OpenProcess(DWORD access, BOOL inherit, DWORD pid);
BOOL TerminateProcess(HANDLE process, unsigned exit_code);
BOOL GetExitCodeProcess(HANDLE process, LPDWORD code);
BOOL GetExitCodeThread(HANDLE thread, LPDWORD code);
DWORD GetProcessId(HANDLE process);
DWORD GetThreadId(HANDLE thread);
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

/* The command line is split into the argument vector by the Windows rules
   and the program is run directly, never through a shell.  Without an
   application name the program is the first word of the command line,
   looked up in the current directory and then along PATH.  With one, an
   empty first word of the command line is replaced by the application name.
   Standard handles come from the start-up information when it says
   STARTF_USESTDHANDLES; CREATE_NEW_PROCESS_GROUP makes the process lead a new
   process group, except that a debugged process on the terminal the caller
   reads in the foreground stays in the caller's group, where it can read
   the terminal as a program reads its console (an interrupt that reaches
   it while it is held is then not reported); DEBUG_PROCESS or DEBUG_ONLY_THIS_PROCESS puts it under the
   calling debugger.  The environment block is "NAME=value\0...\0\0"; none
   inherits the caller's. */
BOOL CreateProcessA(LPCSTR application, LPSTR command_line, void *process_attributes, void *thread_attributes,
                    BOOL inherit_handles, DWORD flags, LPVOID environment, LPCSTR current_directory,
                    LPSTARTUPINFOA startup, LPPROCESS_INFORMATION info);

/* Debugging. */
BOOL DebugActiveProcess(DWORD pid_value);
BOOL DebugActiveProcessStop(DWORD pid_value);
BOOL DebugSetProcessKillOnExit(BOOL enable);
/* Async-signal-safe: may be called from a signal handler. */
BOOL DebugBreakProcess(HANDLE process);
/* Fails with ERROR_INVALID_PARAMETER while the last event is not yet
   continued, with ERROR_INVALID_HANDLE when nothing is being debugged and
   with ERROR_SEM_TIMEOUT when the time runs out. */
BOOL WaitForDebugEvent(LPDEBUG_EVENT event, DWORD milliseconds);
BOOL ContinueDebugEvent(DWORD pid, DWORD tid, DWORD status);
/* Ours: the interrupts the held process PID was sent so far (console
   control events, break-ins) are answered by the stop the debugger
   reported, and the debugger is about to resume it for a new command: one
   of them still on its way (its signal pending, its event
   not yet handed out, a break-in not yet served) makes no event, unless
   another interrupt is sent after this call.  Fails with
   ERROR_INVALID_PARAMETER for a process not being debugged. */
BOOL platform_debug_forget_interrupts(DWORD pid_value);

/* Threads. */
/* Ours: the host's signal information (siginfo_t) of the signal that the
   stopped THREAD last reported, SIZE bytes at most into BUFFER, the count
   in *DONE.  Fails with ERROR_INVALID_HANDLE for an unknown thread,
   ERROR_ACCESS_DENIED while it runs, and ERROR_NOT_FOUND when its stop was
   no signal (an interruption, say).  Setting replaces the first SIZE bytes
   of that information, which the thread sees when the signal reaches it. */
BOOL platform_get_thread_signal_info(HANDLE thread, LPVOID buffer, DWORD size, LPDWORD done);
BOOL platform_set_thread_signal_info(HANDLE thread, LPCVOID buffer, DWORD size);
BOOL GetThreadContext(HANDLE thread, LPCONTEXT context);
BOOL SetThreadContext(HANDLE thread, const CONTEXT *context);
DWORD SuspendThread(HANDLE thread);
DWORD ResumeThread(HANDLE thread);
BOOL GetThreadSelectorEntry(HANDLE thread, DWORD selector, LPLDT_ENTRY entry);

/* Memory. */
BOOL ReadProcessMemory(HANDLE process, LPCVOID address, LPVOID buffer, SIZE_T size, SIZE_T *done);
BOOL WriteProcessMemory(HANDLE process, LPVOID address, LPCVOID buffer, SIZE_T size, SIZE_T *done);
BOOL FlushInstructionCache(HANDLE process, LPCVOID address, SIZE_T size);

/* Modules: the executable first, then the libraries in load order. */
BOOL EnumProcessModules(HANDLE process, HMODULE *modules, DWORD bytes, LPDWORD needed);
BOOL GetModuleInformation(HANDLE process, HMODULE module, LPMODULEINFO info, DWORD bytes);
DWORD GetModuleFileNameExA(HANDLE process, HMODULE module, LPSTR name, DWORD size);

/* Console control.  Events go to the process group as SIGINT.  Handlers
   run on the caller's SIGINT; while any is installed, that interrupt also
   reaches the debugged programs started with CREATE_NEW_PROCESS_GROUP (and
   without CREATE_NEW_CONSOLE), as the console would pass it on. */
BOOL GenerateConsoleCtrlEvent(DWORD event, DWORD process_group);
BOOL SetConsoleCtrlHandler(PHANDLER_ROUTINE handler, BOOL add);
/* Ours: once the last handler is removed, the layer's own SIGINT handler
   may stay the process's disposition, passing every SIGINT on to the
   disposition it replaced, which it behaves as exactly (a handler with
   SA_RESTART, blocking SIGINT alone); adding a handler again then costs no
   system call.  This puts that disposition itself back.  Call it before
   code that reads SIGINT's disposition or replaces it for a while: such
   code would save the layer's handler, not the one it stands for. */
void platform_console_ctrl_settle(void);

/* Privileges (the debug privilege is always held here). */
BOOL OpenProcessToken(HANDLE process, DWORD access, PHANDLE token);
BOOL LookupPrivilegeValueA(LPCSTR system, LPCSTR name, PLUID luid);
BOOL AdjustTokenPrivileges(HANDLE token, BOOL disable_all, PTOKEN_PRIVILEGES state, DWORD length,
                           PTOKEN_PRIVILEGES previous, LPDWORD returned);

/* Dynamic loading.  The system libraries "kernel32.dll", "psapi.dll" and
   "advapi32.dll" (any case) answer from a built-in table of the entry points
   above that callers bind by name; other names go to the dynamic loader. */
HMODULE LoadLibraryA(LPCSTR name);
HMODULE GetModuleHandleA(LPCSTR name);
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);

/* Test hook: makes an entry point of the built-in table look missing (or
   present again).  With a null name the whole library is missing. */
void platform_set_entry_point_missing(LPCSTR library, LPCSTR name, BOOL is_missing);

/* Files and paths.  Names are this host's paths; a relative name is taken
   from the current directory.  The ANSI code page is UTF-8. */
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define CREATE_NEW 1u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define OPEN_ALWAYS 4u
#define TRUNCATE_EXISTING 5u
#define FILE_ATTRIBUTE_READONLY 0x01u
#define FILE_ATTRIBUTE_DIRECTORY 0x10u
#define FILE_ATTRIBUTE_NORMAL 0x80u
#define FILE_FLAG_OVERLAPPED 0x40000000u
#define ERROR_NO_MORE_FILES 18u
#define ERROR_FILE_EXISTS 80u
#define ERROR_MR_MID_NOT_FOUND 317u

typedef struct _SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

typedef struct _FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
} FILETIME;

typedef struct _WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  char cFileName[MAX_PATH];
  char cAlternateFileName[14];
} WIN32_FIND_DATAA, *LPWIN32_FIND_DATAA;

/* The handle is inherited by child programs only when the security
   attributes say so.  Sharing and the overlapped flag have no effect. */
HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                   DWORD flags, HANDLE template_file);
/* The name may hold the wildcards '*' and '?' in its last component. */
HANDLE FindFirstFileA(LPCSTR name, LPWIN32_FIND_DATAA data);
BOOL FindNextFileA(HANDLE handle, LPWIN32_FIND_DATAA data);
BOOL FindClose(HANDLE handle);
/* The full path of NAME without following links; "." and ".." folded.
   Returns its length, or the size needed (with the NUL) when the buffer is
   too small; *file_part (when given) points at the last component. */
DWORD GetFullPathNameA(LPCSTR name, DWORD size, LPSTR buffer, LPSTR *file_part);
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);
BOOL SetCurrentDirectoryA(LPCSTR path);
/* The directory that holds the C library. */
DWORD GetSystemDirectoryA(LPSTR buffer, DWORD size);

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100u
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200u
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000u
#define LANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define MAKELANGID(p, s) ((((WORD)(s)) << 10) | (WORD)(p))
/* System messages of the error codes above, ending in ".\r\n".  With
   FORMAT_MESSAGE_ALLOCATE_BUFFER, BUFFER is the address of a pointer that
   receives a block to be freed with LocalFree. */
DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD message_id, DWORD language, LPSTR buffer, DWORD size,
                     void *arguments);
void *LocalFree(void *block);

#define CP_ACP 0u
#define CP_UTF8 65001u
typedef uint16_t WCHAR;
/* UTF-16 to the narrow code page (UTF-8 here).  A WIDE_LENGTH of -1 takes
   the text up to and including its NUL; an OUT_SIZE of 0 asks for the size
   needed.  Unpaired surrogates become U+FFFD. */
int WideCharToMultiByte(DWORD code_page, DWORD flags, const WCHAR *wide, int wide_length, LPSTR out, int out_size,
                        LPCSTR default_char, BOOL *used_default);

/* Files as handles: a handle standing for a descriptor (closing the handle
   closes the descriptor), and the descriptor of such a handle (-1 for other
   handles). */
HANDLE platform_handle_from_fd(int fd);
int platform_fd_from_handle(HANDLE handle);

#ifdef __cplusplus
}
#endif

#endif
