// REBOL source: datatypes recognised by their written form (pairs, tuples,
// dates, times, money, issues, files, tags, e-mail addresses and URLs),
// nested braced strings and "comment" blocks, and the preface before the
// header; folds on square brackets.
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineFolder.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"

namespace {

// The line state keeps the depth of a braced string or comment block that
// goes on past the line end, and whether a "comment" word waits for its block.
constexpr int depthMask = 0xFFFF;
// The flag is the first bit above depthMask, so both fit in one integer: a comment block open two
// braces deep, entered through the word "comment", is stored as 0x10002.
constexpr int commentWordFlag = 0x10000;

bool IsAsciiAlnum(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
}
bool IsDigit(int ch) {
  return ch >= '0' && ch <= '9';
}
bool IsBlank(int ch) {
  return ch == ' ' || ch == '\t';
}
// The test for ch > 0 matters because strchr also finds the string's terminating zero, which would
// make a null character count as part of a word.
bool IsRebolWordChar(int ch) {
  return IsAsciiAlnum(ch) || (ch > 0 && ch < 0x80 && std::strchr("?!.'+-*&|=_~", ch) != nullptr);
}
// A sign or dot begins a word unless a digit follows: "-x" is a word, while "-5" is refused here
// and falls through to the number test.
bool IsRebolWordStart(int ch, int chNext) {
  if (ch == '+' || ch == '-' || ch == '.')
    return !IsDigit(chNext);
  return (IsAsciiAlnum(ch) && !IsDigit(ch)) || (ch > 0 && ch < 0x80 && std::strchr("?!'*&|=_~", ch) != nullptr);
}
// Accepts "#{" with no, one or two digits before it, as in "64#{". The digits are not checked
// against particular bases.
bool IsBinaryStart(int ch, int ch2, int ch3, int ch4) {
  if (ch == '#' && ch2 == '{')
    return true;
  if (IsDigit(ch) && ch2 == '#' && ch3 == '{')
    return true;
  return IsDigit(ch) && IsDigit(ch2) && ch3 == '#' && ch4 == '{';
}
// An operator needs a blank right after it. "< 5" is an operator, but "<b>" fails both tests and
// can become a tag; "<= 5" passes through the pair table, with its blank two characters on.
bool IsOperator(StyleContext &sc) {
  if (IsBlank(sc.chNext))
    return sc.ch > 0 && sc.ch < 0x80 && std::strchr("+-*/<>=?", sc.ch) != nullptr;
  if (!IsBlank(sc.GetRelative(2)))
    return false;
  static const char *const pairs[] = {"**", "//", "<=", "<>", ">=", "==", "=?", "??"};
  for (const char *pair : pairs) {
    if (sc.ch == static_cast<unsigned char>(pair[0]) && sc.chNext == static_cast<unsigned char>(pair[1]))
      return true;
  }
  return false;
}

// At the end of a word: its list decides its style; a word in no list keeps
// the style it has (so a refinement after "/" keeps the word's).
void ClassifyWord(StyleContext &sc, WordList *keywordlists[], bool &commentWord) {
  char s[100];
  sc.GetCurrentLowered(s, sizeof(s));
  // The flag is set again for each classified word, so another word between "comment" and a brace
  // cancels the comment.
  commentWord = std::strcmp(s, "comment") == 0;
  // Higher lists win because the search runs downwards. The style is computed by offset, list 2
  // giving JARNEL_REBOL_WORD + 2, so the eight word styles must stay consecutive.
  for (int list = 7; list >= 0; list--) {
    if (keywordlists[list]->InList(s)) {
      sc.ChangeState(JARNEL_REBOL_WORD + list);
      return;
    }
  }
}

// A plain range test, which relies on the identifier style and the word styles being numbered
// without others in between.
bool IsWordState(int state) {
  return state >= JARNEL_REBOL_IDENTIFIER && state <= JARNEL_REBOL_WORD8;
}

void ColouriseRebolDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const int startLine = styler.LineFromPosition(static_cast<int>(startPos));
  const int stateBefore = startLine > 0 ? styler.GetLineState(startLine - 1) : 0;
  int depth = 0;
  // The stored depth is taken up just for the two styles that nest; for other starting styles it
  // stays 0, so that the next opening brace counts as 1.
  if (initStyle == JARNEL_REBOL_COMMENTBLOCK || initStyle == JARNEL_REBOL_BRACEDSTRING)
    depth = stateBefore & depthMask;
  bool commentWord = initStyle == JARNEL_REBOL_COMMENTBLOCK || (stateBefore & commentWordFlag) != 0;
  if (initStyle == JARNEL_REBOL_COMMENTLINE)
    initStyle = JARNEL_REBOL_DEFAULT;
  int dotCount = 0;

  // What the line that ends at lineEnd leaves to the next.
  const auto storeLineState = [&](int lineEnd, int state) {
    // The lambda captures by reference, so it stores depth and commentWord as they stand when a
    // line end is reached.
    int lineState = (state == JARNEL_REBOL_COMMENTBLOCK || state == JARNEL_REBOL_BRACEDSTRING) ? depth : 0;
    if (commentWord)
      lineState |= commentWordFlag;
    styler.SetLineState(styler.LineFromPosition(lineEnd), lineState);
  };

  StyleContext sc(startPos, length, initStyle, styler);
  // Text at the start of the document counts as preface until "rebol" followed by "[" is found.
  if (startPos == 0)
    sc.SetState(JARNEL_REBOL_PREFACE);
  for (; sc.More(); sc.Forward()) {
    // Also where a token that ended just before a line end stepped over it.
    if (sc.atLineStart && sc.currentPos > startPos)
      storeLineState(static_cast<int>(sc.currentPos) - 1, sc.state);
    // Line ends are dealt with completely here and skip the rest of the loop. Comment blocks,
    // braced strings, binaries and the preface run on to the next line; other tokens, quoted
    // strings and tags included, stop.
    if (sc.atLineEnd) {
      // A word ended by the line end is a word all the same.
      if (IsWordState(sc.state))
        ClassifyWord(sc, keywordlists, commentWord);
      if (sc.state != JARNEL_REBOL_COMMENTBLOCK && sc.state != JARNEL_REBOL_BRACEDSTRING &&
          sc.state != JARNEL_REBOL_BINARY && sc.state != JARNEL_REBOL_PREFACE)
        sc.SetState(JARNEL_REBOL_DEFAULT);
      continue;
    }

    if (IsBlank(sc.ch)) {
      // A blank ends these datatypes. Words are missing from the list because they must first pass
      // through ClassifyWord below, and strings and tags because blanks belong to them.
      switch (sc.state) {
      case JARNEL_REBOL_OPERATOR:
      case JARNEL_REBOL_CHARACTER:
      case JARNEL_REBOL_NUMBER:
      case JARNEL_REBOL_PAIR:
      case JARNEL_REBOL_TUPLE:
      case JARNEL_REBOL_MONEY:
      case JARNEL_REBOL_ISSUE:
      case JARNEL_REBOL_FILE:
      case JARNEL_REBOL_EMAIL:
      case JARNEL_REBOL_URL:
      case JARNEL_REBOL_DATE:
      case JARNEL_REBOL_TIME:
        sc.SetState(JARNEL_REBOL_DEFAULT);
        break;
      default:
        break;
      }
    }

    if (sc.state == JARNEL_REBOL_IDENTIFIER) {
      if (sc.ch == ':' && !IsASpace(sc.chNext))
        sc.ChangeState(JARNEL_REBOL_URL);
      else if (sc.ch == '@')
        sc.ChangeState(JARNEL_REBOL_EMAIL);
      else if (sc.ch == '$')
        sc.ChangeState(JARNEL_REBOL_MONEY);
    }

    if (IsWordState(sc.state) && !IsRebolWordChar(sc.ch)) {
      ClassifyWord(sc, keywordlists, commentWord);
      // At a slash the run goes on after being classified: in "copy/part", "copy" is looked up
      // first and its style then covers the refinement.
      if (sc.ch != '/')
        sc.SetState(JARNEL_REBOL_DEFAULT);
    }

    // The first character is not tested here, because the state is entered further down in the
    // step. The "-" of "-5" therefore makes no date. "10x20" turns into a pair, "12:30" into a
    // time, and "1.2.3" into a tuple at its second dot.
    if (sc.state == JARNEL_REBOL_NUMBER) {
      if (sc.ch == 'x') {
        sc.ChangeState(JARNEL_REBOL_PAIR);
      } else if (sc.ch == ':') {
        sc.ChangeState(JARNEL_REBOL_TIME);
      } else if (sc.ch == '-' || sc.ch == '/') {
        sc.ChangeState(JARNEL_REBOL_DATE);
      } else if (sc.ch == '.' && ++dotCount >= 2) {
        sc.ChangeState(JARNEL_REBOL_TUPLE);
      }
    }

    if (sc.state == JARNEL_REBOL_CHARACTER || sc.state == JARNEL_REBOL_QUOTEDSTRING) {
      // "^" escapes a quote; stepping onto the quote keeps it from ending the token.
      if (sc.ch == '^' && sc.chNext == '"')
        sc.Forward();
      else if (sc.ch == '"')
        sc.ForwardSetState(JARNEL_REBOL_DEFAULT);
    } else if (sc.state == JARNEL_REBOL_COMMENTBLOCK || sc.state == JARNEL_REBOL_BRACEDSTRING) {
      // For "{a {b} c}" the depth goes 1, 2, 1, 0, and the string ends at 0. The first brace is
      // counted where the state is entered, not here.
      if (sc.ch == '{') {
        depth++;
      } else if (sc.ch == '}') {
        if (--depth <= 0) {
          depth = 0;
          sc.ForwardSetState(JARNEL_REBOL_DEFAULT);
        }
      }
    } else if (sc.state == JARNEL_REBOL_BINARY) {
      if (sc.ch == '}')
        sc.ForwardSetState(JARNEL_REBOL_DEFAULT);
    } else if (sc.state == JARNEL_REBOL_TAG) {
      if (sc.ch == '>')
        sc.ForwardSetState(JARNEL_REBOL_DEFAULT);
    } else if (sc.state == JARNEL_REBOL_PREFACE) {
      if (sc.MatchIgnoreCase("rebol")) {
        // Blanks up to the text's end, past which the reader gives blanks.
        int i = 5;
        while (static_cast<int>(sc.currentPos) + i < styler.Length() && IsBlank(sc.GetRelative(i)))
          i++;
        // The preface stops before the word itself, so "rebol" is coloured as a word and its
        // bracket can fold.
        if (sc.GetRelative(i) == '[')
          sc.SetState(JARNEL_REBOL_DEFAULT);
      }
    }

    switch (sc.state) {
    case JARNEL_REBOL_NUMBER:
    case JARNEL_REBOL_PAIR:
    case JARNEL_REBOL_TUPLE:
    case JARNEL_REBOL_MONEY:
    case JARNEL_REBOL_ISSUE:
    case JARNEL_REBOL_EMAIL:
    case JARNEL_REBOL_URL:
    case JARNEL_REBOL_DATE:
    case JARNEL_REBOL_TIME:
      // Ending the value before the bracket, as in "[10x20]", leaves the bracket in the default
      // style, which is the one the folder counts.
      if (sc.ch == '(' || sc.ch == ')' || sc.ch == '[' || sc.ch == ']')
        sc.SetState(JARNEL_REBOL_DEFAULT);
      break;
    default:
      break;
    }

    if (sc.state == JARNEL_REBOL_DEFAULT) {
      // The order of these tests settles overlaps: "- " is an operator before it can be a word,
      // "64#{" a binary before a number, and "-x" a word before a number.
      if (IsOperator(sc)) {
        sc.SetState(JARNEL_REBOL_OPERATOR);
      } else if (IsBinaryStart(sc.ch, sc.chNext, sc.GetRelative(2), sc.GetRelative(3))) {
        sc.SetState(JARNEL_REBOL_BINARY);
      } else if (IsRebolWordStart(sc.ch, sc.chNext)) {
        sc.SetState(JARNEL_REBOL_IDENTIFIER);
      } else if (IsDigit(sc.ch) || sc.ch == '+' || sc.ch == '-' || sc.ch == '.' || sc.ch == ',') {
        sc.SetState(JARNEL_REBOL_NUMBER);
        dotCount = 0;
      } else if (sc.ch == '"') {
        sc.SetState(JARNEL_REBOL_QUOTEDSTRING);
      } else if (sc.ch == '{') {
        sc.SetState(commentWord ? JARNEL_REBOL_COMMENTBLOCK : JARNEL_REBOL_BRACEDSTRING);
        depth++;
      } else if (sc.ch == ';') {
        sc.SetState(JARNEL_REBOL_COMMENTLINE);
      } else if (sc.ch == '$') {
        sc.SetState(JARNEL_REBOL_MONEY);
      } else if (sc.ch == '%') {
        sc.SetState(JARNEL_REBOL_FILE);
      } else if (sc.ch == '<') {
        sc.SetState(JARNEL_REBOL_TAG);
      } else if (sc.ch == '#' && sc.chNext == '"') {
        sc.SetState(JARNEL_REBOL_CHARACTER);
        // Steps over the opening quote of #"a", which would otherwise be read as the closing one
        // on the next step.
        sc.Forward();
      } else if (sc.ch == '#' && sc.chNext != '{') {
        sc.SetState(JARNEL_REBOL_ISSUE);
      }
    }
  }
  // The loop stores a line's state on reaching the next line's first character. When the range
  // stops right after a line end that character is not visited, so the last line is stored here.
  const int lastPos = static_cast<int>(startPos) + length - 1;
  if (length > 0 && (styler.SafeGetCharAt(lastPos) == '\n' || styler.SafeGetCharAt(lastPos) == '\r'))
    storeLineState(lastPos, sc.state);
  sc.Complete();
}

void FoldRebolDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  LineFolder folder(styler, startPos);
  const unsigned int endPos = startPos + static_cast<unsigned int>(length);
  char chNext = styler[static_cast<int>(startPos)];
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    // Brackets in strings, comments and the preface carry other styles and do not fold.
    if (styler.StyleAt(static_cast<int>(i)) == JARNEL_REBOL_DEFAULT) {
      if (ch == '[')
        folder.Raise();
      else if (ch == ']')
        folder.Lower();
    }
    folder.See(static_cast<unsigned char>(ch));
    if (AtFoldLineEnd(ch, chNext))
      folder.EndLine(true);
  }
  folder.Finish();
}

const char *const rebolWordListDesc[] = {"Keywords", nullptr};

} // namespace

LexerModule lmREBOL(71, ColouriseRebolDoc, "rebol", FoldRebolDoc, rebolWordListDesc, 5);
