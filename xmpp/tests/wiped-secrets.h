// Records the secrets the library overwrites and frees while in scope.
#pragma once

#include "muvex-internal.h"

#include <string>
#include <vector>

// Registers itself as the library's secret observer for its lifetime and keeps a copy of each
// secret reported, so that a test can ask afterwards whether a given one was seen.
class WipedSecrets {
public:
  WipedSecrets ()
  {
    _muvex_set_secret_observer (seen, this);
  }
  ~WipedSecrets ()
  {
    _muvex_set_secret_observer (nullptr, nullptr);
  }
  // The observer is registered with this object's address, so a copy would receive nothing, and
  // its destructor would remove the observer early.
  WipedSecrets (const WipedSecrets &) = delete;
  WipedSecrets &operator= (const WipedSecrets &) = delete;
  bool
  saw (const std::string &secret) const
  {
    for (const std::string &s : secrets)
      if (s == secret)
        return true;
    return false;
  }
  std::vector<std::string> secrets;

private:
  static void
  seen (const gchar *secret, gpointer self)
  {
    static_cast<WipedSecrets *> (self)->secrets.emplace_back (secret);
  }
};
