// ASN.1 module definitions: comments, strings, numbers, object-identifier
// values after "::=", and identifiers of four lists.  Sets no fold levels.
#include "LexAccessor.h"
#include "LexerModule.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"

namespace {

bool IsAsciiDigit(int ch) {
  return ch >= '0' && ch <= '9';
}
bool IsAsciiLetter(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}
bool IsIdentifierChar(int ch) {
  return IsAsciiLetter(ch) || IsAsciiDigit(ch) || ch == '-';
}

// Starts the state the character begins, if any.
void Dispatch(StyleContext &sc) {
  if (sc.Match('-', '-'))
    sc.SetState(JARNEL_ASN1_COMMENT);
  else if (sc.ch == '"')
    sc.SetState(JARNEL_ASN1_STRING);
  else if (IsAsciiDigit(sc.ch))
    sc.SetState(JARNEL_ASN1_SCALAR);
  else if (IsIdentifierChar(sc.ch))
    sc.SetState(JARNEL_ASN1_IDENTIFIER);
  else if (sc.ch == ':')
    sc.SetState(JARNEL_ASN1_OPERATOR);
}

void ColouriseAsn1Doc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const WordList &keywords = *keywordlists[0];
  const WordList &attributes = *keywordlists[1];
  const WordList &descriptors = *keywordlists[2];
  const WordList &types = *keywordlists[3];
  // An object-identifier value in braces may go on over lines: each line's
  // state tells whether its end is inside one.
  const int startLine = styler.LineFromPosition(static_cast<int>(startPos));
  bool inValue = startLine > 0 && styler.GetLineState(startLine - 1) != 0;

  StyleContext sc(startPos, length, initStyle & 31, styler);
  for (; sc.More(); sc.Forward()) {
    if (sc.atLineStart && sc.currentPos > 0)
      styler.SetLineState(styler.LineFromPosition(static_cast<int>(sc.currentPos)) - 1, inValue ? 1 : 0);
    if (inValue) {
      // Up to and including the first "}": numbers, names never looked up,
      // and everything else default.
      int style = JARNEL_ASN1_DEFAULT;
      if (sc.ch == '}')
        inValue = false;
      else if (IsAsciiDigit(sc.ch) && (!IsIdentifierChar(sc.chPrev) || IsAsciiDigit(sc.chPrev)))
        style = JARNEL_ASN1_OID;
      else if (IsIdentifierChar(sc.ch))
        style = JARNEL_ASN1_IDENTIFIER;
      if (style != sc.state)
        sc.SetState(style);
      continue;
    }
    switch (sc.state) {
    case JARNEL_ASN1_DEFAULT:
      Dispatch(sc);
      break;
    case JARNEL_ASN1_COMMENT:
      if (sc.ch == '\r' || sc.ch == '\n')
        sc.SetState(JARNEL_ASN1_DEFAULT);
      break;
    case JARNEL_ASN1_IDENTIFIER:
      if (!IsIdentifierChar(sc.ch)) {
        char s[100];
        sc.GetCurrent(s, sizeof(s));
        if (keywords.InList(s))
          sc.ChangeState(JARNEL_ASN1_KEYWORD);
        else if (attributes.InList(s))
          sc.ChangeState(JARNEL_ASN1_ATTRIBUTE);
        else if (descriptors.InList(s))
          sc.ChangeState(JARNEL_ASN1_DESCRIPTOR);
        else if (types.InList(s))
          sc.ChangeState(JARNEL_ASN1_TYPE);
        sc.SetState(JARNEL_ASN1_DEFAULT);
      }
      break;
    case JARNEL_ASN1_STRING:
      if (sc.ch == '"') {
        sc.ForwardSetState(JARNEL_ASN1_DEFAULT);
        if (sc.atLineStart && sc.currentPos > 0)
          styler.SetLineState(styler.LineFromPosition(static_cast<int>(sc.currentPos)) - 1, 0);
        Dispatch(sc);
      }
      break;
    case JARNEL_ASN1_SCALAR:
      if (!IsAsciiDigit(sc.ch))
        sc.SetState(JARNEL_ASN1_DEFAULT);
      break;
    case JARNEL_ASN1_OID:
      // The number right after "::=": the character after it is passed over.
      if (!IsAsciiDigit(sc.ch))
        sc.SetState(JARNEL_ASN1_DEFAULT);
      break;
    case JARNEL_ASN1_OPERATOR:
      if (sc.ch == ':' || sc.ch == '=' || sc.ch == ' ') {
        // "::=" and the blank after it
      } else if (IsAsciiDigit(sc.ch)) {
        sc.SetState(JARNEL_ASN1_OID);
      } else if (sc.ch == '{') {
        sc.SetState(JARNEL_ASN1_DEFAULT);
        inValue = true;
      } else {
        sc.SetState(JARNEL_ASN1_DEFAULT);
        Dispatch(sc);
      }
      break;
    default:
      sc.SetState(JARNEL_ASN1_DEFAULT);
      Dispatch(sc);
      break;
    }
  }
  if (length > 0)
    styler.SetLineState(styler.LineFromPosition(static_cast<int>(startPos) + length - 1), inValue ? 1 : 0);
  sc.Complete();
}

void FoldAsn1Doc(unsigned int, int, int, WordList *[], Accessor &styler) {
  // Module definitions are not folded; the setting is read all the same.
  styler.GetPropertyInt("fold");
}

const char *const asn1WordListDesc[] = {"Keywords", "Attributes", "Descriptors", "Types", nullptr};

} // namespace

LexerModule lmAns1(63, ColouriseAsn1Doc, "asn1", FoldAsn1Doc, asn1WordListDesc, 5);
