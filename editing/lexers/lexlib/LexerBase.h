// Base classes of the lexers: a property map and nine keyword lists, the
// wrapper of function-pair modules, and an exception shield.
#ifndef JARNEL_LEXERBASE_H
#define JARNEL_LEXERBASE_H

#include <string>

#include "ILexer.h"
#include "LexAccessor.h"
#include "PropSetSimple.h"
#include "WordList.h"

class LexerModule;

class LexerBase : public ILexer {
public:
  static constexpr int numWordLists = 9;

  LexerBase();
  virtual ~LexerBase();
  int Version() const override;
  void Release() override;
  const char *PropertyNames() override;
  int PropertyType(const char *name) override;
  const char *DescribeProperty(const char *name) override;
  int PropertySet(const char *key, const char *val) override;
  const char *DescribeWordListSets() override;
  int WordListSet(int n, const char *wl) override;
  void Lex(unsigned int startPos, int lengthDoc, int initStyle, IDocument *pAccess) override = 0;
  void Fold(unsigned int startPos, int lengthDoc, int initStyle, IDocument *pAccess) override = 0;
  void *PrivateCall(int operation, void *pointer) override;

protected:
  PropSetSimple props;
  WordList *keyWordLists[numWordLists + 1];
};

class LexerSimple : public LexerBase {
public:
  explicit LexerSimple(const LexerModule *module_);
  const char *DescribeWordListSets() override;
  void Lex(unsigned int startPos, int lengthDoc, int initStyle, IDocument *pAccess) override;
  void Fold(unsigned int startPos, int lengthDoc, int initStyle, IDocument *pAccess) override;

private:
  const LexerModule *module;
  std::string wordLists;
};

class LexerNoExceptions : public LexerBase {
public:
  int PropertySet(const char *key, const char *val) override;
  int WordListSet(int n, const char *wl) override;
  void Lex(unsigned int startPos, int lengthDoc, int initStyle, IDocument *pAccess) override;
  void Fold(unsigned int startPos, int lengthDoc, int initStyle, IDocument *pAccess) override;
  virtual void StyleRange(unsigned int startPos, int lengthDoc, int initStyle, IDocument *pAccess,
                          Accessor &styler) = 0;
  virtual void FoldRange(unsigned int startPos, int lengthDoc, int initStyle, IDocument *pAccess, Accessor &styler) = 0;
};

#endif
