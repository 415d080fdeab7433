/* Exceptions and catchers.

   Every failure in the debugger is reported by throwing an exception that
   carries an exception_record.  A throw first runs every cleanup pushed
   since the innermost catcher was opened, then unwinds to that catcher,
   which handles the exception when its mask selects it and passes it
   outward otherwise.  The exception travels as a C++ exception
   (kez_exception); it must never cross a frame of a C library (readline,
   opcodes, an embedded interpreter): code called back from C catches it,
   stores it, returns to C and rethrows once C has returned.  */
#ifndef KEZ_EXCEPTIONS_H
#define KEZ_EXCEPTIONS_H

#include "defs.h"
#include "cleanups.h"
#include "common/function-view.h"

#include <exception>

enum return_reason
{
  EXC_REASON_QUIT = -2,
  EXC_REASON_ERROR = -1,
};

#define RETURN_MASK(reason) (1 << (int) (-(reason)))

typedef int return_mask;
enum
{
  EXC_MASK_QUIT = RETURN_MASK (EXC_REASON_QUIT),
  EXC_MASK_ERROR = RETURN_MASK (EXC_REASON_ERROR),
  EXC_MASK_ALL = EXC_MASK_QUIT | EXC_MASK_ERROR,
};

enum errors
{
  ERR_NONE = 0,
  ERR_GENERIC = 1,
  ERR_NOT_FOUND = 2,
  ERR_TLS_NO_SUPPORT = 3,
  ERR_TLS_NO_MODULE = 4,
  ERR_TLS_NOT_ALLOCATED = 5,
  ERR_TLS_OTHER = 6,
  ERR_XML_PARSE = 7,
  ERR_MEMORY = 8,
  ERR_NOT_AVAILABLE = 9,
  ERR_OPTIMIZED_OUT = 10,
  ERR_NO_ENTRY_VALUE = 11,
  ERR_TARGET_CLOSED = 12,
  ERR_UNDEFINED_COMMAND = 13,
  ERR_NOT_SUPPORTED = 14,
};

struct exception_record
{
  /* 0 when nothing was thrown, else one of return_reason.  */
  int reason;
  enum errors error;
  /* Owned by the message slots: valid until the next throw made at the
     same catcher depth.  */
  const char *message;
};

extern const struct exception_record exception_none;

/* The C++ carrier of a thrown exception_record.  */
class kez_exception : public std::exception
{
public:
  explicit kez_exception (const exception_record &rec) : m_rec (rec)
  {
  }
  const exception_record &
  record () const noexcept
  {
    return m_rec;
  }
  const char *
  what () const noexcept override
  {
    return m_rec.message != nullptr ? m_rec.message : "";
  }

private:
  exception_record m_rec;
};

/* One active catcher on the catcher chain.  */
struct catcher
{
  struct exception_record *exception;
  return_mask mask;
  struct cleanup *saved_cleanup_chain;
  struct catcher *prev;
};

/* Open a catcher: clears REC, saves the cleanup chain (leaving it empty)
   and makes the new catcher the innermost one.  */
struct catcher *catcher_push (struct exception_record *rec, return_mask mask);
/* Close the innermost catcher, restoring the cleanup chain it saved.  */
void catcher_pop (void);
/* Number of catchers on the chain.  */
int catcher_depth (void);

/* Run BODY under a new catcher for the kinds in MASK.  On return REC says
   how BODY ended (reason 0 when it completed).  An exception whose kind is
   not in MASK passes to the next catcher out, after the catcher is
   closed.  On a helper thread of the symbol readers BODY runs without a
   catcher: an error there gives up the helper's item (worker-pool.h).  */
void catch_exceptions_run (struct exception_record *rec, return_mask mask,
			   function_view<void ()> body);

/* What the levels above do around exceptions; each is installed by its
   owner and null until then (clearing the quit flag is in the table
   ground_floor of utils.h).  */
/* Mark the start of a reported error's message (annotations).  */
extern void (*error_begin_hook) (void);

/* The throw itself.  Never returns.  */
[[noreturn]] void exception_raise (struct exception_record rec);
[[noreturn]] void throw_it (enum return_reason reason, enum errors error,
			    const char *fmt, va_list ap)
  ATTRIBUTE_PRINTF (3, 0);
[[noreturn]] void error_throw (enum errors error, const char *fmt, ...)
  ATTRIBUTE_PRINTF (2, 3);
[[noreturn]] void error_throw_va (enum errors error, const char *fmt,
				  va_list ap) ATTRIBUTE_PRINTF (2, 0);
[[noreturn]] void quit_throw_va (const char *fmt, va_list ap)
  ATTRIBUTE_PRINTF (1, 0);

/* Print an error or quit on STREAM; nothing for reason 0 or no message.  */
void exception_report (struct ui_file *stream, struct exception_record rec);
void exception_fprintf (struct ui_file *stream, struct exception_record rec,
			const char *prefix_fmt, ...) ATTRIBUTE_PRINTF (3, 4);

#endif
