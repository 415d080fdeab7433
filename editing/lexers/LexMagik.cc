// Magik source, whose keywords carry a leading underscore: comments,
// strings, character literals, labels, symbols and brackets; folds the
// containers of a word list and, optionally, brackets.
#include <cctype>
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineRestart.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

bool IsCoreLetter(int ch) {
  return (ch < 0x80 && std::isalpha(ch)) || ch == '?' || ch == '!';
}
bool IsLetter(int ch) {
  return IsCoreLetter(ch) || ch == '_';
}
bool IsAlphaNumeric(int ch) {
  return (ch >= '0' && ch <= '9') || IsLetter(ch);
}
bool IsMagikOperator(int ch) {
  return ch > 0 && ch < 0x80 && std::strchr("$*+,-./<=>~", ch) != nullptr;
}

// Up to 49 letters from pos, lower-cased.
void ReadWord(Accessor &styler, int pos, char *word) {
  int n = 0;
  while (n < 49) {
    const int ch = static_cast<unsigned char>(styler.SafeGetCharAt(pos + n, '\0'));
    if (!IsLetter(ch))
      break;
    word[n++] = static_cast<char>(std::tolower(ch));
  }
  word[n] = '\0';
}

void ColouriseMagikDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const WordList &accessors = *keywordlists[0];
  const WordList &pragmatics = *keywordlists[1];
  const WordList &containers = *keywordlists[2];
  const WordList &flow = *keywordlists[3];
  const WordList &characters = *keywordlists[4];

  // Tokens are read whole: resume on a line that starts outside any.
  BackUpToDefaultLine(styler, startPos, length, initStyle);
  StyleContext sc(startPos, length, initStyle, styler);
  while (sc.More()) {
    if (sc.ch == '#') {
      sc.SetState(sc.chNext == '#' ? JARNEL_MAGIK_HYPER_COMMENT : JARNEL_MAGIK_COMMENT);
      while (sc.More() && !sc.atLineEnd)
        sc.Forward();
      sc.SetState(JARNEL_MAGIK_DEFAULT);
      continue;
    }
    if (sc.ch == '"') {
      sc.SetState(JARNEL_MAGIK_STRING);
      sc.Forward();
      while (sc.More() && sc.ch != '"')
        sc.Forward();
      if (sc.More())
        sc.Forward();
      sc.SetState(JARNEL_MAGIK_DEFAULT);
      continue;
    }
    switch (sc.state) {
    case JARNEL_MAGIK_DEFAULT:
      if (sc.ch == '_' && (sc.currentPos == 0 || !IsAlphaNumeric(sc.chPrev))) {
        char word[50];
        ReadWord(styler, static_cast<int>(sc.currentPos) + 1, word);
        int style = JARNEL_MAGIK_UNKNOWN_KEYWORD;
        if (pragmatics.InList(word))
          style = JARNEL_MAGIK_PRAGMA;
        else if (accessors.InList(word))
          style = JARNEL_MAGIK_ACCESSOR;
        else if (containers.InList(word))
          style = JARNEL_MAGIK_CONTAINER;
        else if (flow.InList(word))
          style = JARNEL_MAGIK_FLOW;
        sc.SetState(style);
        sc.Forward();
      } else if (sc.ch == ':' && !IsAlphaNumeric(sc.chPrev)) {
        sc.SetState(JARNEL_MAGIK_SYMBOL);
        sc.Forward();
        bool first = true;
        while (sc.More()) {
          if (sc.ch == ':') {
            // taken anywhere
          } else if (sc.ch == '|') {
            sc.Forward();
            while (sc.More() && sc.ch != '|')
              sc.Forward();
          } else if (first ? !IsLetter(sc.ch) : !IsAlphaNumeric(sc.ch)) {
            break;
          }
          first = false;
          sc.Forward();
        }
        sc.SetState(JARNEL_MAGIK_DEFAULT);
      } else if (sc.ch == '@') {
        sc.SetState(JARNEL_MAGIK_LABEL);
        sc.Forward();
        if (IsCoreLetter(sc.ch)) {
          sc.Forward();
          while (sc.More() && IsLetter(sc.ch))
            sc.Forward();
        }
        sc.SetState(JARNEL_MAGIK_DEFAULT);
      } else if (sc.ch == '%') {
        sc.SetState(JARNEL_MAGIK_CHARACTER);
        sc.Forward();
        char word[50];
        ReadWord(styler, static_cast<int>(sc.currentPos), word);
        if (word[0] && characters.InList(word))
          sc.Forward(static_cast<int>(std::strlen(word)));
        else
          sc.Forward();
        sc.SetState(JARNEL_MAGIK_DEFAULT);
      } else if (IsMagikOperator(sc.ch)) {
        sc.SetState(JARNEL_MAGIK_OPERATOR);
        sc.Forward();
      } else if (sc.ch == '(' || sc.ch == ')') {
        sc.SetState(JARNEL_MAGIK_BRACKET_BLOCK);
        sc.Forward();
      } else if (sc.ch == '[' || sc.ch == ']') {
        sc.SetState(JARNEL_MAGIK_SQBRACKET_BLOCK);
        sc.Forward();
      } else if (sc.ch == '{' || sc.ch == '}') {
        sc.SetState(JARNEL_MAGIK_BRACE_BLOCK);
        sc.Forward();
      } else {
        sc.Forward();
      }
      break;
    case JARNEL_MAGIK_OPERATOR:
    case JARNEL_MAGIK_BRACE_BLOCK:
    case JARNEL_MAGIK_BRACKET_BLOCK:
    case JARNEL_MAGIK_SQBRACKET_BLOCK:
      sc.SetState(JARNEL_MAGIK_DEFAULT);
      break;
    case JARNEL_MAGIK_FLOW:
    case JARNEL_MAGIK_CONTAINER:
    case JARNEL_MAGIK_UNKNOWN_KEYWORD:
    case JARNEL_MAGIK_ACCESSOR:
    case JARNEL_MAGIK_PRAGMA:
      if (IsLetter(sc.ch))
        sc.Forward();
      else
        sc.SetState(JARNEL_MAGIK_DEFAULT);
      break;
    default:
      sc.Forward();
      break;
    }
  }
  sc.Complete();
}

void FoldMagikDoc(unsigned int startPos, int length, int, WordList *keywordlists[], Accessor &styler) {
  const bool compact = styler.GetPropertyInt("fold.compact") != 0;
  const WordList &foldingElements = *keywordlists[5];
  const unsigned int endPos = startPos + static_cast<unsigned int>(length);
  int line = styler.LineFromPosition(static_cast<int>(startPos));
  int level = styler.LevelAt(line) & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
  if (level < GTK_JARNEL_FOLD_LEVEL_BASE)
    level = GTK_JARNEL_FOLD_LEVEL_BASE;
  int flags = styler.LevelAt(line) & ~GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
  const auto raise = [&]() {
    styler.SetLevel(line, styler.LevelAt(line) | GTK_JARNEL_FOLD_LEVEL_HEADERFLAG);
    if (level < GTK_JARNEL_FOLD_LEVEL_NUMBERMASK - 1)
      level++;
  };
  const auto lower = [&]() {
    styler.SetLevel(line, styler.LevelAt(line));
    if (level > GTK_JARNEL_FOLD_LEVEL_BASE)
      level--; // an unmatched end never folds below the base
  };

  for (unsigned int pos = startPos; pos < endPos; pos++) {
    const int currentLine = styler.LineFromPosition(static_cast<int>(pos));
    if (currentLine > line) {
      line = currentLine;
      const int lev = (level | flags) & ~GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
      styler.SetLevel(line, lev);
      flags = lev & ~GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
    }
    const int style = styler.StyleAt(static_cast<int>(pos));
    const char ch = styler[static_cast<int>(pos)];
    if ((style == JARNEL_MAGIK_FLOW || style == JARNEL_MAGIK_CONTAINER) && ch == '_') {
      char word[50];
      ReadWord(styler, static_cast<int>(pos) + 1, word);
      if (std::strlen(word) > 3 && std::strncmp(word, "end", 3) == 0) {
        if (foldingElements.InList(word + 3))
          lower();
      } else if (foldingElements.InList(word)) {
        raise();
      }
    }
    if (compact && (style == JARNEL_MAGIK_BRACE_BLOCK || style == JARNEL_MAGIK_BRACKET_BLOCK ||
                    style == JARNEL_MAGIK_SQBRACKET_BLOCK)) {
      if (ch == '{' || ch == '[' || ch == '(')
        raise();
      else if (ch == '}' || ch == ']' || ch == ')')
        lower();
    }
  }
}

const char *const magikWordListDesc[] = {"Accessors (local, global, self, super, thisthread)",
                                         "Pragmatic (pragma, private)",
                                         "Containers (method, block, proc)",
                                         "Flow (if, then, elif, else)",
                                         "Characters (space, tab, newline, return)",
                                         "Fold Containers (method, proc, block, if, loop)",
                                         nullptr};

} // namespace

LexerModule lmMagikSF(87, ColouriseMagikDoc, "magiksf", FoldMagikDoc, magikWordListDesc, 5);
