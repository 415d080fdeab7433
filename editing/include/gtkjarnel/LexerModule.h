// Registered lexers and the process-wide catalogue that finds them.
#ifndef JARNEL_LEXERMODULE_H
#define JARNEL_LEXERMODULE_H

#include "ILexer.h"

// The document view a lexing function reads and styles through, and a
// keyword list; both are declared by the lexer support code.
class Accessor;
class WordList;

// A lexing or folding function: styles (or sets fold levels for) lengthDoc
// bytes from startPos, starting in style initStyle, with the module's
// keyword lists (null-terminated array).
typedef void (*LexerFunction)(unsigned int startPos, int lengthDoc, int initStyle, WordList *keywordlists[],
                              Accessor &styler);
// Makes a new lexer object, which its user owns and frees with Release.
typedef ILexer *(*LexerFactoryFunction)();

// Language number that the catalogue replaces by the next free one.
inline constexpr int JarnelLexerAutomatic = 1000;

class LexerModule {
protected:
  int language;
  LexerFunction fnLexer;
  LexerFunction fnFolder;
  LexerFactoryFunction fnFactory;
  const char *const *wordListDescriptions;
  int styleBits;

public:
  const char *languageName;

  LexerModule(int language_, LexerFunction fnLexer_, const char *languageName_ = nullptr,
              LexerFunction fnFolder_ = nullptr, const char *const wordListDescriptions_[] = nullptr,
              int styleBits_ = 5);
  LexerModule(int language_, LexerFactoryFunction fnFactory_, const char *languageName_,
              const char *const wordListDescriptions_[] = nullptr, int styleBits_ = 8);
  LexerModule(const LexerModule &) = delete;
  LexerModule &operator=(const LexerModule &) = delete;
  virtual ~LexerModule() = default;

  int GetLanguage() const { return language; }
  void SetLanguage(int language_) { language = language_; }
  int GetStyleBitsNeeded() const { return styleBits; }
  const char *GetWordListDescription(int index) const;
  int GetNumWordLists() const;
  // A new lexer: the module's factory's, or a wrapper of its functions.
  ILexer *Create() const;
  virtual void Lex(unsigned int startPos, int lengthDoc, int initStyle, WordList *keywordlists[],
                   Accessor &styler) const;
  virtual void Fold(unsigned int startPos, int lengthDoc, int initStyle, WordList *keywordlists[],
                    Accessor &styler) const;
};

// The lexers of the process: the built-in ones and those added at run time.
class Catalogue {
public:
  // The module of a language number or name; null when none has it.  The
  // catalogue keeps the module: the caller makes lexers from it (Create)
  // and releases those.
  static const LexerModule *Find(int language);
  static const LexerModule *Find(const char *languageName);
  // Adds a module, which must live as long as the process; a language of
  // JarnelLexerAutomatic gets the next free number.
  static void AddLexerModule(LexerModule *plm);
};

// Adds the built-in lexers to the catalogue on the first call and answers 1;
// later calls do nothing.  Find calls it itself.  wxForceJarnelLexers is
// another name for it.  The catalogue takes no lock: use it from the GTK
// main thread only.
extern "C" int Jarnel_LinkLexers();
extern "C" int wxForceJarnelLexers();

#endif
