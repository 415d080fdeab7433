// Classes of bytes for word operations.
#ifndef JARNEL_CHARCLASSIFY_H
#define JARNEL_CHARCLASSIFY_H

// The class of each byte value (space, line end, word or punctuation) used
// by word movement, word selection and whole-word search.
class CharClassify {
public:
  enum cc {
    classSpace = 0,
    classNewLine = 1,
    classWord = 2,
    classPunctuation = 3
  };

  CharClassify();
  void SetDefaultCharClasses(bool includeWordClass);
  void SetCharClasses(const unsigned char *chars, cc newCharClass);
  cc GetClass(unsigned char ch) const { return static_cast<cc>(charClass[ch]); }
  bool IsWord(unsigned char ch) const { return static_cast<cc>(charClass[ch]) == classWord; }
  // Counts the changes of the classes: the same count, the same classes.
  unsigned Changes() const { return changes; }

private:
  enum {
    maxChar = 256
  };
  unsigned char charClass[maxChar];
  unsigned changes = 0;
};

#endif
