// Avenue scripts: "'" comments, numbers, strings, "#" enumeration names,
// operators and words of six lists; folds on block keywords and brackets.
#include <cctype>
#include <cstring>

#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineFolder.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"

namespace {

// ColouriseAveDoc works one character at a time: it first decides whether the current character
// ends the running token, then, once back in the default style, whether it starts a new one, so
// one character can do both in the same pass. FoldAveDoc reads the styles this leaves behind. It
// therefore needs the range styled first, and it passes over brackets and block keywords inside
// comments and strings.
bool IsAsciiAlnum(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
}
bool IsDigit(int ch) {
  return ch >= '0' && ch <= '9';
}
bool isAveOperator(char ch) {
  const int uch = static_cast<unsigned char>(ch);
  // strchr also finds the terminating zero of its search string, so zero has to be ruled out
  // before the call.
  return uch > 0 && uch < 0x80 && !IsAsciiAlnum(uch) && std::strchr("*/-+()={}[];<>,.", uch) != nullptr;
}

void ColouriseAveDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  if (initStyle == JARNEL_AVE_STRINGEOL)
    initStyle = JARNEL_AVE_DEFAULT;

  StyleContext sc(startPos, length, initStyle, styler);
  for (; sc.More(); sc.Forward()) {
    if (sc.atLineEnd)
      styler.SetLineState(styler.LineFromPosition(static_cast<int>(sc.currentPos)), 0);
    // ChangeState restyles the whole run since the last SetState. A fresh run at the line start
    // keeps a later change to JARNEL_AVE_STRINGEOL from reaching back to earlier lines.
    if (sc.atLineStart && sc.state == JARNEL_AVE_STRING)
      sc.SetState(JARNEL_AVE_STRING);

    if (sc.state == JARNEL_AVE_OPERATOR) {
      sc.SetState(JARNEL_AVE_DEFAULT);
    } else if (sc.state == JARNEL_AVE_NUMBER) {
      if (!IsAsciiAlnum(sc.ch) && sc.ch != '.')
        sc.SetState(JARNEL_AVE_DEFAULT);
    } else if (sc.state == JARNEL_AVE_ENUM) {
      if (!IsAsciiAlnum(sc.ch) && sc.ch != '_')
        sc.SetState(JARNEL_AVE_DEFAULT);
    } else if (sc.state == JARNEL_AVE_IDENTIFIER) {
      if (!IsAsciiAlnum(sc.ch) && sc.ch != '_') {
        char s[100];
        sc.GetCurrentLowered(s, sizeof(s));
        if (keywordlists[0]->InList(s)) {
          sc.ChangeState(JARNEL_AVE_WORD);
        } else {
          // The lowest list number wins: a word in lists 2 and 4 gets JARNEL_AVE_WORD1 + 1. The
          // five styles from JARNEL_AVE_WORD1 on must stay consecutive.
          for (int list = 1; list <= 5; list++) {
            if (keywordlists[list]->InList(s)) {
              sc.ChangeState(JARNEL_AVE_WORD1 + list - 1);
              break;
            }
          }
        }
        sc.SetState(JARNEL_AVE_DEFAULT);
      }
    } else if (sc.state == JARNEL_AVE_COMMENT) {
      if (sc.atLineEnd)
        sc.SetState(JARNEL_AVE_DEFAULT);
    } else if (sc.state == JARNEL_AVE_STRING) {
      if (sc.ch == '"') {
        sc.ForwardSetState(JARNEL_AVE_DEFAULT);
      } else if (sc.atLineEnd) {
        // The unclosed string is recoloured and the line end included, before the next line starts
        // in the default style.
        sc.ChangeState(JARNEL_AVE_STRINGEOL);
        sc.ForwardSetState(JARNEL_AVE_DEFAULT);
      }
    }

    if (sc.state == JARNEL_AVE_DEFAULT) {
      // Must come before the word and operator tests, which would also take a digit or a dot: .5
      // is one number, while 1e-5 gives the number 1e, the operator - and the number 5.
      if (IsDigit(sc.ch) || (sc.ch == '.' && IsDigit(sc.chNext))) {
        sc.SetState(JARNEL_AVE_NUMBER);
      } else if (IsAsciiAlnum(sc.ch) || sc.ch == '_') {
        sc.SetState(JARNEL_AVE_IDENTIFIER);
      } else if (sc.ch == '"') {
        sc.SetState(JARNEL_AVE_STRING);
      } else if (sc.ch == '\'') {
        sc.SetState(JARNEL_AVE_COMMENT);
        sc.Forward();
      } else if (isAveOperator(static_cast<char>(sc.ch))) {
        sc.SetState(JARNEL_AVE_OPERATOR);
      } else if (sc.ch == '#') {
        sc.SetState(JARNEL_AVE_ENUM);
        sc.Forward();
      }
    }
  }
  sc.Complete();
}

void FoldAveDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;
  LineFolder folder(styler, startPos);
  const unsigned int endPos = startPos + static_cast<unsigned int>(length);
  char chNext = static_cast<char>(std::tolower(static_cast<unsigned char>(styler[static_cast<int>(startPos)])));
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = static_cast<char>(std::tolower(static_cast<unsigned char>(styler.SafeGetCharAt(static_cast<int>(i) + 1))));
    const int style = styler.StyleAt(static_cast<int>(i));
    if (style == JARNEL_AVE_WORD && (ch == 't' || ch == 'f' || ch == 'w' || ch == 'e')) {
      char s[7];
      int n = 0;
      while (n < 6) {
        const int c = std::tolower(static_cast<unsigned char>(styler.SafeGetCharAt(static_cast<int>(i) + n)));
        if (!IsAsciiAlnum(c) && c != '.' && c != '_')
          break;
        s[n++] = static_cast<char>(c);
      }
      s[n] = '\0';
      // The opener is "then", not "if", so a chain balances: "then" raises, "elseif" lowers before
      // its own "then" raises again, and "end" lowers, a net change of zero.
      if (!std::strcmp(s, "then") || !std::strcmp(s, "for") || !std::strcmp(s, "while"))
        folder.Raise();
      else if (!std::strcmp(s, "end") || !std::strcmp(s, "elseif"))
        folder.Lower();
    } else if (style == JARNEL_AVE_OPERATOR) {
      if (ch == '(' || ch == '{')
        folder.Raise();
      else if (ch == ')' || ch == '}')
        folder.Lower();
    }
    folder.See(static_cast<unsigned char>(ch));
    if (AtFoldLineEnd(ch, chNext))
      folder.EndLine(foldCompact);
  }
  folder.Finish();
}

} // namespace

LexerModule lmAVE(19, ColouriseAveDoc, "ave", FoldAveDoc);
