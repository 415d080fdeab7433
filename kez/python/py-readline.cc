/* Python's line input goes through the debugger's own line reading, and
   Python's readline module is kept out of the process.  */
#include "python-internal.h"
#include "utils.h"
#include "top.h"

#include <cstring>

/* Read one line for Python through the debugger; called by Python with
   the interpreter lock released.  */
static char *
py_readline_hook (FILE *, FILE *, const char *prompt)
{
  char *line = nullptr;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    line = command_line_read (prompt, 0, "python");
  });
  if (rec.reason == EXC_REASON_QUIT)
    return nullptr;
  if (rec.reason < 0)
    {
      PyGILState_STATE state = PyGILState_Ensure ();
      py_raise_from_exception (rec);
      PyGILState_Release (state);
      return nullptr;
    }
  if (line == nullptr)
    {
      char *empty = (char *) PyMem_RawMalloc (1);
      if (empty != nullptr)
	empty[0] = '\0';
      return empty;
    }
  size_t length = strlen (line);
  char *copy = (char *) PyMem_RawMalloc (length + 2);
  if (copy != nullptr)
    {
      memcpy (copy, line, length);
      copy[length] = '\n';
      copy[length + 1] = '\0';
    }
  /* LINE is the reader's own buffer.  */
  return copy;
}

int
py_readline_block_install (void)
{
  static const char code[]
    = "import sys\n"
      "import importlib.machinery\n"
      "\n"
      "class KezRemoveReadlineFinder:\n"
      "  def find_module(self, fullname, path=None):\n"
      "    if fullname == 'readline' and path is None:\n"
      "      return self\n"
      "    return None\n"
      "\n"
      "  def find_spec(self, fullname, path=None, target=None):\n"
      "    if self.find_module(fullname, path) is None:\n"
      "      return None\n"
      "    return importlib.machinery.ModuleSpec(fullname, self)\n"
      "\n"
      "  def create_module(self, spec):\n"
      "    return None\n"
      "\n"
      "  def exec_module(self, module):\n"
      "    self.load_module(module.__name__)\n"
      "\n"
      "  def load_module(self, fullname):\n"
      "    raise ImportError('readline module disabled under KEZ')\n"
      "\n"
      "sys.meta_path.insert(0, KezRemoveReadlineFinder())\n";
  if (PyRun_SimpleString (code) != 0)
    return 1;
  PyOS_ReadlineFunctionPointer = py_readline_hook;
  return 1;
}
