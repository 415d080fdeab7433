#include "ExternalLexer.h"

#include <cstring>

LexerManager *LexerManager::theInstance = nullptr;

ExternalLexerModule::ExternalLexerModule(int language_, LexerFunction fnLexer_, const char *languageName_,
                                         LexerFunction fnFolder_)
    : LexerModule(language_, fnLexer_, nullptr, fnFolder_) {
  std::strncpy(name, languageName_ ? languageName_ : "", sizeof(name));
  name[sizeof(name) - 1] = '\0';
  languageName = name;
}

void ExternalLexerModule::SetExternal(GetLexerFactoryFunction fFactory, int index) {
  fneFactory = fFactory;
  fnFactory = fFactory(index);
}

LexerLibrary::LexerLibrary(const char *moduleName_) : lib(nullptr), first(nullptr), last(nullptr), next(nullptr) {
  lib = DynamicLibrary::Load(moduleName_);
  if (!lib->IsValid())
    return;
  m_sModuleName = moduleName_;
  GetLexerCountFn GetLexerCount = reinterpret_cast<GetLexerCountFn>(lib->FindFunction("GetLexerCount"));
  if (!GetLexerCount)
    return;
  GetLexerNameFn GetLexerName = reinterpret_cast<GetLexerNameFn>(lib->FindFunction("GetLexerName"));
  GetLexerFactoryFunction fnFactory = reinterpret_cast<GetLexerFactoryFunction>(lib->FindFunction("GetLexerFactory"));
  if (!GetLexerName || !fnFactory)
    return;

  const int nl = GetLexerCount();
  // The name buffer is emptied once: a lexer whose library writes no name
  // keeps the previous one.
  char lexname[100] = "";
  for (int i = 0; i < nl; i++) {
    GetLexerName(i, lexname, sizeof(lexname));
    lexname[sizeof(lexname) - 1] = '\0';
    ExternalLexerModule *lex = new ExternalLexerModule(JarnelLexerAutomatic, nullptr, lexname, nullptr);
    Catalogue::AddLexerModule(lex);

    LexerMinder *lm = new LexerMinder;
    lm->self = lex;
    lm->next = nullptr;
    if (first) {
      last->next = lm;
      last = lm;
    } else {
      first = lm;
      last = lm;
    }
    lex->SetExternal(fnFactory, i);
  }
}

LexerLibrary::~LexerLibrary() {
  Release();
  delete lib;
}

void LexerLibrary::Release() {
  LexerMinder *lm = first;
  while (lm) {
    LexerMinder *lmNext = lm->next;
    delete lm->self;
    delete lm;
    lm = lmNext;
  }
  first = nullptr;
  last = nullptr;
}

LexerManager *LexerManager::GetInstance() {
  if (!theInstance)
    theInstance = new LexerManager;
  return theInstance;
}

void LexerManager::DeleteInstance() {
  delete theInstance;
  theInstance = nullptr;
}

LexerManager::LexerManager() : first(nullptr), last(nullptr) {}

LexerManager::~LexerManager() {
  Clear();
}

void LexerManager::Load(const char *path) {
  LoadLexerLibrary(path);
}

void LexerManager::LoadLexerLibrary(const char *module) {
  for (LexerLibrary *ll = first; ll; ll = ll->next) {
    if (ll->m_sModuleName == module)
      return;
  }
  LexerLibrary *lib = new LexerLibrary(module);
  if (first) {
    last->next = lib;
    last = lib;
  } else {
    first = lib;
    last = lib;
  }
}

void LexerManager::Clear() {
  LexerLibrary *cur = first;
  while (cur) {
    LexerLibrary *next = cur->next;
    delete cur;
    cur = next;
  }
  first = nullptr;
  last = nullptr;
}

int LexerManager::LibraryCount() const {
  int count = 0;
  for (LexerLibrary *ll = first; ll; ll = ll->next)
    count++;
  return count;
}

namespace {

// Deletes the manager when the component is unloaded.
class LMMinder {
public:
  ~LMMinder() { LexerManager::DeleteInstance(); }
};

LMMinder minder;

} // namespace
