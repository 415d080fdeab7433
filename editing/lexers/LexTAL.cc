// TAL source: "!" comments closed by another "!" or the line end, "!*"
// documentation comments, "--" line comments, strings, "?" directives,
// numbers, keywords and builtins, and inline assembler blocks whose plain
// tokens take a style of their own.  Folds begin/block ... end, "?section"
// directives and, optionally, comments and region markers.
#include <cctype>
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

bool IsAsciiAlnum(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
}
bool isTALwordchar(int ch) {
  return ch == '^' || ch == '$' || IsAsciiAlnum(ch) || ch == '_' || ch == '.';
}
// Digits count as a start, so numbers travel through the identifier state and are told apart only
// when the run ends. The dot is left out: it can continue a run such as "1.5" but cannot open one.
bool isTALwordstart(int ch) {
  return ch == '^' || ch == '$' || IsAsciiAlnum(ch) || ch == '_';
}
bool isTALoperator(int ch) {
  return ch == '\'' || ch == '@' || ch == '#' || isoperator(ch);
}

// The text from start to end, lower-cased, at most 99 characters.
void GetWordText(Accessor &styler, unsigned int start, unsigned int end, char *s) {
  // Index 99 is kept for the terminator, so callers must pass a buffer of at least 100 characters.
  // The end position is included, and a run of 120 characters is compared by its first 99 only.
  unsigned int i = 0;
  for (; start + i <= end && i < 99; i++)
    s[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(styler[static_cast<int>(start + i)])));
  s[i] = '\0';
}

// Styles up to end; inside an asm block the plain token styles become the
// asm style.
void ColourTo(Accessor &styler, unsigned int end, int attr, bool inAsm) {
  // Comments, strings, directives, builtins and nonreserved words are not in this list and keep
  // their own style inside an asm block.
  if (inAsm && (attr == JARNEL_TAL_DEFAULT || attr == JARNEL_TAL_NUMBER || attr == JARNEL_TAL_WORD ||
                attr == JARNEL_TAL_OPERATOR || attr == JARNEL_TAL_IDENTIFIER))
    attr = JARNEL_TAL_ASM;
  styler.ColourTo(end, attr);
}

void ColouriseTALDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const WordList &keywords = *keywordlists[0];
  const WordList &builtins = *keywordlists[1];
  const WordList &nonreservedKeywords = *keywordlists[2];
  styler.StartAt(startPos);

  // Each line's state tells whether its end lies inside an asm block, so
  // that styling can start on any line whatever the style before it.
  const int startLine = styler.LineFromPosition(static_cast<int>(startPos));
  const bool atLineStart = styler.LineStart(startLine) == static_cast<int>(startPos);
  // The style before the start reveals a block only when it is the asm style. A comment or string
  // inside the block hides it, so at a line start the state saved for the line before is consulted
  // as well.
  bool inAsm = initStyle == JARNEL_TAL_ASM || (atLineStart && startLine > 0 && styler.GetLineState(startLine - 1) != 0);
  int state = initStyle;
  // The asm style replaces several token styles and so cannot name a scanning state. Scanning
  // resumes in the default state while inAsm remembers the block.
  if (state == JARNEL_TAL_CHARACTER || state == JARNEL_TAL_ASM)
    state = JARNEL_TAL_DEFAULT;
  // Comments end with their line: a pass from a line start begins outside.
  if (atLineStart && (state == JARNEL_TAL_COMMENT || state == JARNEL_TAL_COMMENTDOC))
    state = JARNEL_TAL_DEFAULT;
  char chPrev = ' ';
  char chNext = styler[static_cast<int>(startPos)];
  const unsigned int lengthDoc = startPos + static_cast<unsigned int>(length);
  int visibleChars = 0;
  styler.StartSegment(startPos);

  // Starts a comment or string at i, or styles an operator; the text before
  // is styled in the default style first.
  const auto startToken = [&](unsigned int i, char ch) {
    // Reads the loop's chNext through the reference capture, so chNext must already be advanced.
    // Only the opening character is handled here; the "*" or the second "-" is passed over by the
    // next round in the new state.
    if (ch == '!' && chNext != '*') {
      // Closes the run before the opener. Right after a word that run is already coloured, so i -
      // 1 lies just before the segment start and the range is empty.
      ColourTo(styler, i - 1, JARNEL_TAL_DEFAULT, inAsm);
      state = JARNEL_TAL_COMMENT;
    } else if (ch == '!' && chNext == '*') {
      ColourTo(styler, i - 1, JARNEL_TAL_DEFAULT, inAsm);
      state = JARNEL_TAL_COMMENTDOC;
    } else if (ch == '-' && chNext == '-') {
      ColourTo(styler, i - 1, JARNEL_TAL_DEFAULT, inAsm);
      state = JARNEL_TAL_COMMENTLINE;
    } else if (ch == '"') {
      ColourTo(styler, i - 1, JARNEL_TAL_DEFAULT, inAsm);
      state = JARNEL_TAL_STRING;
    } else {
      return false;
    }
    return true;
  };

  for (unsigned int i = startPos; i < lengthDoc; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    const int uch = static_cast<unsigned char>(ch);
    // In "\r\n" only the '\n' counts, so a line is closed once; a lone '\r' ends a line too.
    const bool atEOL = (ch == '\r' && chNext != '\n') || ch == '\n';

    // Both bytes of the pair are stepped over, so a second byte that equals "!" or a quote cannot
    // open or close anything. chNext is reloaded from i + 2 because this increment and the loop's
    // own move two positions together.
    if (styler.IsLeadByte(ch)) {
      chNext = styler.SafeGetCharAt(static_cast<int>(i) + 2);
      chPrev = ' ';
      i += 1;
      continue;
    }

    if (state == JARNEL_TAL_DEFAULT) {
      if (isTALwordstart(uch)) {
        ColourTo(styler, i - 1, state, inAsm);
        state = JARNEL_TAL_IDENTIFIER;
      } else if (startToken(i, ch)) {
        // started
      } else if (ch == '?' && visibleChars == 0) {
        // A "?" opens a directive only when nothing but blanks stands before it on the line;
        // elsewhere it goes on to the operator test.
        ColourTo(styler, i - 1, state, inAsm);
        state = JARNEL_TAL_PREPROCESSOR;
      } else if (isTALoperator(uch)) {
        ColourTo(styler, i - 1, state, inAsm);
        ColourTo(styler, i, JARNEL_TAL_OPERATOR, inAsm);
      }
    } else if (state == JARNEL_TAL_IDENTIFIER) {
      // A word is classified at the first character that cannot belong to it, so its text runs
      // from the segment start to i - 1 and the character at i is still to be handled.
      if (!isTALwordchar(uch)) {
        const unsigned int start = styler.GetStartSegment();
        char s[100];
        GetWordText(styler, start, i - 1, s);
        int style = JARNEL_TAL_IDENTIFIER;
        bool isAsm = false;
        bool isEnd = false;
        // The first match wins. The leading digit alone decides, so "12" and "2abc" are both
        // numbers; a "$" name is a builtin only if the keyword list does not hold it.
        if ((s[0] >= '0' && s[0] <= '9') || s[0] == '.') {
          style = JARNEL_TAL_NUMBER;
        } else if (keywords.InList(s)) {
          style = JARNEL_TAL_WORD;
          isAsm = std::strcmp(s, "asm") == 0;
          isEnd = std::strcmp(s, "end") == 0;
        } else if (s[0] == '$' || builtins.InList(s)) {
          style = JARNEL_TAL_BUILTIN;
        } else if (nonreservedKeywords.InList(s)) {
          style = JARNEL_TAL_NONRESERVED;
        }
        // The word "asm" is coloured before inAsm is set, and "end" with the flag masked, so both
        // keep the keyword style. In "asm x end;" the x takes the asm style and the ";" the
        // operator style. There is no nesting count: one "end" leaves the block.
        ColourTo(styler, i - 1, style, inAsm && !isEnd);
        if (isAsm)
          inAsm = true;
        else if (isEnd)
          inAsm = false;
        state = JARNEL_TAL_DEFAULT;
        // The character that ended the word may open a token itself: in "x!note!" the first "!"
        // both ends x and starts the comment.
        if (!startToken(i, ch) && isTALoperator(uch))
          ColourTo(styler, i, JARNEL_TAL_OPERATOR, inAsm);
      }
    } else if (state == JARNEL_TAL_PREPROCESSOR) {
      // With a backslash before "\r\n", the '\r' is passed because chPrev is the backslash and the
      // '\n' because chPrev is '\r', so the directive continues on the next line. Otherwise the
      // run stops before the line end, which takes the default style.
      if ((ch == '\r' || ch == '\n') && !(chPrev == '\\' || chPrev == '\r')) {
        ColourTo(styler, i - 1, state, inAsm);
        state = JARNEL_TAL_DEFAULT;
      }
    } else if (state == JARNEL_TAL_COMMENT) {
      if (ch == '!' || ch == '\r' || ch == '\n') {
        ColourTo(styler, i, state, inAsm);
        state = JARNEL_TAL_DEFAULT;
      }
    } else if (state == JARNEL_TAL_COMMENTDOC) {
      if (ch == '!' || ch == '\r' || ch == '\n') {
        // A "!" right after the opening "!*" does not close it; the line
        // end always does, so that no line starts inside a comment.
        const unsigned int start = styler.GetStartSegment();
        // In "!*!" the last character is at start + 2 and stays inside; in "!*x!" it is at start +
        // 3 and closes. When the pass itself began inside the comment, the segment holds no
        // opener, so the first "!" closes it.
        if (ch != '!' || i > start + 2 || (initStyle == JARNEL_TAL_COMMENTDOC && start == startPos)) {
          ColourTo(styler, i, state, inAsm);
          state = JARNEL_TAL_DEFAULT;
        }
      }
    } else if (state == JARNEL_TAL_COMMENTLINE) {
      if (ch == '\r' || ch == '\n') {
        ColourTo(styler, i - 1, state, inAsm);
        state = JARNEL_TAL_DEFAULT;
      }
    } else if (state == JARNEL_TAL_STRING) {
      // Only a quote ends a string. Line ends do not, so a later pass relies on initStyle to
      // resume inside one.
      if (ch == '"') {
        ColourTo(styler, i, state, inAsm);
        state = JARNEL_TAL_DEFAULT;
      }
    }

    if (atEOL) {
      visibleChars = 0;
      // Must come after the character at i is processed: for "end" directly before a line end, it
      // is that line end which completes the word and clears inAsm.
      styler.SetLineState(styler.LineFromPosition(static_cast<int>(i)), inAsm ? 1 : 0);
    } else if (!isspacechar(uch)) {
      visibleChars++;
    }
    chPrev = ch;
  }
  // Colours the run still open at the end; an empty range has no last position to colour.
  if (lengthDoc > startPos)
    ColourTo(styler, lengthDoc - 1, state, inAsm);
  styler.Flush();
}

bool IsStreamCommentStyle(int style) {
  return style == JARNEL_TAL_COMMENT || style == JARNEL_TAL_COMMENTDOC || style == 17 || style == 18;
}

void FoldTALDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  const bool foldComment = styler.GetPropertyInt("fold.comment") != 0;
  const bool foldPreprocessor = styler.GetPropertyInt("fold.preprocessor") != 0;
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;
  const unsigned int endPos = startPos + static_cast<unsigned int>(length);
  int lineCurrent = styler.LineFromPosition(static_cast<int>(startPos));
  // The stored level of the start line is the count to resume from; the flags are masked off so
  // that they do not enter the arithmetic.
  int levelPrev = styler.LevelAt(lineCurrent) & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
  if (levelPrev < GTK_JARNEL_FOLD_LEVEL_BASE)
    levelPrev = GTK_JARNEL_FOLD_LEVEL_BASE;
  // levelPrev is the count at the start of a line and is what gets written for it; levelCurrent
  // moves as words are met. A "begin" line at the base stays there, the next line is one deeper,
  // and the matching "end" line is still one deeper.
  int levelCurrent = levelPrev;
  const auto change = [&levelCurrent](int delta) {
    levelCurrent += delta;
    if (levelCurrent < GTK_JARNEL_FOLD_LEVEL_BASE)
      levelCurrent = GTK_JARNEL_FOLD_LEVEL_BASE; // an unmatched end never folds below the base
    // Stopping one below the mask keeps the count from spilling into the flag bits.
    if (levelCurrent >= GTK_JARNEL_FOLD_LEVEL_NUMBERMASK)
      levelCurrent = GTK_JARNEL_FOLD_LEVEL_NUMBERMASK - 1;
  };
  int visibleChars = 0;
  char chNext = styler[static_cast<int>(startPos)];
  int style = startPos > 0 ? styler.StyleAt(static_cast<int>(startPos) - 1) : 0;
  int styleNext = styler.StyleAt(static_cast<int>(startPos));
  bool wasEnd = false;
  bool section = false;
  unsigned int wordStart = startPos;
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    const int stylePrev = style;
    style = styleNext;
    styleNext = styler.StyleAt(static_cast<int>(i) + 1);
    const bool atEOL = (ch == '\r' && chNext != '\n') || ch == '\n';

    // A word starts where its run does, whatever precedes it, and at a line
    // start within a run continued from the line before.
    if ((stylePrev != style || static_cast<int>(i) == styler.LineStart(lineCurrent)) &&
        (style == JARNEL_TAL_WORD || style == JARNEL_TAL_NONRESERVED || style == JARNEL_TAL_PREPROCESSOR))
      wordStart = i;
    // True on the last character of a word, such as the "d" in "end;", so each word is acted on
    // once.
    if ((stylePrev == JARNEL_TAL_WORD || stylePrev == JARNEL_TAL_PREPROCESSOR || style == JARNEL_TAL_NONRESERVED) &&
        isTALwordchar(static_cast<unsigned char>(ch)) && !isTALwordchar(static_cast<unsigned char>(chNext))) {
      char s[100];
      GetWordText(styler, wordStart, i, s);
      if (stylePrev == JARNEL_TAL_PREPROCESSOR) {
        // wordStart stays at the "?" for the rest of the directive on that line, so only the first
        // word can match: the next one is read as "?section name".
        if (std::strcmp(s, "?section") == 0) {
          // A section starts the level count afresh.
          section = true;
          levelPrev = GTK_JARNEL_FOLD_LEVEL_BASE;
          levelCurrent = GTK_JARNEL_FOLD_LEVEL_BASE + 1;
        }
      } else {
        // In "end block" the "end" lowers the count and wasEnd keeps the "block" after it from
        // raising it again.
        if (std::strcmp(s, "block") == 0) {
          if (!wasEnd)
            change(1);
        } else if (std::strcmp(s, "begin") == 0) {
          change(1);
        } else if (std::strcmp(s, "end") == 0) {
          change(-1);
        }
        wasEnd = std::strcmp(s, "end") == 0;
      }
    }
    if (foldComment && style == JARNEL_TAL_COMMENTLINE && ch == '/' && chNext == '/') {
      const char chNext2 = styler.SafeGetCharAt(static_cast<int>(i) + 2);
      if (chNext2 == '{')
        change(1);
      else if (chNext2 == '}')
        change(-1);
    }
    if (foldPreprocessor && style == JARNEL_TAL_PREPROCESSOR && ch == '{' && chNext == '$') {
      unsigned int j = i + 2;
      while (j < endPos && (styler[static_cast<int>(j)] == ' ' || styler[static_cast<int>(j)] == '\t'))
        j++;
      // Only the given letters are compared, so "end" also accepts "endif" and "endregion".
      if (styler.Match(static_cast<int>(j), "region") || styler.Match(static_cast<int>(j), "if"))
        change(1);
      else if (styler.Match(static_cast<int>(j), "end"))
        change(-1);
    }
    if (foldComment && IsStreamCommentStyle(style)) {
      if (!IsStreamCommentStyle(stylePrev))
        change(1);
      else if (!IsStreamCommentStyle(styleNext) && !atEOL)
        change(-1);
    }
    if (!isspacechar(static_cast<unsigned char>(ch)))
      visibleChars++;
    if (atEOL) {
      int lev = levelPrev | GTK_JARNEL_FOLD_LEVEL_BASE;
      if (visibleChars == 0 && foldCompact)
        lev |= GTK_JARNEL_FOLD_LEVEL_WHITEFLAG;
      // A header needs a net rise: "begin" and its "end" on one line bring the count back to
      // levelPrev and make no fold.
      if (visibleChars > 0 && (levelCurrent > levelPrev || section))
        lev |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
      if (lev != styler.LevelAt(lineCurrent))
        styler.SetLevel(lineCurrent, lev);
      lineCurrent++;
      levelPrev = levelCurrent;
      visibleChars = 0;
      section = false;
    }
  }
  // The line after the last finished one gets its starting level here, with its flags kept,
  // because the next pass may read it as its own starting count.
  const int flagsNext = styler.LevelAt(lineCurrent) & ~GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
  styler.SetLevel(lineCurrent, levelPrev | flagsNext);
}

const char *const TALWordListDesc[] = {"Keywords", "Builtins", nullptr};

} // namespace

LexerModule lmTAL(91, ColouriseTALDoc, "TAL", FoldTALDoc, TALWordListDesc, 5);
