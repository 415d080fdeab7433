// Keyword lists, the lexer property map and small character classes shared
// by every lexer.
#ifndef JARNEL_WORDLIST_H
#define JARNEL_WORDLIST_H

class WordList {
public:
  explicit WordList(bool onlyLineEnds_ = false);
  ~WordList();
  WordList(const WordList &) = delete;
  WordList &operator=(const WordList &) = delete;

  void Clear();
  void Set(const char *s);
  bool InList(const char *s) const;
  bool InListAbbreviated(const char *s, char marker) const;
  bool operator!=(const WordList &other) const;
  int Length() const { return len; }
  const char *WordAt(int n) const { return words[n]; }

private:
  char **words = nullptr;
  char *list = nullptr;
  int len = 0;
  bool onlyLineEnds;
  int starts[256];
};

#endif
