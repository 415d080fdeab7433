// The link between a document and the lexer that styles it.
#ifndef JARNEL_LEXINTERFACE_H
#define JARNEL_LEXINTERFACE_H

#include "ILexer.h"

class Document;

class LexInterface {
protected:
  Document *pdoc;
  ILexer *instance;
  bool performingStyle;

public:
  explicit LexInterface(Document *pdoc_) : pdoc(pdoc_), instance(nullptr), performingStyle(false) {}
  virtual ~LexInterface() = default;
  LexInterface(const LexInterface &) = delete;
  LexInterface &operator=(const LexInterface &) = delete;

  void Colourise(int start, int end);
  bool UseContainerLexing() const { return instance == nullptr; }
};

#endif
