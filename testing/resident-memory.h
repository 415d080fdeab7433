// The resident memory of the calling process, for tests and benchmarks
// that check what a load costs: read before and after, compare loosely.
#ifndef TESTING_RESIDENT_MEMORY_H
#define TESTING_RESIDENT_MEMORY_H

#include <unistd.h>

#include <cstdint>
#include <fstream>

namespace test_support {

/* The bytes of this process that are resident now (0 when unknown). */
inline uint64_t
resident_bytes ()
{
  std::ifstream statm ("/proc/self/statm");
  uint64_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<uint64_t> (sysconf (_SC_PAGESIZE));
}

} // namespace test_support

#endif
