/*
 * Opens a shared object with dlopen and looks up names in it with dlsym, behind an object that
 * owns the handle.
 */
#include "DynamicLibrary.h"

#include <dlfcn.h>

#include <string>

namespace {

class DynamicLibraryImpl : public DynamicLibrary {
  void *m = nullptr;

public:
  explicit DynamicLibraryImpl(const char *modulePath) {
    if (!modulePath || !*modulePath)
      return;
    std::string path(modulePath);
    // dlopen searches the library path for a name without a slash, so "x.so" becomes "./x.so".
    if (path.find('/') == std::string::npos)
      path = "./" + path;
    m = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  }
  DynamicLibraryImpl(const DynamicLibraryImpl &) = delete;
  DynamicLibraryImpl &operator=(const DynamicLibraryImpl &) = delete;
  ~DynamicLibraryImpl() override {
    // Pointers from FindFunction may be invalid after this.
    if (m)
      dlclose(m);
  }
  Function FindFunction(const char *name) override {
    if (!m)
      return nullptr;
    return reinterpret_cast<Function>(dlsym(m, name));
  }
  bool IsValid() override { return m != nullptr; }
};

} // namespace

DynamicLibrary *DynamicLibrary::Load(const char *modulePath) {
  return new DynamicLibraryImpl(modulePath);
}
