// Bounds the address space of the test process while it meets a hostile
// input: an allocation past the bound fails (a g_malloc aborts) instead of
// taking the machine's memory, so a test of a memory bound never times.
#ifndef TESTING_ADDRESS_LIMIT_H
#define TESTING_ADDRESS_LIMIT_H

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

namespace test_support {

class AddressSpaceLimit {
public:
  /* Allows HEADROOM bytes of address space beyond what is mapped now. */
  explicit AddressSpaceLimit (rlim_t headroom)
  {
    getrlimit (RLIMIT_AS, &old_);
    std::ifstream statm ("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    rlimit bound = old_;
    bound.rlim_cur = pages * static_cast<rlim_t> (sysconf (_SC_PAGESIZE)) + headroom;
    if (old_.rlim_max != RLIM_INFINITY && bound.rlim_cur > old_.rlim_max)
      bound.rlim_cur = old_.rlim_max;
    ok_ = setrlimit (RLIMIT_AS, &bound) == 0;
  }
  ~AddressSpaceLimit ()
  {
    setrlimit (RLIMIT_AS, &old_);
  }
  AddressSpaceLimit (const AddressSpaceLimit &) = delete;
  AddressSpaceLimit &operator= (const AddressSpaceLimit &) = delete;

  bool
  ok () const
  {
    return ok_;
  }

private:
  rlimit old_{};
  bool ok_ = false;
};

} // namespace test_support

#endif
