// Shared libraries opened at run time.
#ifndef JARNEL_DYNAMICLIBRARY_H
#define JARNEL_DYNAMICLIBRARY_H

typedef void (*Function)();

class DynamicLibrary {
public:
  virtual ~DynamicLibrary() = default;
  virtual Function FindFunction(const char *name) = 0;
  virtual bool IsValid() = 0;
  // Opens the library at exactly the given path: a bare file name is taken
  // relative to the working directory, never searched for on the system's
  // library path.  Never returns null.
  static DynamicLibrary *Load(const char *modulePath);
};

#endif
