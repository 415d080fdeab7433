// The ANSYS parametric design language: "!" comments and "!!" comment
// lines, numbers, strings, operators, and words of six lists; folds the
// "*IF" and "*DO" blocks by the first token of each line.
#include <cstring>

#include "LexAccessor.h"
#include "LexerModule.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

bool IsDigit(int ch) {
  return ch >= '0' && ch <= '9';
}
bool IsLetter(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}
// Leaves out * and /, which may only open a word. The scan therefore ends "*if" at the next such
// sign.
bool IsWordChar(int ch) {
  return IsLetter(ch) || IsDigit(ch) || ch == '_';
}
bool IsApdlOperator(int ch) {
  return ch > 0 && ch < 0x80 && std::strchr("*/-+()=^[]<&>,|~$:%", ch) != nullptr;
}
// Used on the character before a * or /, to tell a command from an operator.
bool IsPrintableNonBlank(int ch) {
  return ch > 0x20 && ch < 0x7f;
}

// Ignores the style passed in and starts as default. That relies on the range beginning at a line
// start, which is enough because no state here outlives its line. As words are read they carry a
// provisional style, and the lists decide the final one when the word ends.
void ColouriseAPDLDoc(unsigned int startPos, int length, int, WordList *keywordlists[], Accessor &styler) {
  // Each list and the style its words take, in the order they are tried.
  const struct {
    // The list numbers are not in sequence: commands, list 1, are tried after slash and star
    // commands. A word in two lists takes the style of the earlier row.
    int list;
    int style;
  } lookups[] = {{0, JARNEL_APDL_PROCESSOR}, {2, JARNEL_APDL_SLASHCOMMAND}, {3, JARNEL_APDL_STARCOMMAND},
                 {1, JARNEL_APDL_COMMAND},   {4, JARNEL_APDL_ARGUMENT},     {5, JARNEL_APDL_FUNCTION}};
  int quote = 0;

  StyleContext sc(startPos, length, JARNEL_APDL_DEFAULT, styler);
  for (; sc.More(); sc.Forward()) {
    switch (sc.state) {
    case JARNEL_APDL_NUMBER:
      // A sign belongs to the number only right after an e. In "1.5e-3" the minus is kept, while
      // in "3-2" it ends the number and becomes an operator.
      if (!(IsDigit(sc.ch) || sc.ch == '.' || sc.ch == 'e' || sc.ch == 'E' ||
            ((sc.ch == '+' || sc.ch == '-') && (sc.chPrev == 'e' || sc.chPrev == 'E'))))
        sc.SetState(JARNEL_APDL_DEFAULT);
      break;
    case JARNEL_APDL_COMMENT:
      if (sc.atLineEnd)
        sc.SetState(JARNEL_APDL_DEFAULT);
      break;
    case JARNEL_APDL_COMMENTBLOCK:
      // Moves past the line-end character, so it is coloured as part of the comment. The plain
      // comment above stops before it.
      if (sc.atLineEnd)
        sc.ForwardSetState(JARNEL_APDL_DEFAULT);
      break;
    case JARNEL_APDL_STRING:
      if (sc.atLineEnd)
        sc.SetState(JARNEL_APDL_DEFAULT);
      else if (sc.ch == quote)
        sc.ForwardSetState(JARNEL_APDL_DEFAULT);
      break;
    case JARNEL_APDL_WORD:
      if (!IsWordChar(sc.ch)) {
        char s[100];
        sc.GetCurrentLowered(s, sizeof(s));
        for (const auto &lookup : lookups) {
          if (keywordlists[lookup.list]->InList(s)) {
            sc.ChangeState(lookup.style);
            break;
          }
        }
        sc.SetState(JARNEL_APDL_DEFAULT);
      }
      break;
    case JARNEL_APDL_OPERATOR:
      // Neighbouring operator characters share one run until something else appears.
      if (!IsApdlOperator(sc.ch))
        sc.SetState(JARNEL_APDL_DEFAULT);
      break;
    default:
      break;
    }

    if (sc.state == JARNEL_APDL_DEFAULT) {
      // The double mark must be tested first, or the single one would claim it.
      if (sc.Match('!', '!')) {
        sc.SetState(JARNEL_APDL_COMMENTBLOCK);
      } else if (sc.ch == '!') {
        sc.SetState(JARNEL_APDL_COMMENT);
      } else if (IsDigit(sc.ch) || (sc.ch == '.' && IsDigit(sc.chNext))) {
        sc.SetState(JARNEL_APDL_NUMBER);
      } else if (sc.ch == '\'' || sc.ch == '"') {
        quote = sc.ch;
        sc.SetState(JARNEL_APDL_STRING);
      } else if (IsWordChar(sc.ch) || ((sc.ch == '*' || sc.ch == '/') && !IsPrintableNonBlank(sc.chPrev))) {
        sc.SetState(JARNEL_APDL_WORD);
      } else if (IsApdlOperator(sc.ch)) {
        sc.SetState(JARNEL_APDL_OPERATOR);
      }
    }
  }
  sc.Complete();
}

bool IsFoldBlank(int ch) {
  return ch == '\t' || ch == '\n' || ch == '\r' || ch == ' ';
}
bool IsFoldIdentifier(int ch) {
  return ch == '*' || ch == '/' || IsWordChar(ch);
}

// Reads text only, not styles. Each line is judged by its first token, and its level is written
// when its line end is reached. With base B, a "*DO" line is stored as B with the header flag, the
// lines after it as B+1, and "*ENDDO" still as B+1; the line after that returns to B.
void FoldAPDLDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;
  const unsigned int endPos = startPos + static_cast<unsigned int>(length);
  int line = styler.LineFromPosition(static_cast<int>(startPos));
  int level = styler.LevelAt(line) & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
  if (level < GTK_JARNEL_FOLD_LEVEL_BASE)
    level = GTK_JARNEL_FOLD_LEVEL_BASE;
  int change = 0;
  char token[256];
  int tokenLen = 0;
  bool scanDone = false;
  bool endedEarly = false;
  bool afterIdentifier = false;
  for (unsigned int i = startPos; i < endPos; i++) {
    const int c = static_cast<unsigned char>(styler.SafeGetCharAt(static_cast<int>(i)));
    if (!scanDone) {
      if (IsFoldIdentifier(c)) {
        // Stops at 255 characters to leave room for the terminating zero. Letters are lowered
        // here, so the comparisons below ignore case.
        if (tokenLen < 255)
          token[tokenLen++] = static_cast<char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
        afterIdentifier = true;
      } else if (tokenLen == 0) {
        if (!IsFoldBlank(c)) {
          // A line that opens with another sign, such as a "!" comment, has no token but is not
          // blank either; endedEarly keeps it from getting the white flag.
          scanDone = true;
          endedEarly = true;
        }
      } else {
        // The character that ends the token may be the line end itself, so this check must come
        // before the line is closed further down.
        token[tokenLen] = '\0';
        if (!std::strcmp(token, "*if") || !std::strcmp(token, "*do") || !std::strcmp(token, "*dowhile")) {
          level |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
          change = 1;
          scanDone = true;
        } else if (!std::strcmp(token, "*endif") || !std::strcmp(token, "*enddo")) {
          change = -1;
          scanDone = true;
        } else if (IsFoldBlank(c) && afterIdentifier) {
          // Keeps the blank in the token so that only the first word can match: "x *if" is
          // compared as a whole and differs from "*if".
          if (tokenLen < 255)
            token[tokenLen++] = ' ';
        } else {
          scanDone = true;
        }
        afterIdentifier = false;
      }
    }
    // A carriage return alone ends a line too.
    if (c == '\n' || (c == '\r' && styler.SafeGetCharAt(static_cast<int>(i) + 1) != '\n')) {
      if (tokenLen == 0 && !endedEarly && foldCompact)
        level |= GTK_JARNEL_FOLD_LEVEL_WHITEFLAG;
      if (level != styler.LevelAt(line))
        styler.SetLevel(line, level);
      // Removes the header and white flags, which belong to the finished line only, before the
      // change is applied to the next one.
      level &= GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
      level += change;
      if (level < GTK_JARNEL_FOLD_LEVEL_BASE)
        level = GTK_JARNEL_FOLD_LEVEL_BASE; // an unmatched end never folds below the base
      // Keeps the number within its own bits, so deep nesting cannot spill into the flags.
      if (level >= GTK_JARNEL_FOLD_LEVEL_NUMBERMASK)
        level = GTK_JARNEL_FOLD_LEVEL_NUMBERMASK - 1;
      line++;
      change = 0;
      tokenLen = 0;
      scanDone = false;
      endedEarly = false;
      afterIdentifier = false;
    }
  }
}

// Positions are the list numbers used in the lookups table of ColouriseAPDLDoc, where they are
// tried in another order.
const char *const apdlWordListDesc[] = {"processors", "commands",  "slashommands", "starcommands",
                                        "arguments",  "functions", nullptr};

} // namespace

LexerModule lmAPDL(61, ColouriseAPDLDoc, "apdl", FoldAPDLDoc, apdlWordListDesc, 5);
