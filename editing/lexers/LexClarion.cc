// Clarion source, case-sensitive or not: column-1 labels, "!" and "*"
// comments, strings, numbers with base letters, picture strings and words
// of nine lists; folds on structure and block words.
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

bool IsAsciiAlpha(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}
bool IsAsciiDigit(int ch) {
  return ch >= '0' && ch <= '9';
}
bool IsALabelCharacter(int ch) {
  return IsAsciiAlpha(ch) || IsAsciiDigit(ch) || ch == '_' || ch == ':';
}
bool IsALabelStart(int ch) {
  return IsAsciiAlpha(ch) || ch == '_';
}
bool IsInSet(int ch, const char *set) {
  return ch > 0 && ch < 0x80 && std::strchr(set, ch) != nullptr;
}

void Upper(char *s) {
  for (; *s; s++) {
    if (*s >= 'a' && *s <= 'z')
      *s = static_cast<char>(*s - 'a' + 'A');
  }
}

class WordSet {
public:
  explicit WordSet(const char *words) { list.Set(words); }
  bool Has(const char *s) const { return list.InList(s); }

private:
  WordList list;
};

void ColouriseClarion(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler,
                      bool caseSensitive) {
  const WordSet procedureWords("PROCEDURE FUNCTION");
  const WordSet compilerWords("COMPILE OMIT");
  const WordSet legacyWords("BOF EOF FUNCTION POINTER SHARE");
  const WordList &directives = *keywordlists[1];
  const WordList &reservedLabels = *keywordlists[7];
  const WordList &reservedProcedureLabels = *keywordlists[8];
  const char *const hexDigits = caseSensitive ? "ABCDEF" : "ABCDEFabcdef";
  const char *const baseLetters = caseSensitive ? "BOH" : "BOHboh";
  const char *const pictureTokens = caseSensitive ? "DEKNPST" : "DEKNPSTdeknpst";
  bool columnOneLabel = false;
  int pictureDepth = 0;

  StyleContext sc(startPos, length, initStyle, styler);
  for (; sc.More(); sc.Forward()) {
    switch (sc.state) {
    case JARNEL_CLARION_LABEL:
      if (sc.ch == '.') {
        sc.SetState(JARNEL_CLARION_DEFAULT);
        sc.Forward();
        sc.SetState(JARNEL_CLARION_LABEL);
        columnOneLabel = false;
      } else if (!IsALabelCharacter(sc.ch)) {
        char label[512];
        sc.GetCurrent(label, sizeof(label));
        if (!caseSensitive)
          Upper(label);
        if (compilerWords.Has(label) && columnOneLabel) {
          sc.ChangeState(JARNEL_CLARION_COMPILER_DIRECTIVE);
        } else if (reservedLabels.InList(label) && columnOneLabel) {
          sc.ChangeState(JARNEL_CLARION_ERROR);
        } else if (reservedProcedureLabels.InList(label) && columnOneLabel) {
          // A reserved procedure label is an error where the line declares
          // a procedure.
          char rest[512];
          unsigned int n = 0;
          for (int i = 0; n < sizeof(rest) - 1; i++) {
            const unsigned int pos = sc.currentPos + static_cast<unsigned int>(i);
            if (pos >= static_cast<unsigned int>(styler.Length()))
              break;
            const char c = styler.SafeGetCharAt(static_cast<int>(pos));
            if (c == '\n')
              break;
            if (IsAsciiAlpha(static_cast<unsigned char>(c)))
              rest[n++] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
          }
          rest[n] = '\0';
          if (procedureWords.Has(rest))
            sc.ChangeState(JARNEL_CLARION_ERROR);
        } else if (directives.InList(label)) {
          sc.ChangeState(JARNEL_CLARION_COMPILER_DIRECTIVE);
        }
        sc.SetState(JARNEL_CLARION_DEFAULT);
      }
      break;
    case JARNEL_CLARION_KEYWORD:
      if (sc.ch == ':') {
        sc.Forward();
        char word[512];
        sc.GetCurrent(word, sizeof(word));
        if (!caseSensitive)
          Upper(word);
        if (keywordlists[6]->InList(word))
          sc.ChangeState(JARNEL_CLARION_STANDARD_EQUATE);
      } else if (!IsALabelCharacter(sc.ch)) {
        char word[512];
        sc.GetCurrent(word, sizeof(word));
        if (!caseSensitive)
          Upper(word);
        int style = JARNEL_CLARION_DEFAULT;
        for (int list = 0; list <= 6; list++) {
          if (keywordlists[list]->InList(word)) {
            style = JARNEL_CLARION_KEYWORD + list;
            break;
          }
        }
        if (style == JARNEL_CLARION_DEFAULT && legacyWords.Has(word))
          style = JARNEL_CLARION_DEPRECATED;
        sc.ChangeState(style);
        sc.SetState(JARNEL_CLARION_DEFAULT);
      }
      break;
    case JARNEL_CLARION_STRING:
      if (sc.ch == '\'') {
        if (sc.chNext == '\'') {
          // A doubled quote stands for a quote inside the string.
          sc.Forward();
        } else {
          sc.SetState(JARNEL_CLARION_DEFAULT);
          sc.Forward();
        }
      }
      break;
    case JARNEL_CLARION_PICTURE_STRING:
      if (sc.ch == '(') {
        pictureDepth++;
      } else if (sc.ch == ')') {
        if (pictureDepth == 0)
          sc.SetState(JARNEL_CLARION_DEFAULT);
        else
          pictureDepth--;
      }
      break;
    case JARNEL_CLARION_STANDARD_EQUATE:
      if (!IsAsciiAlpha(sc.ch) && !IsAsciiDigit(sc.ch))
        sc.SetState(JARNEL_CLARION_DEFAULT);
      break;
    case JARNEL_CLARION_INTEGER_CONSTANT:
      if (!(IsAsciiDigit(sc.ch) || IsInSet(sc.ch, hexDigits) || sc.ch == '.' || IsInSet(sc.ch, baseLetters))) {
        char number[512];
        sc.GetCurrent(number, sizeof(number));
        if (std::strchr(number, '.'))
          sc.ChangeState(JARNEL_CLARION_REAL_CONSTANT);
        sc.SetState(JARNEL_CLARION_DEFAULT);
      }
      break;
    default:
      break;
    }

    if (sc.atLineStart) {
      columnOneLabel = false;
      pictureDepth = 0;
      if (IsALabelStart(sc.ch)) {
        sc.SetState(JARNEL_CLARION_LABEL);
        columnOneLabel = true;
      } else if (IsASpace(sc.ch)) {
        sc.SetState(JARNEL_CLARION_DEFAULT);
      } else if (sc.ch == '!' || sc.ch == '*') {
        sc.SetState(JARNEL_CLARION_COMMENT);
      } else if (sc.ch == '?') {
        sc.SetState(JARNEL_CLARION_COMPILER_DIRECTIVE);
        sc.ForwardSetState(JARNEL_CLARION_DEFAULT);
        if (sc.atLineEnd)
          sc.SetState(JARNEL_CLARION_DEFAULT);
      } else {
        sc.SetState(JARNEL_CLARION_ERROR);
      }
    } else if (sc.atLineEnd) {
      sc.SetState(JARNEL_CLARION_DEFAULT);
    } else if (sc.state == JARNEL_CLARION_DEFAULT) {
      if (IsAsciiAlpha(sc.ch)) {
        sc.SetState(JARNEL_CLARION_KEYWORD);
      } else if (IsAsciiDigit(sc.ch)) {
        sc.SetState(JARNEL_CLARION_INTEGER_CONSTANT);
      } else if (sc.ch == '!' || sc.ch == '|') {
        sc.SetState(JARNEL_CLARION_COMMENT);
      } else if (sc.ch == '\'') {
        if (sc.chNext == '\'') {
          sc.Forward();
        } else {
          sc.Forward();
          sc.SetState(JARNEL_CLARION_STRING);
          if (sc.atLineEnd)
            sc.SetState(JARNEL_CLARION_DEFAULT);
        }
      } else if (sc.ch == '@' && IsInSet(sc.chNext, pictureTokens)) {
        sc.SetState(JARNEL_CLARION_PICTURE_STRING);
        pictureDepth = 0;
      }
    }
  }
  sc.Complete();
}

void ColouriseClarionDocSensitive(unsigned int startPos, int length, int initStyle, WordList *keywordlists[],
                                  Accessor &styler) {
  ColouriseClarion(startPos, length, initStyle, keywordlists, styler, true);
}

void ColouriseClarionDocInsensitive(unsigned int startPos, int length, int initStyle, WordList *keywordlists[],
                                    Accessor &styler) {
  ColouriseClarion(startPos, length, initStyle, keywordlists, styler, false);
}

// How a word changes the level: +1 opens a structure or block, -1 ends one.
int ClassifyFoldWord(const char *word) {
  if (IsAsciiDigit(static_cast<unsigned char>(word[0])) || word[0] == '.')
    return 0;
  static const char *const openers[] = {"MAP",       "ACCEPT", "BEGIN",  "CASE",   "EXECUTE", "IF",          "ITEMIZE",
                                        "INTERFACE", "JOIN",   "LOOP",   "MODULE", "RECORD",  "APPLICATION", "CLASS",
                                        "DETAIL",    "FILE",   "FOOTER", "FORM",   "GROUP",   "HEADER",      "MENU",
                                        "MENUBAR",   "OLE",    "OPTION", "QUEUE",  "REPORT",  "SHEET",       "TAB",
                                        "TOOLBAR",   "VIEW",   "WINDOW"};
  for (const char *opener : openers) {
    if (std::strcmp(word, opener) == 0)
      return 1;
  }
  if (std::strcmp(word, "END") == 0 || std::strcmp(word, "UNTIL") == 0 || std::strcmp(word, "WHILE") == 0)
    return -1;
  return 0;
}

bool IsFoldWordStyle(int style) {
  return style == JARNEL_CLARION_KEYWORD || style == JARNEL_CLARION_STRUCTURE_DATA_TYPE;
}

void FoldClarionDoc(unsigned int startPos, int length, int initStyle, WordList *[], Accessor &styler) {
  const unsigned int endPos = startPos + static_cast<unsigned int>(length);
  int lineCurrent = styler.LineFromPosition(static_cast<int>(startPos));
  int levelPrev = styler.LevelAt(lineCurrent) & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
  if (levelPrev < GTK_JARNEL_FOLD_LEVEL_BASE)
    levelPrev = GTK_JARNEL_FOLD_LEVEL_BASE;
  int levelCurrent = levelPrev;
  int visibleChars = 0;
  char chNext = styler[static_cast<int>(startPos)];
  int styleNext = styler.StyleAt(static_cast<int>(startPos));
  int style = initStyle;
  unsigned int wordStart = startPos;
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    const int stylePrev = style;
    style = styleNext;
    styleNext = styler.StyleAt(static_cast<int>(i) + 1);
    const bool atEOL = (ch == '\r' && chNext != '\n') || ch == '\n';
    if (stylePrev != style && IsFoldWordStyle(style)) // the word starts where its run does
      wordStart = i;
    if (IsFoldWordStyle(stylePrev) && iswordchar(static_cast<unsigned char>(ch)) &&
        !iswordchar(static_cast<unsigned char>(chNext))) {
      char word[100];
      unsigned int n = 0;
      for (unsigned int j = wordStart; j <= i && n < sizeof(word) - 1; j++) {
        const char c = styler[static_cast<int>(j)];
        word[n++] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
      }
      word[n] = '\0';
      const int change = ClassifyFoldWord(word);
      if (change > 0 && levelCurrent < GTK_JARNEL_FOLD_LEVEL_NUMBERMASK - 1)
        levelCurrent++;
      else if (change < 0 && levelCurrent > GTK_JARNEL_FOLD_LEVEL_BASE)
        levelCurrent--; // an unmatched END never folds below the base
    }
    if (!IsASpace(static_cast<unsigned char>(ch)))
      visibleChars++;
    if (atEOL) {
      int lev = levelPrev;
      if (levelCurrent > levelPrev && visibleChars > 0)
        lev |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
      if (lev != styler.LevelAt(lineCurrent))
        styler.SetLevel(lineCurrent, lev);
      lineCurrent++;
      levelPrev = levelCurrent;
      visibleChars = 0;
    }
  }
  const int flagsNext = styler.LevelAt(lineCurrent) & ~GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
  styler.SetLevel(lineCurrent, levelPrev | flagsNext);
}

const char *const clarionWordListDesc[] = {"Clarion Keywords",
                                           "Compiler Directives",
                                           "Built-in Procedures and Functions",
                                           "Runtime Expressions",
                                           "Structure and Data Types",
                                           "Attributes",
                                           "Standard Equates",
                                           "Reserved Words (Labels)",
                                           "Reserved Words (Procedure Labels)",
                                           nullptr};

} // namespace

LexerModule lmClw(45, ColouriseClarionDocSensitive, "clarion", FoldClarionDoc, clarionWordListDesc, 5);
LexerModule lmClwNoCase(46, ColouriseClarionDocInsensitive, "clarionnocase", FoldClarionDoc, clarionWordListDesc, 5);
