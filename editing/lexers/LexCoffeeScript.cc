// CoffeeScript: the C family's tokens with "#" comments, "###" block
// comments and "///" extended regular expressions; folding by indentation.
#include <cctype>
#include <cstring>

#include "CFamily.h"
#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

// Two jobs rest on this list: how far a restart backs up, and which characters the main loop
// leaves out of chPrevNonWhite. Comments and regular expressions are on it, so lexing resumes
// before them and reads them again from their opening mark. Keywords are on it for the restart,
// which thereby also passes back over a word such as "return". A style taken off the list could
// let a restart land in the middle of such a token.
bool IsCoffeeBlankStyle(int style) {
  switch (style) {
  case JARNEL_COFFEESCRIPT_DEFAULT:
  case JARNEL_COFFEESCRIPT_COMMENT:
  case JARNEL_COFFEESCRIPT_COMMENTLINE:
  case JARNEL_COFFEESCRIPT_COMMENTDOC:
  case JARNEL_COFFEESCRIPT_WORD:
  case JARNEL_COFFEESCRIPT_REGEX:
  case JARNEL_COFFEESCRIPT_COMMENTLINEDOC:
  case JARNEL_COFFEESCRIPT_COMMENTDOCKEYWORD:
  case JARNEL_COFFEESCRIPT_COMMENTDOCKEYWORDERROR:
  case JARNEL_COFFEESCRIPT_COMMENTBLOCK:
  case JARNEL_COFFEESCRIPT_VERBOSE_REGEX:
  case JARNEL_COFFEESCRIPT_VERBOSE_REGEX_COMMENT:
    return true;
  default:
    return false;
  }
}

// After choosing a restart point, this makes one pass in which each turn first lets the current
// state end and then, if the state is default, lets a new token begin on the same character. That
// is why the switch and the default block are separate steps: in "a+b" the "+" both ends the
// identifier and starts the operator.
void ColouriseCoffeeScriptDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[],
                              Accessor &styler) {
  const WordList &keywords = *keywordlists[0];
  const WordList &keywords2 = *keywordlists[1];
  const WordList &keywords3 = *keywordlists[2];
  const WordList &keywords4 = *keywordlists[3];

  // A "/" opens a regular expression only after one of these characters or where
  // FollowsReturnKeyword agrees. In "a = /x/" the last character seen is "=", so it opens one; in
  // "a / b" it is "a", so the "/" goes on to the operator test. Closing brackets are left out
  // because a value may end there.
  const CharacterSet setOKBeforeRE(CharacterSet::setNone, "([{=,:;!%^&*|?~+-");
  // After "+" or "-" the "/" is ambiguous: it may follow a binary operator or a postfix "++", so
  // FollowsPostfixOperator has to settle it.
  const CharacterSet setCouldBePostOp(CharacterSet::setNone, "+-");
  const CharacterSet setDoxygen(CharacterSet::setAlpha, "$@\\&<>#{}[]");
  CharacterSet setWordStart(CharacterSet::setAlpha, "_", 0x80, true);
  // The "." is here for numbers, so that "1.5" stays one token; identifiers test for it separately
  // and stop at it.
  CharacterSet setWord(CharacterSet::setAlphaNum, "._", 0x80, true);
  if (styler.GetPropertyInt("lexer.cpp.allow.dollars", 1) != 0) {
    setWordStart.Add('$');
    setWord.Add('$');
  }
  const bool stylingWithinPreprocessor = styler.GetPropertyInt("styling.within.preprocessor") != 0;

  // A blank means that nothing significant has been seen yet. It is not in setOKBeforeRE, so this
  // value does not open a regular expression.
  int chPrevNonWhite = ' ';
  // Set after the keyword "uuid" so that the next word or number is read as one UUID run. In
  // "uuid(12ab-34)" the "(" leaves the flag alone, "1" opens the run and ")" ends it.
  bool lastWordWasUUID = false;
  // For a start above 0, the restart backs over the documentation keyword styles, so a keyword is
  // read from the start of its comment and this is set before it is needed.
  int styleBeforeDCKeyword = JARNEL_COFFEESCRIPT_DEFAULT;
  bool continuationLine = false;
  if ((initStyle & 31) == JARNEL_COFFEESCRIPT_PREPROCESSOR && styler.LineFromPosition(static_cast<int>(startPos)) > 0)
    continuationLine = PreviousLineContinues(styler, static_cast<int>(startPos));

  // Comments and regular expressions are re-read from the last significant
  // token before them; a word or number is re-read whole.
  if (startPos > 0) {
    // StyleAt below reads styles back, so those still held in the accessor have to be written out
    // first.
    styler.Flush();
    int back = static_cast<int>(startPos);
    // The decrement inside the test makes back end at least one below startPos, so some earlier
    // text is re-read on each restart. The loop stops on the first significant style or at 0.
    while (back > 0 && IsCoffeeBlankStyle(styler.StyleAt(--back) & 31)) {
    }
    int style = styler.StyleAt(back) & 31;
    // A backslash and line end after an operator continue the line in its
    // style: the operator itself is re-read.
    if (style == JARNEL_COFFEESCRIPT_OPERATOR) {
      // With "+", "\" and a line feed at 5, 6 and 7, all in operator style, back starts at 7,
      // passes the line feed and the backslash and stops at 5 on the "+".
      while (back > 0 && (styler.SafeGetCharAt(back) == '\n' || styler.SafeGetCharAt(back) == '\r' ||
                          (styler.SafeGetCharAt(back) == '\\' &&
                           (styler.SafeGetCharAt(back + 1) == '\n' || styler.SafeGetCharAt(back + 1) == '\r'))))
        back--;
      // The operator to be re-read counts as its own predecessor. A division "/" thus sees "/"
      // before it, which is not in setOKBeforeRE, and that test does not turn it into a regular
      // expression.
      chPrevNonWhite = static_cast<unsigned char>(styler.SafeGetCharAt(back));
    }
    if (back != static_cast<int>(startPos)) {
      if (style == JARNEL_COFFEESCRIPT_IDENTIFIER || style == JARNEL_COFFEESCRIPT_WORD ||
          style == JARNEL_COFFEESCRIPT_WORD2 || style == JARNEL_COFFEESCRIPT_GLOBALCLASS ||
          style == JARNEL_COFFEESCRIPT_NUMBER || style == JARNEL_COFFEESCRIPT_UUID) {
        // A word is looked up as a whole when it ends, so lexing must begin at its first
        // character; starting in the middle would look up only the tail.
        while (back > 0 && (styler.StyleAt(back - 1) & 31) == style)
          back--;
        // WORD2 and GLOBALCLASS are given to a word as it ends and have no case in the switch, so
        // a pass that began in one would not leave it. Starting as IDENTIFIER has the word looked
        // up again.
        if (style != JARNEL_COFFEESCRIPT_NUMBER && style != JARNEL_COFFEESCRIPT_UUID)
          style = JARNEL_COFFEESCRIPT_IDENTIFIER;
      }
      // Other styles are kept as found. On the closing quote of a string, the loop starts in the
      // string state, closes it on that quote and records the quote as the previous character.
      initStyle = style;
      // The length grows by what the start moves back, so the end stays put: start 120, length 30
      // and back 112 give start 112 and length 38, still ending at 150.
      length += static_cast<int>(startPos) - back;
      startPos = static_cast<unsigned int>(back);
    }
    // Gone back to the start of the text, lexing starts there as it does
    // for the whole text.
    if (back == 0) {
      initStyle = JARNEL_COFFEESCRIPT_DEFAULT;
      chPrevNonWhite = ' ';
    }
  }

  // The mask 0x1f keeps the low five bits for the style, the same bits that "& 31" selects above.
  StyleContext sc(startPos, length, initStyle, styler, 0x1f);
  for (; sc.More(); sc.Forward()) {
    if (sc.atLineStart)
      lastWordWasUUID = false;

    // A backslash at the line end continues the line.
    if (sc.ch == '\\' && (sc.chNext == '\n' || sc.chNext == '\r')) {
      // For "\", CR, LF these steps stop on the LF, and the loop's own Forward then moves to the
      // first character of the next line. The switch does not see the line end, so an operator
      // state is carried across it.
      sc.Forward();
      if (sc.ch == '\r' && sc.chNext == '\n')
        sc.Forward();
      // The continue bypasses the reset at the foot of the loop, so the flag is still set while
      // the first character of the next line is handled.
      continuationLine = true;
      continue;
    }

    // A comment inside an extended regular expression ends with its line;
    // the expression goes on, and may close, on the next.
    if (sc.state == JARNEL_COFFEESCRIPT_VERBOSE_REGEX_COMMENT && sc.atLineStart) {
      // ChangeState renames the run still being read, and SetState then writes it out and begins
      // the next one. The same pair is used wherever a working state must get its final style, so
      // the order of the two calls matters.
      sc.ChangeState(JARNEL_COFFEESCRIPT_COMMENT);
      sc.SetState(JARNEL_COFFEESCRIPT_VERBOSE_REGEX);
    }

    switch (sc.state) {
    case JARNEL_COFFEESCRIPT_OPERATOR:
      // An operator run is closed on the next turn, so "++" is read as two one-character tokens of
      // the same style.
      sc.SetState(JARNEL_COFFEESCRIPT_DEFAULT);
      break;
    case JARNEL_COFFEESCRIPT_NUMBER:
      // Letters are in setWord, so "0x1F" is one number, but a sign is not: "1e+5" is read as the
      // number "1e", an operator and the number "5".
      if (!setWord.Contains(sc.ch))
        sc.SetState(JARNEL_COFFEESCRIPT_DEFAULT);
      break;
    case JARNEL_COFFEESCRIPT_IDENTIFIER:
      // Both "." and "$" end a word even though setWord may hold them. "a$b" becomes "a" and "$b",
      // since the default block below starts a new identifier at the "$".
      if (!setWord.Contains(sc.ch) || sc.ch == '.' || sc.ch == '$') {
        char s[1000];
        sc.GetCurrent(s, sizeof(s));
        // The first list that holds the word decides, so a word in two lists gets the style of the
        // earlier one. A word found in none stays an identifier. The third list is not tried, as
        // it serves documentation keywords.
        if (keywords.InList(s)) {
          lastWordWasUUID = std::strcmp(s, "uuid") == 0;
          sc.ChangeState(JARNEL_COFFEESCRIPT_WORD);
        } else if (keywords2.InList(s)) {
          sc.ChangeState(JARNEL_COFFEESCRIPT_WORD2);
        } else if (keywords4.InList(s)) {
          sc.ChangeState(JARNEL_COFFEESCRIPT_GLOBALCLASS);
        }
        sc.SetState(JARNEL_COFFEESCRIPT_DEFAULT);
      }
      break;
    case JARNEL_COFFEESCRIPT_PREPROCESSOR:
      if (sc.atLineStart && !continuationLine) {
        sc.SetState(JARNEL_COFFEESCRIPT_DEFAULT);
      } else if (stylingWithinPreprocessor) {
        if (IsASpace(sc.ch))
          sc.SetState(JARNEL_COFFEESCRIPT_DEFAULT);
      } else if (sc.Match('/', '*') || sc.Match('/', '/')) {
        sc.SetState(JARNEL_COFFEESCRIPT_DEFAULT);
      }
      break;
    case JARNEL_COFFEESCRIPT_COMMENT:
      if (sc.Match('*', '/')) {
        // This step stands on the "/", and ForwardSetState moves past it before changing state, so
        // both closing characters keep the comment style. The character after them can start a
        // token in the same turn.
        sc.Forward();
        sc.ForwardSetState(JARNEL_COFFEESCRIPT_DEFAULT);
      }
      break;
    case JARNEL_COFFEESCRIPT_COMMENTDOC:
      if (sc.Match('*', '/')) {
        sc.Forward();
        sc.ForwardSetState(JARNEL_COFFEESCRIPT_DEFAULT);
      } else if (StartsBlockDocKeyword(sc)) {
        // The keyword state serves both kinds of documentation comment, so the style to return to
        // has to be remembered here.
        styleBeforeDCKeyword = JARNEL_COFFEESCRIPT_COMMENTDOC;
        sc.SetState(JARNEL_COFFEESCRIPT_COMMENTDOCKEYWORD);
      }
      break;
    case JARNEL_COFFEESCRIPT_COMMENTLINE:
    case JARNEL_COFFEESCRIPT_STRINGEOL:
      if (sc.atLineStart)
        sc.SetState(JARNEL_COFFEESCRIPT_DEFAULT);
      break;
    case JARNEL_COFFEESCRIPT_COMMENTLINEDOC:
      if (sc.atLineStart) {
        sc.SetState(JARNEL_COFFEESCRIPT_DEFAULT);
      } else if (StartsLineDocKeyword(sc)) {
        styleBeforeDCKeyword = JARNEL_COFFEESCRIPT_COMMENTLINEDOC;
        sc.SetState(JARNEL_COFFEESCRIPT_COMMENTDOCKEYWORD);
      }
      break;
    case JARNEL_COFFEESCRIPT_COMMENTDOCKEYWORD:
      if (styleBeforeDCKeyword == JARNEL_COFFEESCRIPT_COMMENTDOC && sc.Match('*', '/')) {
        sc.ChangeState(JARNEL_COFFEESCRIPT_COMMENTDOCKEYWORDERROR);
        sc.Forward();
        sc.ForwardSetState(JARNEL_COFFEESCRIPT_DEFAULT);
      } else if (!setDoxygen.Contains(sc.ch)) {
        char s[100];
        sc.GetCurrent(s, sizeof(s));
        // The + 1 drops the mark that opens the keyword. White space must follow as well: with
        // "param" in the list, "@param x" is accepted while "@param: x" is marked as an error.
        if (!IsASpace(sc.ch) || !keywords3.InList(s + 1))
          sc.ChangeState(JARNEL_COFFEESCRIPT_COMMENTDOCKEYWORDERROR);
        sc.SetState(styleBeforeDCKeyword);
      }
      break;
    case JARNEL_COFFEESCRIPT_STRING:
    case JARNEL_COFFEESCRIPT_CHARACTER:
      if (sc.ch == '\\') {
        // Stepping over the second character keeps an escaped quote from closing the string, and
        // keeps the second of two backslashes from escaping the quote after it. No line end is
        // tested, so a string may span lines.
        if (sc.chNext == '"' || sc.chNext == '\'' || sc.chNext == '\\')
          sc.Forward();
      } else if (sc.ch == (sc.state == JARNEL_COFFEESCRIPT_STRING ? '"' : '\'')) {
        // What follows a string comes after its closing quote, not after
        // the last character inside it.
        chPrevNonWhite = sc.ch;
        // After this call sc.ch is already the next character, so the foot of the loop does not
        // see the quote. Without the assignment above, the "/" in '"x=" / 2' would be judged by
        // the "=" and open a regular expression.
        sc.ForwardSetState(JARNEL_COFFEESCRIPT_DEFAULT);
      }
      break;
    case JARNEL_COFFEESCRIPT_UUID:
      if (sc.ch == '\r' || sc.ch == '\n' || sc.ch == ')')
        sc.SetState(JARNEL_COFFEESCRIPT_DEFAULT);
      break;
    case JARNEL_COFFEESCRIPT_VERBATIM:
      if (sc.ch == '"') {
        // A doubled quote stands for a quote inside the string, so @"a""b" is one token. A
        // backslash has no special meaning here.
        if (sc.chNext == '"') {
          sc.Forward();
        } else {
          chPrevNonWhite = sc.ch;
          sc.ForwardSetState(JARNEL_COFFEESCRIPT_DEFAULT);
        }
      }
      break;
    case JARNEL_COFFEESCRIPT_REGEX:
      // A regular expression does not cross a line, so one left open ends at the next line start
      // and cannot take in the rest of the text.
      if (sc.atLineStart) {
        sc.SetState(JARNEL_COFFEESCRIPT_DEFAULT);
      } else if (sc.ch == '/') {
        sc.Forward();
        // Lower-case flags belong to the expression, so "/ab/gi" is one run. The test against 0x80
        // keeps the argument of islower in the range it accepts.
        while (sc.ch < 0x80 && std::islower(sc.ch))
          sc.Forward();
        sc.SetState(JARNEL_COFFEESCRIPT_DEFAULT);
      } else if (sc.ch == '\\') {
        if (sc.chNext == '\\' || sc.chNext == '/')
          sc.Forward();
      }
      break;
    case JARNEL_COFFEESCRIPT_COMMENTBLOCK:
      if (sc.Match("###")) {
        sc.ChangeState(JARNEL_COFFEESCRIPT_COMMENT);
        sc.Forward(2);
        sc.ForwardSetState(JARNEL_COFFEESCRIPT_DEFAULT);
      } else if (sc.ch == '\\') {
        // The escaped character is skipped, so "\###" does not close the comment: only "##" is
        // left to match after it.
        sc.Forward();
      }
      break;
    case JARNEL_COFFEESCRIPT_VERBOSE_REGEX:
      if (sc.Match("///")) {
        sc.Forward(2);
        sc.ChangeState(JARNEL_COFFEESCRIPT_REGEX);
        sc.ForwardSetState(JARNEL_COFFEESCRIPT_DEFAULT);
      } else if (sc.ch == '#') {
        // The expression read so far gets its final style before the comment begins; the line
        // start test above the switch brings the state back.
        sc.ChangeState(JARNEL_COFFEESCRIPT_REGEX);
        sc.SetState(JARNEL_COFFEESCRIPT_VERBOSE_REGEX_COMMENT);
      } else if (sc.ch == '\\') {
        sc.Forward();
      }
      break;
    default:
      break;
    }

    if (sc.state == JARNEL_COFFEESCRIPT_DEFAULT) {
      if (sc.Match('@', '"')) {
        // This has to come before the identifier test, which also accepts "@". The extra step
        // stands on the opening quote, so the next turn begins after it and does not take it for
        // the closing one.
        sc.SetState(JARNEL_COFFEESCRIPT_VERBATIM);
        sc.Forward();
      } else if (IsADigit(sc.ch) || (sc.ch == '.' && IsADigit(sc.chNext))) {
        sc.SetState(lastWordWasUUID ? JARNEL_COFFEESCRIPT_UUID : JARNEL_COFFEESCRIPT_NUMBER);
        // A leading "@" is part of the word, so "@name" is looked up in the lists with its "@".
        lastWordWasUUID = false;
      } else if (setWordStart.Contains(sc.ch) || sc.ch == '@' || sc.ch == '$') {
        sc.SetState(lastWordWasUUID ? JARNEL_COFFEESCRIPT_UUID : JARNEL_COFFEESCRIPT_IDENTIFIER);
        lastWordWasUUID = false;
      } else if (sc.Match('/', '*')) {
        sc.SetState((sc.Match("/**") || sc.Match("/*!")) ? JARNEL_COFFEESCRIPT_COMMENTDOC
                                                         : JARNEL_COFFEESCRIPT_COMMENT);
        sc.Forward();
      } else if (sc.Match("///")) {
        // Tested before the single "/", which would otherwise take the first slash as the start of
        // an ordinary regular expression. The previous character plays no part here.
        sc.SetState(JARNEL_COFFEESCRIPT_VERBOSE_REGEX);
      } else if (sc.ch == '/' && (setOKBeforeRE.Contains(chPrevNonWhite) || FollowsReturnKeyword(sc, styler)) &&
                 (!setCouldBePostOp.Contains(chPrevNonWhite) || !FollowsPostfixOperator(sc, styler))) {
        sc.SetState(JARNEL_COFFEESCRIPT_REGEX);
      } else if (sc.ch == '"') {
        sc.SetState(JARNEL_COFFEESCRIPT_STRING);
      } else if (sc.ch == '\'') {
        sc.SetState(JARNEL_COFFEESCRIPT_CHARACTER);
      } else if (sc.ch == '#') {
        sc.SetState(sc.Match("###") ? JARNEL_COFFEESCRIPT_COMMENTBLOCK : JARNEL_COFFEESCRIPT_COMMENTLINE);
      } else if (isoperator(sc.ch)) {
        sc.SetState(JARNEL_COFFEESCRIPT_OPERATOR);
      }
    }

    if (!IsASpace(sc.ch) && !IsCoffeeBlankStyle(sc.state))
      chPrevNonWhite = sc.ch;
    continuationLine = false;
  }
  // The working states are never left in the document.
  if (sc.state == JARNEL_COFFEESCRIPT_VERBOSE_REGEX)
    sc.ChangeState(JARNEL_COFFEESCRIPT_REGEX);
  else if (sc.state == JARNEL_COFFEESCRIPT_VERBOSE_REGEX_COMMENT)
    sc.ChangeState(JARNEL_COFFEESCRIPT_COMMENTLINE);
  else if (sc.state == JARNEL_COFFEESCRIPT_COMMENTBLOCK)
    sc.ChangeState(JARNEL_COFFEESCRIPT_COMMENT);
  // A range that ends inside a "###" comment leaves plain COMMENT style behind. The next restart
  // backs over that style to before the "###", so the block is recognised again.
  sc.Complete();
}

bool IsCoffeeCommentLine(int line, Accessor &styler) {
  const int pos = styler.LineStart(line);
  const int eolPos = styler.LineStart(line + 1) - 1;
  for (int i = pos; i < eolPos; i++) {
    const char ch = styler[i];
    if (ch == '#')
      return true;
    if (ch == '/' && i < eolPos - 1 && styler[i + 1] == '*')
      return true;
    if (ch != ' ' && ch != '\t')
      return false;
  }
  return false;
}

void FoldCoffeeScriptDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  const int maxPos = static_cast<int>(startPos) + length;
  // The last character inside the range picks the line, so a range that ends just after a line end
  // does not take in the line below.
  const int maxLines = styler.LineFromPosition(maxPos - 1);
  const int docLines = styler.LineFromPosition(styler.Length() - 1);
  const bool foldComment = styler.GetPropertyInt("fold.coffeescript.comment") != 0;
  const bool foldCompact = styler.GetPropertyInt("fold.compact") != 0;

  // Back up to a line that is neither blank nor a comment.
  int spaceFlags = 0;
  int lineCurrent = styler.LineFromPosition(static_cast<int>(startPos));
  int indentCurrent = styler.IndentAmount(lineCurrent, &spaceFlags, nullptr);
  // When there is an earlier line, this steps back at least one, because a change on the first
  // line of the range can alter whether the line above it is a fold header.
  while (lineCurrent > 0) {
    lineCurrent--;
    indentCurrent = styler.IndentAmount(lineCurrent, &spaceFlags, nullptr);
    if (!(indentCurrent & GTK_JARNEL_FOLD_LEVEL_WHITEFLAG) && !IsCoffeeCommentLine(lineCurrent, styler))
      break;
  }
  int indentCurrentLevel = indentCurrent & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
  bool prevComment = lineCurrent >= 1 && foldComment && IsCoffeeCommentLine(lineCurrent - 1, styler);

  // The walk goes past the requested range while a comment block is still open, so the block is
  // not left with half its levels set.
  while (lineCurrent <= docLines && (lineCurrent <= maxLines || prevComment)) {
    int lev = indentCurrent;
    int lineNext = lineCurrent + 1;
    int indentNext = indentCurrent;
    if (lineNext <= docLines)
      indentNext = styler.IndentAmount(lineNext, &spaceFlags, nullptr);
    const bool comment = foldComment && IsCoffeeCommentLine(lineCurrent, styler);
    // A block needs a second comment line directly below and an indentation above the base level,
    // so a single comment line does not become a header.
    const bool commentStart = comment && !prevComment && lineNext <= docLines &&
                              IsCoffeeCommentLine(lineNext, styler) && lev > GTK_JARNEL_FOLD_LEVEL_BASE;
    const bool commentContinue = comment && prevComment;
    // A comment line leaves this at the indentation of the last code line, which is what the blank
    // lines around it go by.
    if (!comment)
      indentCurrentLevel = indentCurrent & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
    if (indentNext & GTK_JARNEL_FOLD_LEVEL_WHITEFLAG)
      indentNext = GTK_JARNEL_FOLD_LEVEL_WHITEFLAG | indentCurrentLevel;
    if (commentStart)
      lev |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
    else if (commentContinue)
      lev = lev + 1;

    // Blank and comment lines take the level of the code around them.
    while (lineNext < docLines &&
           ((indentNext & GTK_JARNEL_FOLD_LEVEL_WHITEFLAG) || IsCoffeeCommentLine(lineNext, styler))) {
      lineNext++;
      indentNext = styler.IndentAmount(lineNext, &spaceFlags, nullptr);
    }
    const int levelAfterComments = indentNext & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
    // The deeper of the code before and the code after the gap; the skipped lines choose between
    // this and levelAfterComments.
    const int levelBeforeComments = indentCurrentLevel > levelAfterComments ? indentCurrentLevel : levelAfterComments;
    int skipLevel = levelAfterComments;
    // Walking upwards lets a deeper line affect those above it. With fold.compact on, code at 4, a
    // blank, a comment at 4, a blank and code at 0, the lower blank gets 0, the comment raises
    // skipLevel to 4 and the upper blank gets 4 too, so the comment stays with the code it is
    // indented under.
    for (int skipLine = lineNext - 1; skipLine > lineCurrent; skipLine--) {
      const int skipLineIndent = styler.IndentAmount(skipLine, &spaceFlags, nullptr);
      if (foldCompact) {
        if ((skipLineIndent & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK) > levelAfterComments)
          skipLevel = levelBeforeComments;
        // The white flag is stored only under fold.compact; in the other branch a blank line gets
        // a plain level.
        styler.SetLevel(skipLine, skipLevel | (skipLineIndent & GTK_JARNEL_FOLD_LEVEL_WHITEFLAG));
      } else {
        if ((skipLineIndent & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK) > levelAfterComments &&
            !(skipLineIndent & GTK_JARNEL_FOLD_LEVEL_WHITEFLAG) && !IsCoffeeCommentLine(skipLine, styler))
          skipLevel = levelBeforeComments;
        styler.SetLevel(skipLine, skipLevel);
      }
    }

    if (!comment && !(indentCurrent & GTK_JARNEL_FOLD_LEVEL_WHITEFLAG)) {
      // A line is a header when the next code line is deeper. With indents 0, blank, 2, the blank
      // has already been skipped, so 0 is compared with 2 and the first line gets the flag.
      if ((indentCurrent & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK) < levelAfterComments)
        lev |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
    }
    prevComment = commentStart || commentContinue;
    styler.SetLevel(lineCurrent, lev);
    indentCurrent = indentNext;
    // The lines between already have their levels from the loop above, so the walk jumps straight
    // to lineNext.
    lineCurrent = lineNext;
  }
}

const char *const coffeeScriptWordListDesc[] = {"Keywords", nullptr};

} // namespace

LexerModule lmCoffeeScript(102, ColouriseCoffeeScriptDoc, "coffeescript", FoldCoffeeScriptDoc,
                           coffeeScriptWordListDesc);
