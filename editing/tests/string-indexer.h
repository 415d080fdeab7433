// A byte source for the regular-expression engine over a string, which
// counts the bytes read from it.
#ifndef JARNEL_STRING_INDEXER_H
#define JARNEL_STRING_INDEXER_H

#include <string>
#include <utility>

#include "RESearch.h"

class StringIndexer : public CharacterIndexer {
public:
  explicit StringIndexer(std::string s_) : s(std::move(s_)) {}
  char CharAt(int index) override {
    reads++;
    if (index < 0 || index >= static_cast<int>(s.size()))
      return 0;
    return s[index];
  }
  std::string s;
  long reads = 0;
};

#endif
