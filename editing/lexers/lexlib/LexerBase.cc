#include "LexerBase.h"

#include <cstring>

#include "LexerModule.h"
#include "gtkjarnelenums.h"

LexerBase::LexerBase() {
  for (int wl = 0; wl < numWordLists; wl++)
    keyWordLists[wl] = new WordList;
  keyWordLists[numWordLists] = nullptr;
}

LexerBase::~LexerBase() {
  for (int wl = 0; wl < numWordLists; wl++) {
    if (keyWordLists[wl]) {
      keyWordLists[wl]->Clear();
      delete keyWordLists[wl];
    }
    keyWordLists[wl] = nullptr;
  }
  keyWordLists[numWordLists] = nullptr;
}

int LexerBase::Version() const {
  return 0;
}

void LexerBase::Release() {
  delete this;
}

const char *LexerBase::PropertyNames() {
  return "";
}

int LexerBase::PropertyType(const char *) {
  return 0;
}

const char *LexerBase::DescribeProperty(const char *) {
  return "";
}

int LexerBase::PropertySet(const char *key, const char *val) {
  if (std::strcmp(props.Get(key), val) == 0)
    return -1;
  props.Set(key, val);
  return 0;
}

const char *LexerBase::DescribeWordListSets() {
  return "";
}

int LexerBase::WordListSet(int n, const char *wl) {
  if (n < 0 || n >= numWordLists)
    return -1;
  WordList wlNew;
  wlNew.Set(wl);
  if (*keyWordLists[n] != wlNew) {
    keyWordLists[n]->Set(wl);
    return 0;
  }
  return -1;
}

void *LexerBase::PrivateCall(int, void *) {
  return nullptr;
}

LexerSimple::LexerSimple(const LexerModule *module_) : module(module_) {
  for (int wl = 0; wl < module->GetNumWordLists(); wl++) {
    if (!wordLists.empty())
      wordLists += "\n";
    wordLists += module->GetWordListDescription(wl);
  }
}

const char *LexerSimple::DescribeWordListSets() {
  return wordLists.c_str();
}

void LexerSimple::Lex(unsigned int startPos, int lengthDoc, int initStyle, IDocument *pAccess) {
  Accessor astyler(pAccess, &props);
  module->Lex(startPos, lengthDoc, initStyle, keyWordLists, astyler);
  astyler.Flush();
}

void LexerSimple::Fold(unsigned int startPos, int lengthDoc, int initStyle, IDocument *pAccess) {
  if (props.GetInt("fold")) {
    Accessor astyler(pAccess, &props);
    module->Fold(startPos, lengthDoc, initStyle, keyWordLists, astyler);
    astyler.Flush();
  }
}

int LexerNoExceptions::PropertySet(const char *key, const char *val) {
  try {
    return LexerBase::PropertySet(key, val);
  } catch (...) {
    return -1;
  }
}

int LexerNoExceptions::WordListSet(int n, const char *wl) {
  try {
    return LexerBase::WordListSet(n, wl);
  } catch (...) {
    return -1;
  }
}

void LexerNoExceptions::Lex(unsigned int startPos, int lengthDoc, int initStyle, IDocument *pAccess) {
  try {
    Accessor astyler(pAccess, &props);
    StyleRange(startPos, lengthDoc, initStyle, pAccess, astyler);
    astyler.Flush();
  } catch (...) {
    pAccess->SetErrorStatus(GTK_JARNEL_STATUS_FAILURE);
  }
}

void LexerNoExceptions::Fold(unsigned int startPos, int lengthDoc, int initStyle, IDocument *pAccess) {
  try {
    Accessor astyler(pAccess, &props);
    FoldRange(startPos, lengthDoc, initStyle, pAccess, astyler);
    astyler.Flush();
  } catch (...) {
    pAccess->SetErrorStatus(GTK_JARNEL_STATUS_FAILURE);
  }
}

// The module's own colouring and folding entry points.
void LexerModule::Lex(unsigned int startPos, int lengthDoc, int initStyle, WordList *keywordlists[],
                      Accessor &styler) const {
  if (fnLexer)
    fnLexer(startPos, lengthDoc, initStyle, keywordlists, styler);
}

void LexerModule::Fold(unsigned int startPos, int lengthDoc, int initStyle, WordList *keywordlists[],
                       Accessor &styler) const {
  if (!fnFolder)
    return;
  const int lineCurrent = styler.LineFromPosition(static_cast<int>(startPos));
  // An edit may have broken the fold state of the line before.
  if (lineCurrent > 0) {
    const int newStartPos = styler.LineStart(lineCurrent - 1);
    lengthDoc += static_cast<int>(startPos) - newStartPos;
    startPos = static_cast<unsigned int>(newStartPos);
    initStyle = 0;
    if (startPos > 0)
      initStyle = static_cast<signed char>(styler.StyleAt(static_cast<int>(startPos) - 1));
  }
  fnFolder(startPos, lengthDoc, initStyle, keywordlists, styler);
}

ILexer *LexerModule::Create() const {
  if (fnFactory)
    return fnFactory();
  return new LexerSimple(this);
}
