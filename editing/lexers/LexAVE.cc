// Avenue scripts: "'" comments, numbers, strings, "#" enumeration names,
// operators and words of six lists; folds on block keywords and brackets.
#include <cctype>
#include <cstring>

#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineFolder.h"
#include "StyleContext.h"
#include "WordList.h"

namespace {

enum {
  AVE_DEFAULT = 0,
  AVE_COMMENT = 1,
  AVE_NUMBER = 2,
  AVE_WORD = 3,
  AVE_STRING = 6,
  AVE_ENUM = 7,
  AVE_STRINGEOL = 8,
  AVE_IDENTIFIER = 9,
  AVE_OPERATOR = 10,
  AVE_WORD1 = 12
};

bool IsAsciiAlnum(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
}
bool IsDigit(int ch) {
  return ch >= '0' && ch <= '9';
}
bool isAveOperator(char ch) {
  const int uch = static_cast<unsigned char>(ch);
  return uch > 0 && uch < 0x80 && !IsAsciiAlnum(uch) && std::strchr("*/-+()={}[];<>,.", uch) != nullptr;
}

void ColouriseAveDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  if (initStyle == AVE_STRINGEOL)
    initStyle = AVE_DEFAULT;

  StyleContext sc(startPos, length, initStyle, styler);
  for (; sc.More(); sc.Forward()) {
    if (sc.atLineEnd)
      styler.SetLineState(styler.LineFromPosition(static_cast<int>(sc.currentPos)), 0);
    if (sc.atLineStart && sc.state == AVE_STRING)
      sc.SetState(AVE_STRING);

    if (sc.state == AVE_OPERATOR) {
      sc.SetState(AVE_DEFAULT);
    } else if (sc.state == AVE_NUMBER) {
      if (!IsAsciiAlnum(sc.ch) && sc.ch != '.')
        sc.SetState(AVE_DEFAULT);
    } else if (sc.state == AVE_ENUM) {
      if (!IsAsciiAlnum(sc.ch) && sc.ch != '_')
        sc.SetState(AVE_DEFAULT);
    } else if (sc.state == AVE_IDENTIFIER) {
      if (!IsAsciiAlnum(sc.ch) && sc.ch != '_') {
        char s[100];
        sc.GetCurrentLowered(s, sizeof(s));
        if (keywordlists[0]->InList(s)) {
          sc.ChangeState(AVE_WORD);
        } else {
          for (int list = 1; list <= 5; list++) {
            if (keywordlists[list]->InList(s)) {
              sc.ChangeState(AVE_WORD1 + list - 1);
              break;
            }
          }
        }
        sc.SetState(AVE_DEFAULT);
      }
    } else if (sc.state == AVE_COMMENT) {
      if (sc.atLineEnd)
        sc.SetState(AVE_DEFAULT);
    } else if (sc.state == AVE_STRING) {
      if (sc.ch == '"') {
        sc.ForwardSetState(AVE_DEFAULT);
      } else if (sc.atLineEnd) {
        sc.ChangeState(AVE_STRINGEOL);
        sc.ForwardSetState(AVE_DEFAULT);
      }
    }

    if (sc.state == AVE_DEFAULT) {
      if (IsDigit(sc.ch) || (sc.ch == '.' && IsDigit(sc.chNext))) {
        sc.SetState(AVE_NUMBER);
      } else if (IsAsciiAlnum(sc.ch) || sc.ch == '_') {
        sc.SetState(AVE_IDENTIFIER);
      } else if (sc.ch == '"') {
        sc.SetState(AVE_STRING);
      } else if (sc.ch == '\'') {
        sc.SetState(AVE_COMMENT);
        sc.Forward();
      } else if (isAveOperator(static_cast<char>(sc.ch))) {
        sc.SetState(AVE_OPERATOR);
      } else if (sc.ch == '#') {
        sc.SetState(AVE_ENUM);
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
    if (style == AVE_WORD && (ch == 't' || ch == 'f' || ch == 'w' || ch == 'e')) {
      char s[7];
      int n = 0;
      while (n < 6) {
        const int c = std::tolower(static_cast<unsigned char>(styler.SafeGetCharAt(static_cast<int>(i) + n)));
        if (!IsAsciiAlnum(c) && c != '.' && c != '_')
          break;
        s[n++] = static_cast<char>(c);
      }
      s[n] = '\0';
      if (!std::strcmp(s, "then") || !std::strcmp(s, "for") || !std::strcmp(s, "while"))
        folder.Raise();
      else if (!std::strcmp(s, "end") || !std::strcmp(s, "elseif"))
        folder.Lower();
    } else if (style == AVE_OPERATOR) {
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
