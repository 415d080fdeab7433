// ECL: a C-family scanner with keyword classes of its own, qualified
// single-quoted strings, value types with numeric suffixes and per-line
// styles chosen by the host; folding on comments, directives, braces and
// block words.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "CFamily.h"
#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineFolder.h"
#include "LineRestart.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

// Styles ECL with a state machine that looks at one character at a time, then folds the result
// from the stored styles. For each character the colouriser first decides whether the current
// style ends, and only then, in the default state, whether a new one begins. Non-zero line states
// set by the host replace this scanning with a style of their own. The folder trusts the styles to
// tell real braces, directives and block words from the same text inside comments or strings, so
// colouring has to come first.
bool IsEclBlockCommentStyle(int style) {
  return style == JARNEL_ECL_COMMENT || style == JARNEL_ECL_COMMENTDOCKEYWORD ||
         style == JARNEL_ECL_COMMENTDOCKEYWORDERROR || style == JARNEL_ECL_COMMENTDOC;
}

// Lines joined by a backslash, directives and doc keywords need memory beyond the current style;
// the local flags below carry it and are rebuilt from the text or the styles before the start
// where needed.
void ColouriseEclDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  // Lists 0, 1, 2, 4 and 5 are tried with the full word, in that order. List 3 comes last, with
  // the size removed from the word, and list 6 serves only the doc comment keywords.
  const WordList &keywords0 = *keywordlists[0];
  const WordList &keywords1 = *keywordlists[1];
  const WordList &keywords2 = *keywordlists[2];
  const WordList &keywords3 = *keywordlists[3];
  const WordList &keywords4 = *keywordlists[4];
  const WordList &keywords5 = *keywordlists[5];
  const WordList &docKeywords = *keywordlists[6];

  const CharacterSet setOKBeforeRE(CharacterSet::setNone, "(=,");
  const CharacterSet setDoxygen(CharacterSet::setLower, "$@\\&<>#{}[]");
  const CharacterSet setWordStart(CharacterSet::setAlpha, "_", 0x80, true);
  // Contains '.', so that a number such as 1.5 stays in one run. The identifier case ends at a '.'
  // by its own test.
  const CharacterSet setWord(CharacterSet::setAlphaNum, "._", 0x80, true);
  const CharacterSet setQualified(CharacterSet::setNone, "uUxX");

  // A line continued with a backslash is restyled from its first line, as
  // a word or directive may run over the line ends.
  BackUpOverContinuations(styler, startPos, length, initStyle);

  // A space means that nothing has been found yet; the backward search below runs until this
  // changes or the lines run out.
  int chPrevNonWhite = ' ';
  // Returns to 0 at each line start. A '#' opens a directive only while it is 0.
  int visibleChars = 0;
  // Set by the word "uuid" from list 0. The next number or word start on the same line then takes
  // the UUID style, as in uuid(12ab-34), where it runs up to the closing parenthesis.
  bool lastWordWasUUID = false;
  // The doc comment style to go back to when a keyword inside it ends.
  int styleBeforeDCKeyword = JARNEL_ECL_DEFAULT;
  bool continuationLine = false;
  if (initStyle == JARNEL_ECL_PREPROCESSOR && styler.LineFromPosition(static_cast<int>(startPos)) > 0)
    continuationLine = PreviousLineContinues(styler, static_cast<int>(startPos));

  // The last character other than white space styled by the host before
  // the start, on the lines the host gives a style of its own.
  for (int line = styler.LineFromPosition(static_cast<int>(startPos)); line >= 0 && chPrevNonWhite == ' '; line--) {
    if ((styler.GetLineState(line) & 31) <= JARNEL_ECL_COMMENTDOC)
      continue;
    // The upper bound is startPos at most, because styles from there on are about to be rewritten
    // and cannot be relied on.
    for (int back = std::min(styler.LineStart(line + 1), static_cast<int>(startPos)) - 1;
         back >= styler.LineStart(line); back--) {
      const int ch = static_cast<unsigned char>(styler.SafeGetCharAt(back));
      if ((styler.StyleAt(back) & 31) > JARNEL_ECL_COMMENTDOC && !IsASpace(ch)) {
        chPrevNonWhite = ch;
        // Leaves only the inner loop; the outer one stops because chPrevNonWhite is no longer a
        // space.
        break;
      }
    }
  }

  // The mask 0x1f limits styles to the low five bits, the same range that "& 31" selects in this
  // function.
  StyleContext sc(startPos, length, initStyle, styler, 0x1f);
  for (; sc.More(); sc.Forward()) {
    if (sc.atLineStart) {
      if (sc.state == JARNEL_ECL_STRING)
        sc.SetState(JARNEL_ECL_STRING);
      visibleChars = 0;
      lastWordWasUUID = false;
    }

    // A backslash at the line end continues the line.
    if (sc.ch == '\\' && (sc.chNext == '\n' || sc.chNext == '\r')) {
      // Steps over the line end, both characters of it for "\r\n", without running the switch, so
      // the current style goes on. The continue also skips the reset at the end of the loop, which
      // lets continuationLine reach the first character of the next line.
      sc.Forward();
      if (sc.ch == '\r' && sc.chNext == '\n')
        sc.Forward();
      continuationLine = true;
      continue;
    }

    switch (sc.state) {
    // Whole-line styles last until the next line starts. The state is then default, so the block
    // below reads the new line's own state at once.
    case JARNEL_ECL_ADDED:
    case JARNEL_ECL_ADDED + 1:
    case JARNEL_ECL_ADDED + 2:
    case JARNEL_ECL_CHANGED:
    case JARNEL_ECL_COMMENTLINE:
    case JARNEL_ECL_STRINGEOL:
      if (sc.atLineStart)
        sc.SetState(JARNEL_ECL_DEFAULT);
      break;
    case JARNEL_ECL_OPERATOR:
      // Operators are one character long, so the style ends on the character after it, which may
      // open a new style in the same pass.
      sc.SetState(JARNEL_ECL_DEFAULT);
      break;
    case JARNEL_ECL_NUMBER:
      if (!setWord.Contains(sc.ch))
        sc.SetState(JARNEL_ECL_DEFAULT);
      break;
    case JARNEL_ECL_IDENTIFIER:
      // The '.' ends a word although setWord holds it: "a.b" is looked up as "a" and then "b".
      if (!setWord.Contains(sc.ch) || sc.ch == '.') {
        char s[1000];
        // The lowered copy makes the lookup independent of the case used in the text.
        sc.GetCurrentLowered(s, sizeof(s));
        if (keywords0.InList(s)) {
          lastWordWasUUID = std::strcmp(s, "uuid") == 0;
          sc.ChangeState(JARNEL_ECL_WORD0);
        } else if (keywords1.InList(s)) {
          sc.ChangeState(JARNEL_ECL_WORD1);
        } else if (keywords2.InList(s)) {
          sc.ChangeState(JARNEL_ECL_WORD2);
        } else if (keywords4.InList(s)) {
          sc.ChangeState(JARNEL_ECL_WORD4);
        } else if (keywords5.InList(s)) {
          sc.ChangeState(JARNEL_ECL_WORD5);
        } else {
          // A value type with its size: the word without trailing digits.
          size_t end = std::strlen(s);
          // Removes digits and underscores from the end: "decimal5_2" becomes "decimal" and
          // "unsigned8" becomes "unsigned". Changing s in place is fine because the other lists
          // have already been tried.
          while (end > 0 && (IsADigit(static_cast<unsigned char>(s[end - 1])) || s[end - 1] == '_'))
            end--;
          s[end] = '\0';
          if (keywords3.InList(s))
            sc.ChangeState(JARNEL_ECL_WORD3);
        }
        // ChangeState renames the run just read, and this call closes it. A word found in no list
        // keeps the identifier style.
        sc.SetState(JARNEL_ECL_DEFAULT);
      }
      break;
    case JARNEL_ECL_PREPROCESSOR:
      // Without the flag a directive continued with a backslash would lose its style on its second
      // line.
      if (sc.atLineStart && !continuationLine)
        sc.SetState(JARNEL_ECL_DEFAULT);
      else if (sc.Match('/', '*') || sc.Match('/', '/'))
        sc.SetState(JARNEL_ECL_DEFAULT);
      break;
    case JARNEL_ECL_COMMENT:
      if (sc.Match('*', '/')) {
        // Moves onto the '/', then past it, so that both closing characters keep the comment
        // style.
        sc.Forward();
        sc.ForwardSetState(JARNEL_ECL_DEFAULT);
      }
      break;
    case JARNEL_ECL_COMMENTDOC:
      if (sc.Match('*', '/')) {
        sc.Forward();
        sc.ForwardSetState(JARNEL_ECL_DEFAULT);
      } else if (StartsBlockDocKeyword(sc)) {
        styleBeforeDCKeyword = JARNEL_ECL_COMMENTDOC;
        sc.SetState(JARNEL_ECL_COMMENTDOCKEYWORD);
      }
      break;
    case JARNEL_ECL_COMMENTLINEDOC:
      if (sc.atLineStart) {
        sc.SetState(JARNEL_ECL_DEFAULT);
      } else if (StartsLineDocKeyword(sc)) {
        styleBeforeDCKeyword = JARNEL_ECL_COMMENTLINEDOC;
        sc.SetState(JARNEL_ECL_COMMENTDOCKEYWORD);
      }
      break;
    case JARNEL_ECL_COMMENTDOCKEYWORD:
      // The comment closes in the middle of a keyword. The keyword is marked as an error, and the
      // comment must end here or it would run on into the code.
      if (styleBeforeDCKeyword == JARNEL_ECL_COMMENTDOC && sc.Match('*', '/')) {
        sc.ChangeState(JARNEL_ECL_COMMENTDOCKEYWORDERROR);
        sc.Forward();
        sc.ForwardSetState(JARNEL_ECL_DEFAULT);
      } else if (!setDoxygen.Contains(sc.ch)) {
        char s[100];
        sc.GetCurrentLowered(s, sizeof(s));
        // s + 1 skips the marker, so "@param" is looked up as "param". The keyword also has to be
        // followed by white space to count.
        if (!IsASpace(sc.ch) || !docKeywords.InList(s + 1))
          sc.ChangeState(JARNEL_ECL_COMMENTDOCKEYWORDERROR);
        sc.SetState(styleBeforeDCKeyword);
      }
      break;
    case JARNEL_ECL_STRING:
    case JARNEL_ECL_CHARACTER:
      if (sc.atLineEnd) {
        // Renames the whole unclosed literal, not just its end. The new style is dropped at the
        // start of the next line.
        sc.ChangeState(JARNEL_ECL_STRINGEOL);
      } else if (sc.ch == '\\') {
        // Passes the escaped character, so an escaped quote does not close the literal and a
        // doubled backslash does not escape the quote after it.
        if (sc.chNext == '"' || sc.chNext == '\'' || sc.chNext == '\\')
          sc.Forward();
      } else if (sc.ch == (sc.state == JARNEL_ECL_STRING ? '"' : '\'')) {
        sc.ForwardSetState(JARNEL_ECL_DEFAULT);
      }
      break;
    case JARNEL_ECL_REGEX:
      if (sc.atLineStart) {
        sc.SetState(JARNEL_ECL_DEFAULT);
      } else if (sc.ch == '/') {
        sc.Forward();
        // Lower-case letters right after the closing slash belong to the expression, as in /ab/gi.
        // The 0x80 test keeps larger values away from islower, which is defined only for unsigned
        // char values and EOF.
        while (sc.ch < 0x80 && std::islower(sc.ch))
          sc.Forward();
        sc.SetState(JARNEL_ECL_DEFAULT);
      } else if (sc.ch == '\\') {
        if (sc.chNext == '\\' || sc.chNext == '/')
          sc.Forward();
      }
      break;
    case JARNEL_ECL_VERBATIM:
      if (sc.ch == '"') {
        // A doubled quote stands for one quote inside the string; only a single one closes it.
        if (sc.chNext == '"')
          sc.Forward();
        else
          sc.ForwardSetState(JARNEL_ECL_DEFAULT);
      }
      break;
    case JARNEL_ECL_UUID:
      if (sc.ch == '\r' || sc.ch == '\n' || sc.ch == ')')
        sc.SetState(JARNEL_ECL_DEFAULT);
      break;
    default:
      break;
    }

    // A separate test and not a switch case, so the character that ended one style can begin the
    // next.
    if (sc.state == JARNEL_ECL_DEFAULT) {
      // The host may give a whole line a style of its own.
      const int lineState = styler.GetLineState(styler.LineFromPosition(static_cast<int>(sc.currentPos)));
      if (lineState) {
        sc.SetState(lineState & 31);
      } else if (sc.Match('@', '"')) {
        sc.SetState(JARNEL_ECL_VERBATIM);
        // Passes the '@' so that the opening quote is not read as the closing one on the next
        // turn.
        sc.Forward();
      } else if (setQualified.Contains(sc.ch) && sc.chNext == '\'') {
        sc.SetState(JARNEL_ECL_CHARACTER);
        sc.Forward();
      } else if (IsADigit(sc.ch) || (sc.ch == '.' && IsADigit(sc.chNext))) {
        sc.SetState(lastWordWasUUID ? JARNEL_ECL_UUID : JARNEL_ECL_NUMBER);
        lastWordWasUUID = false;
      } else if (setWordStart.Contains(sc.ch) || sc.ch == '@') {
        sc.SetState(lastWordWasUUID ? JARNEL_ECL_UUID : JARNEL_ECL_IDENTIFIER);
        lastWordWasUUID = false;
      } else if (sc.Match('/', '*')) {
        sc.SetState((sc.Match("/**") || sc.Match("/*!")) ? JARNEL_ECL_COMMENTDOC : JARNEL_ECL_COMMENT);
        sc.Forward();
      } else if (sc.Match('/', '/')) {
        // Three slashes or "//!" make a doc comment, while four or more slashes make a plain one.
        if ((sc.Match("///") && !sc.Match("////")) || sc.Match("//!"))
          sc.SetState(JARNEL_ECL_COMMENTLINEDOC);
        else
          sc.SetState(JARNEL_ECL_COMMENTLINE);
      } else if (sc.ch == '/' && setOKBeforeRE.Contains(chPrevNonWhite)) {
        sc.SetState(JARNEL_ECL_REGEX);
      } else if (sc.ch == '\'') {
        sc.SetState(JARNEL_ECL_CHARACTER);
      } else if (sc.ch == '#' && visibleChars == 0) {
        sc.SetState(JARNEL_ECL_PREPROCESSOR);
        // Passes the '#' and the blanks after it. A '#' with nothing else on the line goes back to
        // default.
        do {
          sc.Forward();
        } while ((sc.ch == ' ' || sc.ch == '\t') && sc.More());
        if (sc.atLineEnd)
          sc.SetState(JARNEL_ECL_DEFAULT);
      } else if (isoperator(sc.ch)) {
        sc.SetState(JARNEL_ECL_OPERATOR);
      }
    }

    // Depends on the numeric order of the styles: characters in styles up to JARNEL_ECL_COMMENTDOC
    // are neither remembered nor counted.
    if (!IsASpace(sc.ch) && sc.state > JARNEL_ECL_COMMENTDOC) {
      chPrevNonWhite = sc.ch;
      visibleChars++;
    }
    continuationLine = false;
  }
  // Writes out the last run, which no state change has closed.
  sc.Complete();
}

// Compares s with the text at pos, letters without case; on a match pos
// moves to the last matched character.
bool MatchNoCase(Accessor &styler, unsigned int &pos, const char *s) {
  int i = 0;
  for (; *s; s++, i++) {
    const int compare = std::tolower(static_cast<unsigned char>(*s));
    int ch = static_cast<unsigned char>(styler.SafeGetCharAt(static_cast<int>(pos) + i));
    // Bytes from 0x80 up are compared as they are and never passed to tolower.
    if (ch < 0x80)
      ch = std::tolower(ch);
    if (compare != ch)
      return false;
  }
  // With "end" matched at 10, pos becomes 12. On a mismatch pos is untouched, so callers can try
  // one word after another. Only the given letters are compared, not what follows them; s must not
  // be empty.
  pos += i - 1;
  return true;
}

// Takes one pass over the range and turns style changes, markers and words into raises and lowers,
// which the folder gathers per line.
void FoldEclDoc(unsigned int startPos, int length, int initStyle, WordList *[], Accessor &styler) {
  const unsigned int endPos = startPos + length;
  SplitLineFolder folder(styler, startPos);
  char chNext = styler[startPos];
  int styleNext = styler.StyleAt(static_cast<int>(startPos));
  // Stands for the style before the first character, so a range that starts inside a block comment
  // does not open it again.
  int style = initStyle;
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    const int stylePrev = style;
    style = styleNext;
    styleNext = styler.StyleAt(static_cast<int>(i) + 1);
    const bool atEOL = (ch == '\r' && chNext != '\n') || (ch == '\n');

    if (IsEclBlockCommentStyle(style)) {
      // Keywords inside a line doc comment share a style with those in block comments. Leaving out
      // neighbours in the line doc style keeps "/// @param x" from opening or closing a fold.
      if (!IsEclBlockCommentStyle(stylePrev) && stylePrev != JARNEL_ECL_COMMENTLINEDOC)
        folder.Raise();
      else if (!IsEclBlockCommentStyle(styleNext) && styleNext != JARNEL_ECL_COMMENTLINEDOC && !atEOL)
        folder.Lower();
    }
    if (style == JARNEL_ECL_COMMENTLINE && ch == '/' && chNext == '/') {
      const char chNext2 = styler.SafeGetCharAt(static_cast<int>(i) + 2);
      if (chNext2 == '{')
        folder.Raise();
      else if (chNext2 == '}')
        folder.Lower();
    }
    if (style == JARNEL_ECL_PREPROCESSOR && ch == '#') {
      unsigned int j = i + 1;
      while (j < endPos && IsASpaceOrTab(static_cast<unsigned char>(styler.SafeGetCharAt(static_cast<int>(j)))))
        j++;
      // Matches beginnings of words, so "if" also covers "#ifdef" and "end" also covers "#endif".
      if (MatchNoCase(styler, j, "region") || MatchNoCase(styler, j, "if")) {
        folder.Raise();
      } else if (MatchNoCase(styler, j, "endregion") || MatchNoCase(styler, j, "end")) {
        folder.Lower();
      }
    }
    // Braces inside strings and comments have other styles and are not counted.
    if (style == JARNEL_ECL_OPERATOR) {
      if (ch == '{') {
        folder.OpenBrace();
      } else if (ch == '}') {
        folder.Lower();
      }
    }
    if (style == JARNEL_ECL_WORD2) {
      static const char *const openers[] = {"record",    "transform", "type",  "function", "module", "service",
                                            "interface", "ifblock",   "macro", "beginc++", nullptr};
      // "end" must stay last. If it matched first in "endmacro", the scan would go on at "macro"
      // and raise the level as an opener.
      static const char *const closers[] = {"endmacro", "endc++", "end", nullptr};
      bool matched = false;
      for (int k = 0; openers[k] && !matched; k++) {
        if (MatchNoCase(styler, i, openers[k])) {
          folder.Raise();
          matched = true;
        }
      }
      for (int k = 0; closers[k] && !matched; k++) {
        if (MatchNoCase(styler, i, closers[k])) {
          folder.Lower();
          matched = true;
        }
      }
      // After a word the scan goes on from its last character, so that a
      // line end right after it is seen.
      if (matched) {
        // MatchNoCase has moved i to the end of the word, so the values read ahead for the old
        // position are taken again. A match of "module" at 40 leaves i at 45 and chNext at 46.
        chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
        style = styler.StyleAt(static_cast<int>(i));
        styleNext = styler.StyleAt(static_cast<int>(i) + 1);
      }
    }

    if (atEOL || i == endPos - 1) {
      folder.EndLine(true, true);
      // When the text ends with a line end there is still an empty line after it. It gets the
      // current level in the low half and again 16 bits higher, marked as white space.
      if (atEOL && i == static_cast<unsigned int>(styler.Length() - 1))
        styler.SetLevel(folder.line,
                        (folder.levelCurrent | folder.levelCurrent << 16) | GTK_JARNEL_FOLD_LEVEL_WHITEFLAG);
    }
    folder.See(ch);
  }
}

const char *const EclWordListDesc[] = {"Keywords", nullptr};

} // namespace

LexerModule lmECL(105, ColouriseEclDoc, "ecl", FoldEclDoc, EclWordListDesc);
