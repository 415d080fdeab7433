// Lexers loaded from shared libraries at run time.
#ifndef JARNEL_EXTERNALLEXER_H
#define JARNEL_EXTERNALLEXER_H

#include <string>

#include "DynamicLibrary.h"
#include "LexerModule.h"

typedef int (*GetLexerCountFn)();
typedef void (*GetLexerNameFn)(unsigned int Index, char *name, int buflength);
typedef LexerFactoryFunction (*GetLexerFactoryFunction)(unsigned int Index);

class ExternalLexerModule : public LexerModule {
protected:
  GetLexerFactoryFunction fneFactory = nullptr;
  char name[100];

public:
  ExternalLexerModule(int language_, LexerFunction fnLexer_, const char *languageName_ = nullptr,
                      LexerFunction fnFolder_ = nullptr);
  virtual void SetExternal(GetLexerFactoryFunction fFactory, int index);
};

// Holds one lexer module of a library.
class LexerMinder {
public:
  ExternalLexerModule *self;
  LexerMinder *next;
};

class LexerLibrary {
  DynamicLibrary *lib;
  LexerMinder *first;
  LexerMinder *last;

public:
  explicit LexerLibrary(const char *moduleName_);
  LexerLibrary(const LexerLibrary &) = delete;
  LexerLibrary &operator=(const LexerLibrary &) = delete;
  ~LexerLibrary();
  void Release();

  LexerLibrary *next;
  std::string m_sModuleName;
};

class LexerManager {
public:
  ~LexerManager();
  LexerManager(const LexerManager &) = delete;
  LexerManager &operator=(const LexerManager &) = delete;

  static LexerManager *GetInstance();
  static void DeleteInstance();

  void Load(const char *path);
  void Clear();
  // Number of library objects in the list, loaded or not.
  int LibraryCount() const;

private:
  LexerManager();
  static LexerManager *theInstance;

  void LoadLexerLibrary(const char *module);
  LexerLibrary *first;
  LexerLibrary *last;
};

#endif
