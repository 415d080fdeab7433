// Fortran in free form ("fortran") and fixed form ("f77"): labels,
// continuation marks, comment and directive lines, dotted operators and
// quoted constants; folding on block keywords and labelled DO loops.
#include <algorithm>
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineFolder.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

// '%' counts as a word character here, so the identifier branch of ColouriseFortranDoc has to test
// for it separately.
bool IsAWordChar(int ch) {
  return ch < 0x80 && (IsAlphaNumeric(ch) || ch == '_' || ch == '%');
}
bool IsAWordStart(int ch) {
  return ch < 0x80 && IsAlphaNumeric(ch);
}
bool IsALineEnd(int ch) {
  return ch == '\r' || ch == '\n';
}
int Lowered(int ch) {
  return (ch >= 'A' && ch <= 'Z') ? ch - 'A' + 'a' : ch;
}

// From a position inside a line: past that line's end to the first
// non-blank character of the next line, and past a continuation "&" there
// with the blanks after it.
unsigned int GetContinuedPos(unsigned int pos, Accessor &styler) {
  const unsigned int length = static_cast<unsigned int>(styler.Length());
  while (pos < length && !IsALineEnd(styler.SafeGetCharAt(static_cast<int>(pos))))
    pos++;
  if (pos < length && styler.SafeGetCharAt(static_cast<int>(pos)) == '\r')
    pos++;
  if (pos < length && styler.SafeGetCharAt(static_cast<int>(pos)) == '\n')
    pos++;
  while (pos < length && IsABlank(styler.SafeGetCharAt(static_cast<int>(pos))))
    pos++;
  // With "x = a &" on one line and "  & + b" on the next, the result is the position of the '+'.
  // Without the second '&' it is the first non-blank of that line, and at the end of the text it
  // is the text's length.
  if (pos < length && styler.SafeGetCharAt(static_cast<int>(pos)) == '&') {
    pos++;
    while (pos < length && IsABlank(styler.SafeGetCharAt(static_cast<int>(pos))))
      pos++;
  }
  return pos;
}

// First moves the start back to a line that can be styled without knowing the one before it, then
// runs one state machine for both forms. Fixed form handles its special columns by offset and
// skips the rest of the pass; free form handles '&' before the general states. After that each
// pass ends the current state and may start a new one at the same character.
void ColouriseFortranDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler,
                         bool isFixFormat) {
  const WordList &keywords = *keywordlists[0];
  const WordList &keywords2 = *keywordlists[1];
  const WordList &keywords3 = *keywordlists[2];
  // Taken before startPos moves back, so that the longer range still ends where the caller asked.
  const unsigned int endPos = startPos + length;
  // Restart at the line of the last keyword before the start.
  while (startPos > 1 && styler.StyleAt(static_cast<int>(startPos)) != JARNEL_FORTRAN_WORD)
    startPos--;
  startPos = styler.LineStart(styler.LineFromPosition(static_cast<int>(startPos)));
  // A free-form line that an "&" at the end of the line before continues
  // goes on in that line's state, with its own "&" a continuation mark:
  // restart at the first line of the continued statement.
  while (!isFixFormat && startPos > 0) {
    int p = static_cast<int>(startPos) - 1;
    // Line ends count as space here, so blank lines in between are crossed. The '&' must carry the
    // continuation style; one inside a comment stops the walk. As p lies before startPos, each
    // further round starts earlier and the loop ends.
    while (p > 0 && IsASpace(styler.SafeGetCharAt(p)))
      p--;
    if (styler.SafeGetCharAt(p) != '&' || styler.StyleAt(p) != JARNEL_FORTRAN_CONTINUATION)
      break;
    startPos = styler.LineStart(styler.LineFromPosition(p));
  }
  initStyle = startPos > 0 ? static_cast<unsigned char>(styler.StyleAt(static_cast<int>(startPos) - 1)) : 0;

  unsigned int posLineStart = startPos;
  // Includes the current character, so 1 means the first non-blank of the line.
  int numNonBlank = 0;
  // The string state a fixed-form continuation line resumes, which the line
  // state of each line keeps for the line after it.
  int prevState = JARNEL_FORTRAN_DEFAULT;
  if (startPos > 0)
    prevState = styler.GetLineState(styler.LineFromPosition(static_cast<int>(startPos)) - 1);
  // The state the character after a continuation mark takes.
  int afterContinuation = JARNEL_FORTRAN_DEFAULT;

  StyleContext sc(startPos, endPos - startPos, initStyle, styler);
  for (; sc.More(); sc.Forward()) {
    if (sc.atLineStart) {
      // Runs on the first character of a line, so the state belongs to the line before, the one
      // that has just ended.
      if (sc.currentPos > 0)
        styler.SetLineState(styler.LineFromPosition(static_cast<int>(sc.currentPos)) - 1, prevState);
      posLineStart = sc.currentPos;
      numNonBlank = 0;
      // A line starts without any state from the line before; an open string comes back through a
      // continuation mark alone.
      sc.SetState(JARNEL_FORTRAN_DEFAULT);
    }
    if (!IsASpaceOrTab(sc.ch))
      numNonBlank++;

    if (isFixFormat) {
      const unsigned int toLineStart = sc.currentPos - posLineStart;
      // Offsets 0 to 5 and those above 72 are decided by column alone and end in continue. Offsets
      // 6 to 72 go on to the general states below.
      if (toLineStart < 6 || toLineStart > 72) {
        // A 'c' or '*' makes a comment at offset 0 only, since further right it is ordinary text.
        // A '!' does so at any offset handled here.
        if ((toLineStart == 0 && (Lowered(sc.ch) == 'c' || sc.ch == '*')) || sc.ch == '!') {
          if (sc.MatchIgnoreCase("cdec$") || sc.MatchIgnoreCase("*dec$") || sc.MatchIgnoreCase("!dec$") ||
              sc.MatchIgnoreCase("cdir$") || sc.MatchIgnoreCase("*dir$") || sc.MatchIgnoreCase("!dir$") ||
              sc.MatchIgnoreCase("cms$") || sc.MatchIgnoreCase("*ms$") || sc.MatchIgnoreCase("!ms$") ||
              sc.chNext == '$')
            sc.SetState(JARNEL_FORTRAN_PREPROCESSOR);
          else
            sc.SetState(JARNEL_FORTRAN_COMMENT);
          // Stops on the line end, so the loop's own step arrives at the start of the next line.
          while (!sc.atLineEnd && sc.More())
            sc.Forward();
        } else if (toLineStart > 72) {
          sc.SetState(JARNEL_FORTRAN_COMMENT);
          while (!sc.atLineEnd && sc.More())
            sc.Forward();
        } else if (toLineStart < 5) {
          sc.SetState(IsADigit(sc.ch) ? JARNEL_FORTRAN_LABEL : JARNEL_FORTRAN_DEFAULT);
        } else if (toLineStart == 5) {
          // A blank or '0' at offset 5 starts a new statement; any other character continues the
          // last one. Its next character takes prevState, so a string left open on the line before
          // goes on at offset 6.
          if (!IsASpace(sc.ch) && sc.ch != '0') {
            sc.SetState(JARNEL_FORTRAN_CONTINUATION);
            afterContinuation = prevState;
          } else {
            sc.SetState(JARNEL_FORTRAN_DEFAULT);
          }
        }
        continue;
      }
    }

    // A free-form "&" before a comment or the line end continues the line.
    if (!isFixFormat && sc.ch == '&' && sc.state != JARNEL_FORTRAN_COMMENT && sc.state != JARNEL_FORTRAN_PREPROCESSOR) {
      int chTemp = ' ';
      // Looks at most 131 characters ahead for the first non-blank. An '&' followed by anything
      // but '!' or a line end is left to the states below.
      for (int j = 1; IsABlank(chTemp) && j < 132; j++)
        chTemp = sc.GetRelative(j);
      if (chTemp == '!') {
        const int currentState = sc.state;
        sc.SetState(JARNEL_FORTRAN_CONTINUATION);
        if (sc.chNext == '!') {
          sc.ForwardSetState(JARNEL_FORTRAN_COMMENT);
        } else {
          sc.ForwardSetState(currentState);
          afterContinuation = JARNEL_FORTRAN_DEFAULT;
        }
      } else if (chTemp == '\r' || chTemp == '\n') {
        // The state is kept over the line end: in a string "ab&" continued by "&cd", both marks
        // get the continuation style and "cd" is string again.
        const int currentState = sc.state;
        sc.SetState(JARNEL_FORTRAN_CONTINUATION);
        sc.ForwardSetState(JARNEL_FORTRAN_DEFAULT);
        while (sc.More() && IsASpace(sc.ch))
          sc.Forward();
        // The steps above went past the line start, so the reset at the top of the loop does not
        // run for this line. numNonBlank goes on counting: after "x = &" it stands at 3, so a "10"
        // that opens the next line is a number and not a label.
        posLineStart = styler.LineStart(styler.LineFromPosition(static_cast<int>(sc.currentPos)));
        if (sc.ch == '&') {
          sc.SetState(JARNEL_FORTRAN_CONTINUATION);
          sc.Forward();
        }
        sc.SetState(currentState);
      }
      // The steps above may have used up the range, and the tests below need a current character.
      if (!sc.More())
        break;
    }

    // The end of the current state.
    if (sc.state == JARNEL_FORTRAN_OPERATOR) {
      sc.SetState(JARNEL_FORTRAN_DEFAULT);
    } else if (sc.state == JARNEL_FORTRAN_CONTINUATION) {
      sc.SetState(afterContinuation);
      afterContinuation = JARNEL_FORTRAN_DEFAULT;
    } else if (sc.state == JARNEL_FORTRAN_NUMBER) {
      if (!(IsAWordChar(sc.ch) || sc.ch == '\'' || sc.ch == '"' || sc.ch == '.'))
        sc.SetState(JARNEL_FORTRAN_DEFAULT);
    } else if (sc.state == JARNEL_FORTRAN_IDENTIFIER) {
      // A '%' ends the name, so "a%b" gives two identifiers with an operator between them, each
      // looked up by itself.
      if (!IsAWordChar(sc.ch) || sc.ch == '%') {
        char s[100];
        sc.GetCurrentLowered(s, sizeof(s));
        if (keywords.InList(s))
          sc.ChangeState(JARNEL_FORTRAN_WORD);
        else if (keywords2.InList(s))
          sc.ChangeState(JARNEL_FORTRAN_WORD2);
        else if (keywords3.InList(s))
          sc.ChangeState(JARNEL_FORTRAN_WORD3);
        sc.SetState(JARNEL_FORTRAN_DEFAULT);
      }
    } else if (sc.state == JARNEL_FORTRAN_COMMENT || sc.state == JARNEL_FORTRAN_PREPROCESSOR) {
      if (IsALineEnd(sc.ch))
        sc.SetState(JARNEL_FORTRAN_DEFAULT);
    } else if (sc.state == JARNEL_FORTRAN_STRING1 || sc.state == JARNEL_FORTRAN_STRING2) {
      const int quote = sc.state == JARNEL_FORTRAN_STRING1 ? '\'' : '"';
      // Saved before the state may change to the unclosed style below, because a fixed-form
      // continuation has to resume the quote's own state. It also holds when the string is cut off
      // by the column limit.
      prevState = sc.state;
      if (sc.atLineEnd) {
        // The line end stays in the unclosed string's run; the next line
        // starts in the default state.
        sc.ChangeState(JARNEL_FORTRAN_STRINGEOL);
      } else if (sc.ch == quote) {
        // A doubled quote stands for one quote inside the string. Forward passes the first of the
        // pair and the loop the second, so 'it''s' stays one string.
        if (sc.chNext == quote) {
          sc.Forward();
        } else {
          sc.ForwardSetState(JARNEL_FORTRAN_DEFAULT);
          // The string is closed, so a continuation line must not resume it.
          prevState = JARNEL_FORTRAN_DEFAULT;
        }
      }
    } else if (sc.state == JARNEL_FORTRAN_OPERATOR2) {
      if (sc.ch == '.')
        sc.ForwardSetState(JARNEL_FORTRAN_DEFAULT);
    } else if (sc.state == JARNEL_FORTRAN_LABEL) {
      if (!IsADigit(sc.ch))
        sc.SetState(JARNEL_FORTRAN_DEFAULT);
      else if ((isFixFormat && sc.currentPos - posLineStart > 4) || (!isFixFormat && numNonBlank > 5))
        sc.SetState(JARNEL_FORTRAN_DEFAULT);
    }

    // The start of a new state.
    if (sc.state == JARNEL_FORTRAN_DEFAULT) {
      // The order of these tests matters: a label before a number, ".5" before a dotted operator,
      // and a constant such as b"101" before an identifier.
      if (sc.ch == '!') {
        if (sc.MatchIgnoreCase("!dec$") || sc.MatchIgnoreCase("!dir$") || sc.MatchIgnoreCase("!ms$") ||
            sc.chNext == '$')
          sc.SetState(JARNEL_FORTRAN_PREPROCESSOR);
        else
          sc.SetState(JARNEL_FORTRAN_COMMENT);
      } else if (!isFixFormat && IsADigit(sc.ch) && numNonBlank == 1) {
        sc.SetState(JARNEL_FORTRAN_LABEL);
      } else if (IsADigit(sc.ch) || (sc.ch == '.' && IsADigit(sc.chNext))) {
        sc.SetState(JARNEL_FORTRAN_NUMBER);
      } else if ((Lowered(sc.ch) == 'b' || Lowered(sc.ch) == 'o' || Lowered(sc.ch) == 'z') &&
                 (sc.chNext == '"' || sc.chNext == '\'')) {
        sc.SetState(JARNEL_FORTRAN_NUMBER);
        // Passes the letter, so that the quote comes next; the number state accepts quotes and
        // keeps the constant in one run.
        sc.Forward();
      } else if (sc.ch == '.' && sc.chNext < 0x80 && IsAlphaNumeric(sc.chNext) && !IsADigit(sc.chNext)) {
        sc.SetState(JARNEL_FORTRAN_OPERATOR2);
      } else if (IsAWordStart(sc.ch)) {
        sc.SetState(JARNEL_FORTRAN_IDENTIFIER);
      } else if (sc.ch == '"') {
        sc.SetState(JARNEL_FORTRAN_STRING2);
      } else if (sc.ch == '\'') {
        sc.SetState(JARNEL_FORTRAN_STRING1);
      } else if (isoperator(sc.ch)) {
        sc.SetState(JARNEL_FORTRAN_OPERATOR);
      }
    }
  }
  sc.Complete();
}

// The level change a block keyword makes.
int ClassifyFoldPointFortran(const char *s, const char *prevWord, char chNextNonBlank) {
  // "else if (x) then" has to stay level: "else" gives 0, "if" after it -1 and "then" +1. A plain
  // "if" changes nothing, as "then" opens its block.
  if ((!std::strcmp(prevWord, "else") && !std::strcmp(s, "if")) || !std::strcmp(s, "elseif"))
    return -1;
  static const char *const openers[] = {"associate", "block",  "blockdata", "select",     "do",   "enum", "function",
                                        "interface", "module", "program",   "subroutine", "then", nullptr};
  static const char *const closers[] = {
      "endassociate", "endblock",     "endblockdata", "endselect",  "enddo",         "endenum", "endif",    "endforall",
      "endfunction",  "endinterface", "endmodule",    "endprogram", "endsubroutine", "endtype", "endwhere", nullptr};
  // "type(" declares a variable of a type and opens nothing; "type" followed by a name or "::"
  // starts a definition.
  bool opens = !std::strcmp(s, "type") && chNextNonBlank != '(';
  for (int k = 0; !opens && openers[k]; k++)
    opens = !std::strcmp(s, openers[k]);
  if (opens)
    return std::strcmp(prevWord, "end") ? 1 : 0;
  // In "read(5, end=100)" the word is a specifier, which the '=' after it tells apart from a block
  // end.
  if (!std::strcmp(s, "end"))
    return chNextNonBlank != '=' ? -1 : 0;
  for (int k = 0; closers[k]; k++) {
    if (!std::strcmp(s, closers[k]))
      return -1;
  }
  // Takes back the +1 that "module" gave just before, as "module procedure" opens no block here.
  if (!std::strcmp(prevWord, "module") && !std::strcmp(s, "procedure"))
    return -1;
  return 0;
}

// The labels of the DO loops open at a point of the document.
struct LabelStack {
  int labels[100];
  // Index of the innermost open loop's label; -1 means that none is open.
  int top = -1;
};

// Folds from startPos to endPos; levels are written only when write is set,
// so that a pass over the text before a range rebuilds the label stack.
void FoldRange(unsigned int startPos, unsigned int endPos, int initStyle, Accessor &styler, bool isFixFormat,
               bool write, LabelStack &stack) {
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;
  const unsigned int docLength = static_cast<unsigned int>(styler.Length());
  int visibleChars = 0;
  int lineCurrent = styler.LineFromPosition(static_cast<int>(startPos));
  // Flag bits are masked off and a level below the base is lifted to it, so that the arithmetic
  // below works on a plain level number.
  int levelPrev = std::max(styler.LevelAt(lineCurrent) & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK,
                           static_cast<int>(GTK_JARNEL_FOLD_LEVEL_BASE));
  int levelCurrent = levelPrev;
  // An unmatched closer never takes the level below the base.
  const auto raise = [&levelCurrent] {
    if (levelCurrent < GTK_JARNEL_FOLD_LEVEL_NUMBERMASK - 1)
      levelCurrent++;
  };
  const auto lower = [&levelCurrent] {
    if (levelCurrent > GTK_JARNEL_FOLD_LEVEL_BASE)
      levelCurrent--;
  };
  char chNext = styler.SafeGetCharAt(static_cast<int>(startPos));
  int styleNext = styler.StyleAt(static_cast<int>(startPos));
  int style = initStyle;
  unsigned int lastStart = startPos;
  char prevWord[32] = "";
  // The first position after i that is not blank (or the end), kept over a
  // run of blanks so that a long one is passed once.
  unsigned int nextNonBlank = startPos;
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    // For "do   10" the scan at the 'o' finds the '1'; the three blanks after it then reuse that
    // result.
    if (nextNonBlank <= i) {
      nextNonBlank = i + 1;
      while (nextNonBlank < endPos && IsABlank(styler.SafeGetCharAt(static_cast<int>(nextNonBlank))))
        nextNonBlank++;
    }
    const char chNextNonBlank = styler.SafeGetCharAt(static_cast<int>(nextNonBlank));
    const int stylePrev = style;
    style = styleNext;
    styleNext = styler.StyleAt(static_cast<int>(i) + 1);
    // A "\r\n" pair counts once, at its '\n'.
    const bool atEOL = (ch == '\r' && chNext != '\n') || (ch == '\n');
    // Marks where the current keyword or label begins; both are read from here once their last
    // character is reached.
    if (stylePrev != style && (style == JARNEL_FORTRAN_WORD || style == JARNEL_FORTRAN_LABEL))
      lastStart = i;

    if (style == JARNEL_FORTRAN_WORD) {
      if (iswordchar(ch) && !iswordchar(chNext)) {
        char s[32];
        unsigned int k;
        // At most 31 characters and the terminator, which also makes the copy into prevWord fit.
        for (k = 0; k < 31 && k < i - lastStart + 1; k++)
          s[k] = static_cast<char>(Lowered(static_cast<unsigned char>(styler[lastStart + k])));
        s[k] = '\0';
        // "where (a > 0) b = 1" is a single statement and must not open a fold, while "where (a >
        // 0)" alone on its line does. In "end where" the level was already lowered at "end".
        if ((!std::strcmp(s, "forall") || !std::strcmp(s, "where")) && std::strcmp(prevWord, "end")) {
          // A construct when its mask in parentheses ends the line.
          unsigned int j = i + 1;
          while (j < docLength && styler.SafeGetCharAt(static_cast<int>(j)) != '(')
            j++;
          if (j < docLength) {
            const int styBrace = styler.StyleAt(static_cast<int>(j));
            int depth = 1;
            for (j++; j < docLength; j++) {
              // Parentheses count only in the style of the opening one, so one inside a string or
              // comment does not upset the depth.
              if (styler.StyleAt(static_cast<int>(j)) == styBrace) {
                const char c = styler.SafeGetCharAt(static_cast<int>(j));
                if (c == '(')
                  depth++;
                else if (c == ')' && --depth == 0)
                  break;
              }
            }
            int tmpLine = styler.LineFromPosition(static_cast<int>(j));
            const int lastLine = styler.LineFromPosition(static_cast<int>(docLength));
            // Looks at what follows the mask: a line end without continuation means a construct,
            // any other text a single statement. Blanks and comments are passed.
            for (j++; j < docLength;) {
              const char c = styler.SafeGetCharAt(static_cast<int>(j));
              const int st = styler.StyleAt(static_cast<int>(j));
              if (st == JARNEL_FORTRAN_COMMENT || IsABlank(c)) {
                j++;
              } else if (isFixFormat) {
                if (!IsALineEnd(c))
                  break;
                if (tmpLine < lastLine) {
                  tmpLine++;
                  const unsigned int next = styler.LineStart(tmpLine);
                  // In fixed form the mark stands on the next line, at offset 5. If it is there,
                  // the search goes on at offset 6; if not, the statement ended with its mask and
                  // the block opens.
                  if (styler.StyleAt(static_cast<int>(next) + 5) == JARNEL_FORTRAN_CONTINUATION) {
                    j = next + 6;
                  } else {
                    raise();
                    break;
                  }
                } else {
                  j++;
                }
              } else if (c == '&' && st == JARNEL_FORTRAN_CONTINUATION) {
                // In free form the mark ends this line, so the search resumes at the continued
                // text of the next one.
                j = GetContinuedPos(j + 1, styler);
              } else {
                if (IsALineEnd(c))
                  raise();
                break;
              }
            }
          }
        } else {
          const int fold = ClassifyFoldPointFortran(s, prevWord, chNextNonBlank);
          if (fold > 0)
            raise();
          else if (fold < 0)
            lower();
          if (!std::strcmp(s, "do") && IsADigit(static_cast<unsigned char>(chNextNonBlank))) {
            int label = 0;
            // Reads at most five digits, the same limit as for the label that ends the loop, so
            // that both give equal numbers.
            for (unsigned int j = nextNonBlank; j < nextNonBlank + 5; j++) {
              const char c = styler.SafeGetCharAt(static_cast<int>(j));
              if (!IsADigit(static_cast<unsigned char>(c)))
                break;
              label = label * 10 + (c - '0');
            }
            // Loops nested deeper than the stack holds are not tracked.
            if (stack.top < 99)
              stack.labels[++stack.top] = label;
          }
        }
        std::strcpy(prevWord, s);
      }
    } else if (style == JARNEL_FORTRAN_LABEL) {
      if (IsADigit(static_cast<unsigned char>(ch)) && !IsADigit(static_cast<unsigned char>(chNext))) {
        int label = 0;
        for (unsigned int j = lastStart; j < lastStart + 5; j++) {
          const char c = styler.SafeGetCharAt(static_cast<int>(j));
          if (!IsADigit(static_cast<unsigned char>(c)) || styler.StyleAt(static_cast<int>(j)) != JARNEL_FORTRAN_LABEL)
            break;
          label = label * 10 + (c - '0');
        }
        // Several loops may end on one label: after "do 10 i" and "do 10 j" the line "10 continue"
        // removes both entries and lowers the level twice. The first entry with another label
        // stops the loop.
        while (stack.top >= 0 && stack.labels[stack.top] == label) {
          stack.top--;
          lower();
        }
      }
    }

    if (atEOL) {
      const int lev = levelPrev | FoldLineFlags(levelPrev, levelCurrent, visibleChars, foldCompact);
      // Skips a level that is already right; nothing is stored in the pass that only rebuilds the
      // stack.
      if (write && lev != styler.LevelAt(lineCurrent))
        styler.SetLevel(lineCurrent, lev);
      lineCurrent++;
      levelPrev = levelCurrent;
      visibleChars = 0;
      // Pairs such as "end do" are matched within one line, so the last keyword must not reach the
      // next one.
      prevWord[0] = '\0';
    }
    if (!isspacechar(static_cast<unsigned char>(ch)))
      visibleChars++;
  }
  if (write) {
    // The line after the last line end gets its level number now, but keeps the flags it had.
    const int flagsNext = styler.LevelAt(lineCurrent) & ~GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
    styler.SetLevel(lineCurrent, levelPrev | flagsNext);
  }
}

// The open DO labels belong to the document: the text before the range is
// read again for them, so that folding from any line gives the same levels.
void FoldFortranDoc(unsigned int startPos, int length, int initStyle, Accessor &styler, bool isFixFormat) {
  LabelStack stack;
  const unsigned int lineStart = styler.LineStart(styler.LineFromPosition(static_cast<int>(startPos)));
  // The first pass writes no levels and serves to fill the stack, which the second pass takes
  // over. At the first line there is nothing to read before.
  if (lineStart > 0)
    FoldRange(0, lineStart, 0, styler, isFixFormat, false, stack);
  FoldRange(startPos, startPos + length, initStyle, styler, isFixFormat, true, stack);
}

void ColouriseFortranDocFreeFormat(unsigned int startPos, int length, int initStyle, WordList *keywordlists[],
                                   Accessor &styler) {
  ColouriseFortranDoc(startPos, length, initStyle, keywordlists, styler, false);
}

void ColouriseFortranDocFixFormat(unsigned int startPos, int length, int initStyle, WordList *keywordlists[],
                                  Accessor &styler) {
  ColouriseFortranDoc(startPos, length, initStyle, keywordlists, styler, true);
}

void FoldFortranDocFreeFormat(unsigned int startPos, int length, int initStyle, WordList *[], Accessor &styler) {
  FoldFortranDoc(startPos, length, initStyle, styler, false);
}

void FoldFortranDocFixFormat(unsigned int startPos, int length, int initStyle, WordList *[], Accessor &styler) {
  FoldFortranDoc(startPos, length, initStyle, styler, true);
}

// The order follows the indexes 0 to 2 that ColouriseFortranDoc reads from keywordlists; both
// lexers below share it.
const char *const fortranWordLists[] = {"Primary keywords and identifiers", "Intrinsic functions",
                                        "Extended and user defined functions", nullptr};

} // namespace

LexerModule lmFortran(36, ColouriseFortranDocFreeFormat, "fortran", FoldFortranDocFreeFormat, fortranWordLists);
LexerModule lmF77(37, ColouriseFortranDocFixFormat, "f77", FoldFortranDocFixFormat, fortranWordLists);
