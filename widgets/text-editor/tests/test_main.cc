// The tests' shared environment.
#include "test-support.h"

namespace xebrant_testing {

namespace {
Environment *the_environment
    = static_cast<Environment *> (::testing::AddGlobalTestEnvironment (new Environment));
}

Environment *
environment ()
{
  return the_environment;
}

} // namespace xebrant_testing
