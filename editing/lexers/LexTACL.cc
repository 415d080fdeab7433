// TACL command scripts: "{ }" and "==" comments, strings, "?" directives,
// numbers, builtins, labels and commands, and assembler text between "asm"
// and "end"; folds brackets, "?section" directives and, optionally, comments
// and region markers.
#include <cctype>
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

// The line state: bit 0 marks a class definition (nothing sets it; "end"
// clears it); bit 1 tells that the line's end lies inside an asm block.
constexpr int classFlag = 1;
constexpr int asmFlag = 2;

// A caret or a dot can continue a word but not begin one, so "a.b" and "a^b" are one word each,
// while a leading dot is left to the operator test.
bool isTACLwordchar(int ch) {
  return ch == '#' || ch == '^' || ch == '_' || ch == '|' || IsAlphaNumeric(ch) || ch == '.';
}
bool isTACLwordstart(int ch) {
  return ch == '#' || ch == '_' || ch == '|' || IsAlphaNumeric(ch);
}
bool isTACLoperator(int ch) {
  return ch == '\'' || isoperator(ch);
}

// Copies the text from start to end, both included, in lower case, so comparisons ignore case. s
// must hold 100 characters: a longer word is cut to 99 and then compared in that cut form.
void GetWordText(Accessor &styler, unsigned int start, unsigned int end, char *s) {
  unsigned int i = 0;
  for (; start + i <= end && i < 99; i++)
    s[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(styler[static_cast<int>(start + i)])));
  s[i] = '\0';
}

// Styles up to end; inside an asm block the plain token styles become the
// asm style.
void ColourTo(Accessor &styler, unsigned int end, int attr, bool inAsm) {
  // Comments, strings, directives, labels and commands keep their own style inside the block;
  // builtins do not, being in this list.
  if (inAsm && (attr == JARNEL_TACL_DEFAULT || attr == JARNEL_TACL_NUMBER || attr == JARNEL_TACL_WORD ||
                attr == JARNEL_TACL_OPERATOR || attr == JARNEL_TACL_IDENTIFIER))
    attr = JARNEL_TACL_ASM;
  styler.ColourTo(end, attr);
}

void ColouriseTACLDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const WordList &builtins = *keywordlists[0];
  const WordList &labels = *keywordlists[1];
  const WordList &commands = *keywordlists[2];
  styler.StartAt(startPos);

  int currentLine = styler.LineFromPosition(static_cast<int>(startPos));
  const bool atLineStart = styler.LineStart(currentLine) == static_cast<int>(startPos);
  const int stateBefore = currentLine > 0 ? styler.GetLineState(currentLine - 1) : 0;
  int classState = stateBefore & classFlag;
  bool inAsm = initStyle == JARNEL_TACL_ASM || (atLineStart && (stateBefore & asmFlag) != 0);
  int state = initStyle;
  // The asm style is only a display form that ColourTo substitutes, not a state the loop below
  // handles. The scan goes on in the default state, with inAsm holding the rest.
  if (state == JARNEL_TACL_CHARACTER || state == JARNEL_TACL_ASM)
    state = JARNEL_TACL_DEFAULT;
  // These end with their line: a pass from a line start begins outside
  // them.  (A directive goes on only where a backslash continues its line.)
  if (atLineStart && (state == JARNEL_TACL_COMMENT || state == JARNEL_TACL_COMMENTLINE || state == JARNEL_TACL_STRING))
    state = JARNEL_TACL_DEFAULT;
  const auto lineState = [&]() { return classState | (inAsm ? asmFlag : 0); };
  styler.SetLineState(currentLine, lineState());

  char chPrev = ' ';
  char chNext = styler[static_cast<int>(startPos)];
  const unsigned int lengthDoc = startPos + static_cast<unsigned int>(length);
  int visibleChars = 0;
  styler.StartSegment(startPos);

  // Classifies the word from the segment start to end; false when it turned
  // out to start a comment line.
  const auto classifyWord = [&](unsigned int end) {
    // The segment start is the word's first character because the loop closed the preceding text
    // before entering the identifier state. Digits are tested first, then builtins, labels and
    // commands, so a word in several lists takes the earliest.
    const unsigned int start = styler.GetStartSegment();
    char s[100];
    GetWordText(styler, start, end, s);
    int style = JARNEL_TACL_IDENTIFIER;
    bool isEnd = false;
    if ((s[0] >= '0' && s[0] <= '9') || s[0] == '.') {
      style = JARNEL_TACL_NUMBER;
    } else if (s[0] == '#' || builtins.InList(s)) {
      style = JARNEL_TACL_WORD;
      // The block words are looked for only among builtins: without "asm" and "end" in the first
      // list no block opens or closes here. inAsm changes before the word is coloured, so "asm"
      // itself takes the asm style and "end" keeps the builtin one.
      if (std::strcmp(s, "asm") == 0) {
        inAsm = true;
      } else if (std::strcmp(s, "end") == 0) {
        isEnd = inAsm;
        inAsm = false;
        classState = 0;
      }
    } else if (s[0] == '|' || labels.InList(s)) {
      style = JARNEL_TACL_WORD2;
    } else if (commands.InList(s)) {
      style = JARNEL_TACL_WORD3;
    } else if (std::strcmp(s, "comment") == 0) {
      // Nothing is coloured yet, so the segment still starts at this word and the whole comment
      // gets one style when it ends. A list that contains "comment" wins over this test.
      state = JARNEL_TACL_COMMENTLINE;
      return false;
    }
    ColourTo(styler, end, style, inAsm && !isEnd);
    return true;
  };

  for (unsigned int i = startPos; i < lengthDoc; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    const int uch = static_cast<unsigned char>(ch);

    if ((ch == '\r' && chNext != '\n') || ch == '\n') {
      if (state == JARNEL_TACL_CHARACTER) {
        ColourTo(styler, i, state, inAsm);
        state = JARNEL_TACL_DEFAULT;
      }
      visibleChars = 0;
    }

    if (styler.IsLeadByte(ch)) {
      // Both bytes of a double-byte character are passed over, so a trail byte cannot be taken for
      // a quote or brace. With the lead byte at 10, the next round runs at 12, and chNext must
      // already hold that character.
      chNext = styler.SafeGetCharAt(static_cast<int>(i) + 2);
      chPrev = ' ';
      i += 1;
      continue;
    }

    // Starts a comment or string at i, or styles an operator.
    const auto startToken = [&](bool directives) {
      // Each branch first closes the default text up to i - 1, so the new segment begins at ch. An
      // operator is coloured at once and leaves the state alone; the others change the state and
      // are coloured when they end.
      if (ch == '{') {
        ColourTo(styler, i - 1, JARNEL_TACL_DEFAULT, inAsm);
        state = JARNEL_TACL_COMMENT;
      } else if (ch == '=' && chNext == '=') {
        ColourTo(styler, i - 1, JARNEL_TACL_DEFAULT, inAsm);
        state = JARNEL_TACL_COMMENTLINE;
      } else if (ch == '"') {
        ColourTo(styler, i - 1, JARNEL_TACL_DEFAULT, inAsm);
        state = JARNEL_TACL_STRING;
      } else if (directives && ch == '?' && visibleChars == 0) {
        ColourTo(styler, i - 1, JARNEL_TACL_DEFAULT, inAsm);
        state = JARNEL_TACL_PREPROCESSOR;
      } else if (isTACLoperator(uch)) {
        ColourTo(styler, i - 1, JARNEL_TACL_DEFAULT, inAsm);
        ColourTo(styler, i, JARNEL_TACL_OPERATOR, inAsm);
      }
    };

    if (state == JARNEL_TACL_DEFAULT) {
      if (isTACLwordstart(uch)) {
        ColourTo(styler, i - 1, state, inAsm);
        state = JARNEL_TACL_IDENTIFIER;
      } else {
        startToken(true);
      }
    } else if (state == JARNEL_TACL_IDENTIFIER) {
      if (!isTACLwordchar(uch)) {
        if (classifyWord(i - 1)) {
          state = JARNEL_TACL_DEFAULT;
          // The character that ended the word may itself open something: in "x{" the brace ends x
          // and starts a comment. It would be missed if left to the next round.
          startToken(false);
        }
      }
    } else if (state == JARNEL_TACL_COMMENT) {
      if (ch == '}' || ch == '\r' || ch == '\n') {
        ColourTo(styler, i, state, inAsm);
        state = JARNEL_TACL_DEFAULT;
      }
    } else if (state == JARNEL_TACL_COMMENTLINE) {
      if (ch == '\r' || ch == '\n') {
        ColourTo(styler, i - 1, state, inAsm);
        state = JARNEL_TACL_DEFAULT;
      }
    } else if (state == JARNEL_TACL_COMMENTDOC) {
      if (ch == '}' || ch == '\r' || ch == '\n') {
        const unsigned int start = styler.GetStartSegment();
        if (i > start + 2 || (initStyle == JARNEL_TACL_COMMENTDOC && start == startPos)) {
          ColourTo(styler, i, state, inAsm);
          state = JARNEL_TACL_DEFAULT;
        }
      }
    } else if (state == JARNEL_TACL_STRING) {
      if (ch == '"' || ch == '\r' || ch == '\n') {
        ColourTo(styler, i, state, inAsm);
        state = JARNEL_TACL_DEFAULT;
      }
    } else if (state == JARNEL_TACL_PREPROCESSOR) {
      // With a backslash before CR LF the directive must survive both characters: at CR chPrev is
      // the backslash, at LF it is the CR. Without a backslash it has already ended at the CR.
      if ((ch == '\r' || ch == '\n') && !(chPrev == '\\' || chPrev == '\r')) {
        ColourTo(styler, i - 1, state, inAsm);
        state = JARNEL_TACL_DEFAULT;
      }
    }

    if ((ch == '\r' && chNext != '\n') || ch == '\n') {
      styler.SetLineState(currentLine, lineState());
      currentLine++;
      styler.SetLineState(currentLine, lineState());
    } else if (!isspacechar(uch)) {
      // Counted after the state step, so a "?" that comes first on its line still sees zero above
      // and opens a directive.
      visibleChars++;
    }
    chPrev = ch;
  }
  if (lengthDoc > startPos) {
    // A word cut off by the end of the range is classified here. If it proves to be "comment",
    // classifyWord has switched the state, and the else branch colours it as a comment line.
    if (state == JARNEL_TACL_IDENTIFIER && classifyWord(lengthDoc - 1))
      state = JARNEL_TACL_DEFAULT;
    else
      ColourTo(styler, lengthDoc - 1, state, inAsm);
  }
  styler.Flush();
}

bool IsStreamCommentStyle(int style) {
  return style == JARNEL_TACL_COMMENT || style == JARNEL_TACL_COMMENTDOC || style == 17 || style == 18;
}

void FoldTACLDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  const bool foldComment = styler.GetPropertyInt("fold.comment") != 0;
  const bool foldPreprocessor = styler.GetPropertyInt("fold.preprocessor") != 0;
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;
  const unsigned int endPos = startPos + static_cast<unsigned int>(length);
  int lineCurrent = styler.LineFromPosition(static_cast<int>(startPos));
  int levelPrev = styler.LevelAt(lineCurrent) & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
  if (levelPrev < GTK_JARNEL_FOLD_LEVEL_BASE)
    levelPrev = GTK_JARNEL_FOLD_LEVEL_BASE;
  int levelCurrent = levelPrev;
  // Keeps the level within its number bits, so that deep nesting cannot run into the flag bits
  // stored beside it.
  const auto change = [&levelCurrent](int delta) {
    levelCurrent += delta;
    if (levelCurrent < GTK_JARNEL_FOLD_LEVEL_BASE)
      levelCurrent = GTK_JARNEL_FOLD_LEVEL_BASE; // an unmatched closer never folds below the base
    if (levelCurrent >= GTK_JARNEL_FOLD_LEVEL_NUMBERMASK)
      levelCurrent = GTK_JARNEL_FOLD_LEVEL_NUMBERMASK - 1;
  };
  int visibleChars = 0;
  char chNext = styler[static_cast<int>(startPos)];
  int style = startPos > 0 ? styler.StyleAt(static_cast<int>(startPos) - 1) : 0;
  int styleNext = styler.StyleAt(static_cast<int>(startPos));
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
        (style == JARNEL_TACL_WORD || style == JARNEL_TACL_PREPROCESSOR))
      wordStart = i;
    // wordStart stays at the start of the run, so later words come with all that precedes them: in
    // "?section foo" the first end gives "?section", the second "?section foo", which matches
    // nothing.
    if ((stylePrev == JARNEL_TACL_WORD || stylePrev == JARNEL_TACL_PREPROCESSOR) &&
        isTACLwordchar(static_cast<unsigned char>(ch)) && !isTACLwordchar(static_cast<unsigned char>(chNext))) {
      char s[100];
      GetWordText(styler, wordStart, i, s);
      if (stylePrev == JARNEL_TACL_PREPROCESSOR) {
        if (std::strcmp(s, "?section") == 0) {
          // A section starts the level count afresh.
          section = true;
          levelPrev = GTK_JARNEL_FOLD_LEVEL_BASE;
          levelCurrent = GTK_JARNEL_FOLD_LEVEL_BASE + 1;
        }
      } else if (s[0] == '[') {
        change(1);
      } else if (s[0] == ']') {
        change(-1);
      }
    }
    if (style == JARNEL_TACL_OPERATOR) {
      if (ch == '[')
        change(1);
      else if (ch == ']')
        change(-1);
    }
    if (foldComment && style == JARNEL_TACL_COMMENTLINE && ch == '/' && chNext == '/') {
      const char chNext2 = styler.SafeGetCharAt(static_cast<int>(i) + 2);
      if (chNext2 == '{')
        change(1);
      else if (chNext2 == '}')
        change(-1);
    }
    if (foldPreprocessor && style == JARNEL_TACL_PREPROCESSOR && ch == '{' && chNext == '$') {
      unsigned int j = i + 2;
      while (j < endPos && (styler[static_cast<int>(j)] == ' ' || styler[static_cast<int>(j)] == '\t'))
        j++;
      // Match compares a prefix, so "end" also takes "endif" and "endregion".
      if (styler.Match(static_cast<int>(j), "region") || styler.Match(static_cast<int>(j), "if"))
        change(1);
      else if (styler.Match(static_cast<int>(j), "end"))
        change(-1);
    }
    if (foldComment && IsStreamCommentStyle(style)) {
      // A comment within one line goes up at its first character and down at its last, so the line
      // ends level and gets no header.
      if (!IsStreamCommentStyle(stylePrev))
        change(1);
      else if (!IsStreamCommentStyle(styleNext) && !atEOL)
        change(-1);
    }
    if (!isspacechar(static_cast<unsigned char>(ch)))
      visibleChars++;
    if (atEOL) {
      // The line is given the level it began with; a rise inside it shows only in the lines after
      // it and in the header flag.
      int lev = levelPrev | GTK_JARNEL_FOLD_LEVEL_BASE;
      if (visibleChars == 0 && foldCompact)
        lev |= GTK_JARNEL_FOLD_LEVEL_WHITEFLAG;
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
  // The line after the range has not been folded yet: it receives its starting level, from which a
  // later pass resumes, and keeps the flags it had.
  const int flagsNext = styler.LevelAt(lineCurrent) & ~GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
  styler.SetLevel(lineCurrent, levelPrev | flagsNext);
}

const char *const TACLWordListDesc[] = {"Builtins", "Labels", "Commands", nullptr};

} // namespace

LexerModule lmTACL(93, ColouriseTACLDoc, "TACL", FoldTACLDoc, TACLWordListDesc, 5);
