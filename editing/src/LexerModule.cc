#include "LexerModule.h"

#include <cstring>
#include <vector>

LexerModule::LexerModule(int language_, LexerFunction fnLexer_, const char *languageName_, LexerFunction fnFolder_,
                         const char *const wordListDescriptions_[], int styleBits_)
    : language(language_), fnLexer(fnLexer_), fnFolder(fnFolder_), fnFactory(nullptr),
      wordListDescriptions(wordListDescriptions_), styleBits(styleBits_), languageName(languageName_) {}

LexerModule::LexerModule(int language_, LexerFactoryFunction fnFactory_, const char *languageName_,
                         const char *const wordListDescriptions_[], int styleBits_)
    : language(language_), fnLexer(nullptr), fnFolder(nullptr), fnFactory(fnFactory_),
      wordListDescriptions(wordListDescriptions_), styleBits(styleBits_), languageName(languageName_) {}

int LexerModule::GetNumWordLists() const {
  if (!wordListDescriptions)
    return -1;
  int numWordLists = 0;
  while (wordListDescriptions[numWordLists])
    ++numWordLists;
  return numWordLists;
}

const char *LexerModule::GetWordListDescription(int index) const {
  if (index < 0 || index >= GetNumWordLists())
    return "";
  return wordListDescriptions[index];
}

namespace {

struct CatalogueState {
  std::vector<LexerModule *> lexerCatalogue;
  int nextLanguage = JarnelLexerAutomatic + 1;
  bool linked = false;
};

CatalogueState &State() {
  static CatalogueState state;
  return state;
}

} // namespace

// The built-in lexer modules, in registration order, ending with null.
extern LexerModule *const builtinModules[];

extern "C" int Jarnel_LinkLexers() {
  CatalogueState &state = State();
  if (!state.linked) {
    state.linked = true;
    for (LexerModule *const *plm = builtinModules; *plm; plm++)
      Catalogue::AddLexerModule(*plm);
  }
  return 1;
}

extern "C" int wxForceJarnelLexers() {
  return Jarnel_LinkLexers();
}

const LexerModule *Catalogue::Find(int language) {
  Jarnel_LinkLexers();
  for (const LexerModule *lm : State().lexerCatalogue) {
    if (lm->GetLanguage() == language)
      return lm;
  }
  return nullptr;
}

const LexerModule *Catalogue::Find(const char *languageName) {
  Jarnel_LinkLexers();
  if (!languageName)
    return nullptr;
  for (const LexerModule *lm : State().lexerCatalogue) {
    if (lm->languageName && 0 == std::strcmp(lm->languageName, languageName))
      return lm;
  }
  return nullptr;
}

void Catalogue::AddLexerModule(LexerModule *plm) {
  CatalogueState &state = State();
  if (plm->GetLanguage() == JarnelLexerAutomatic)
    plm->SetLanguage(state.nextLanguage++);
  state.lexerCatalogue.push_back(plm);
}
