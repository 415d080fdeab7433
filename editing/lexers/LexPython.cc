// Python: keywords, definitions, decorators, numbers, four kinds of string,
// comments and optional marking of badly indented lines; folds by indentation.
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

// What the last keyword makes of the names after it. kwClass, kwDef and kwImport are dropped after
// the next name, while kwCDef and kwCPDef last until an operator, another of these keywords or the
// line end.
enum kwType {
  kwOther,
  kwClass,
  kwDef,
  kwImport,
  kwCDef,
  kwCPDef
};

// Bit flags, joined with |: allowing both prefixes gives 3.
enum literalsAllowed {
  litNone = 0,
  litU = 1,
  litB = 2
};

// Every indicator call in the colouriser must use this number, so that clearing a range removes
// earlier marks.
constexpr int indicatorWhitespace = 1;

// A callback for IndentAmount, used when checking indentation. Folding passes nullptr instead and
// finds comment lines with IsHashCommentLine.
bool IsPyComment(Accessor &styler, int pos, int len) {
  return len > 0 && styler[pos] == '#';
}

bool IsPyStringTypeChar(int ch, int allowed) {
  return ((allowed & litB) && (ch == 'b' || ch == 'B')) || ((allowed & litU) && (ch == 'u' || ch == 'U'));
}

// The '.' is included for numbers such as 1.5 and decorators such as @a.b. The identifier state
// tests for '.' itself, because names do end there.
bool IsPythonWordChar(int ch) {
  return ch < 0x80 && (IsAlphaNumeric(ch) || ch == '.' || ch == '_');
}

// Accepts a bare quote, or one after r, u, b, ur or br in either case, with u and b subject to
// allowed. GetPyStringState must skip the same prefixes.
bool IsPyStringStart(int ch, int chNext, int chNext2, int allowed) {
  if (ch == '\'' || ch == '"')
    return true;
  if (IsPyStringTypeChar(ch, allowed)) {
    if (chNext == '"' || chNext == '\'')
      return true;
    if ((chNext == 'r' || chNext == 'R') && (chNext2 == '"' || chNext2 == '\''))
      return true;
  }
  if ((ch == 'r' || ch == 'R') && (chNext == '"' || chNext == '\''))
    return true;
  return false;
}

// The state a string opening at i starts; i moves to the last character of
// the opening.
int GetPyStringState(Accessor &styler, int i, unsigned int *nextIndex, int allowed) {
  char ch = styler.SafeGetCharAt(i);
  char chNext = styler.SafeGetCharAt(i + 1);
  if (ch == 'r' || ch == 'R') {
    i++;
    ch = styler.SafeGetCharAt(i);
    chNext = styler.SafeGetCharAt(i + 1);
  } else if (IsPyStringTypeChar(static_cast<unsigned char>(ch), allowed)) {
    if (chNext == 'r' || chNext == 'R')
      i += 2;
    else
      i += 1;
    ch = styler.SafeGetCharAt(i);
    chNext = styler.SafeGetCharAt(i + 1);
  }
  if (ch != '"' && ch != '\'') {
    *nextIndex = i + 1;
    return JARNEL_PYTHON_DEFAULT;
  }
  // All three quotes are compared, so an empty string "" followed by something else is still an
  // ordinary string with a one-character opening.
  if (ch == chNext && ch == styler.SafeGetCharAt(i + 2)) {
    *nextIndex = i + 3;
    return ch == '"' ? JARNEL_PYTHON_TRIPLEDOUBLE : JARNEL_PYTHON_TRIPLE;
  }
  *nextIndex = i + 1;
  return ch == '"' ? JARNEL_PYTHON_STRING : JARNEL_PYTHON_CHARACTER;
}

// Digits are accepted, but the colouriser tests for a number first, so no identifier is opened by
// one.
bool IsAWordStart(int ch) {
  return ch < 0x80 && (IsAlphaNumeric(ch) || ch == '_');
}

bool IsPyOperator(int ch) {
  return (ch < 0x80 && isoperator(ch)) || ch == '`';
}

// What the last word or operator before pos leaves the name after it to
// be, as styling from the start of the text leaves it: the kinds of
// "cdef" and "cpdef" end at the line end, so a pass that starts at a line
// start finds only a class, def or import keyword, or anything else.
kwType KindBefore(Accessor &styler, int pos) {
  int p = pos - 1;
  int style = JARNEL_PYTHON_DEFAULT;
  // Spaces, comments, strings and numbers are passed over until a name, keyword or operator is
  // found.
  for (; p >= 0; p--) {
    style = styler.StyleAt(p) & 31;
    if (style == JARNEL_PYTHON_WORD || style == JARNEL_PYTHON_CLASSNAME || style == JARNEL_PYTHON_DEFNAME ||
        style == JARNEL_PYTHON_OPERATOR || style == JARNEL_PYTHON_IDENTIFIER || style == JARNEL_PYTHON_WORD2)
      break;
  }
  if (p < 0 || style != JARNEL_PYTHON_WORD)
    return kwOther;
  const auto inWord = [&](int q) {
    const int ch = static_cast<unsigned char>(styler.SafeGetCharAt(q));
    // The '.' is refused although IsPythonWordChar accepts it, so that only the word itself is
    // collected.
    return (styler.StyleAt(q) & 31) == JARNEL_PYTHON_WORD && IsPythonWordChar(ch) && ch != '.';
  };
  int start = p;
  // At most nine characters are taken, which fit s with its terminator. A longer word is cut to
  // nine, still longer than "cimport", so its tail cannot pass for one of the keywords compared
  // below.
  while (start > 0 && p - start < 8 && inWord(start - 1))
    start--;
  char s[10] = "";
  for (int i = 0; start + i <= p && i < 9; i++) {
    s[i] = styler.SafeGetCharAt(start + i);
    s[i + 1] = '\0';
  }
  if (std::strcmp(s, "class") == 0)
    return kwClass;
  if (std::strcmp(s, "def") == 0)
    return kwDef;
  if (std::strcmp(s, "import") == 0 || std::strcmp(s, "cimport") == 0)
    return kwImport;
  return kwOther;
}

// At each character the loop checks indentation at a line start, settles strings at a line end,
// ends the current token and then opens a new one. kwLast links the tokens: it is set when a
// keyword ends and decides the style of the name that follows.
void ColourisePythonDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  // Taken before startPos is moved back, so the range still ends at the same place.
  const int endPos = static_cast<int>(startPos) + length;

  // Back up to a line that does not continue a string.
  int lineCurrent = styler.LineFromPosition(startPos);
  if (startPos > 0) {
    if (lineCurrent > 0) {
      lineCurrent--;
      while (lineCurrent > 0) {
        // The style of the previous line's last character tells whether a string ran over the line
        // end. Triple-quoted strings are not backed out of, because initStyle alone is enough to
        // resume inside one.
        const int s = styler.StyleAt(styler.LineStart(lineCurrent) - 1);
        if (s != JARNEL_PYTHON_STRING && s != JARNEL_PYTHON_CHARACTER && s != JARNEL_PYTHON_STRINGEOL)
          break;
        lineCurrent--;
      }
      startPos = styler.LineStart(lineCurrent);
    }
    initStyle = startPos == 0 ? static_cast<int>(JARNEL_PYTHON_DEFAULT) : styler.StyleAt(startPos - 1);
  }

  WordList &keywords = *keywordlists[0];
  WordList &keywords2 = *keywordlists[1];

  const int whingeLevel = styler.GetPropertyInt("tab.zerfa.whinge.level");
  const bool base2or8Literals = styler.GetPropertyInt("lexer.python.literals.binary", 1) != 0;
  int allowedLiterals = litNone;
  if (styler.GetPropertyInt("lexer.python.strings.u", 1))
    allowedLiterals |= litU;
  if (styler.GetPropertyInt("lexer.python.strings.b", 1))
    allowedLiterals |= litB;
  const bool stringsOverNewline = styler.GetPropertyInt("lexer.python.strings.over.newline") != 0;
  const bool keywords2NoSubIdentifiers = styler.GetPropertyInt("lexer.python.keywords2.no.sub.identifiers") != 0;

  // Only the low five bits hold the style. An unclosed string ended with its line, so the text
  // after it starts in the default state.
  initStyle = initStyle & 31;
  if (initStyle == JARNEL_PYTHON_STRINGEOL)
    initStyle = JARNEL_PYTHON_DEFAULT;

  // A name on this line may follow "class" or "def" on a line before.
  kwType kwLast = startPos > 0 ? KindBefore(styler, static_cast<int>(startPos)) : kwOther;
  int spaceFlags = 0;
  bool base_n_number = false;
  bool inContinuedString = false;
  bool indentGood = true;
  // Text from the start of colouring up to here has had its indicator set or cleared. Each later
  // range starts here and moves it on, so no gap is left between ranges.
  int startIndicator = static_cast<int>(startPos);

  StyleContext sc(startPos, endPos - startPos, initStyle, styler);

  // Must be called with sc at the start of a line. It clears the marks up to there and, if the
  // indentation is bad, leaves indentGood false so that the main loop marks the blanks once it
  // reaches the first other character. For a bad line at 40 with code at 44, the text before 40 is
  // cleared, 40 to 44 is marked and startIndicator becomes 44.
  auto checkIndentation = [&]() {
    if (whingeLevel < 1 || whingeLevel > 4)
      return;
    styler.IndentAmount(styler.LineFromPosition(sc.currentPos), &spaceFlags, IsPyComment);
    // Indexed by the property value, 1 to 4. Entry 0 is not read, because levels outside that
    // range return above.
    static const int flagForLevel[] = {0, wsInconsistent, wsSpaceTab, wsSpace, wsTab};
    indentGood = (spaceFlags & flagForLevel[whingeLevel]) == 0;
    if (!indentGood) {
      styler.SetIndicatorRange(startIndicator, sc.currentPos, indicatorWhitespace, 0);
      startIndicator = sc.currentPos;
    }
  };

  for (; sc.More(); sc.Forward()) {
    if (sc.atLineStart)
      checkIndentation();

    if (sc.atLineEnd) {
      if ((sc.state == JARNEL_PYTHON_DEFAULT) || (sc.state == JARNEL_PYTHON_TRIPLE) ||
          (sc.state == JARNEL_PYTHON_TRIPLEDOUBLE)) {
        // Colour the line end so that restyling starts cleanly.
        sc.SetState(sc.state);
      }
      if ((sc.state == JARNEL_PYTHON_STRING) || (sc.state == JARNEL_PYTHON_CHARACTER)) {
        // A string still open at the line end is restyled as a whole, unless a backslash continued
        // it or the property allows line ends in strings.
        if (!inContinuedString && !stringsOverNewline) {
          sc.ChangeState(JARNEL_PYTHON_STRINGEOL);
          sc.ForwardSetState(JARNEL_PYTHON_DEFAULT);
          // ForwardSetState may already have stepped onto the next line, past the check at the top
          // of the loop, so the check is made here.
          if (sc.atLineStart)
            checkIndentation();
        }
      }
      // A backslash carries a string over one line end only.
      inContinuedString = false;
      // The step past the line end may have reached the end of the range.
      if (!sc.More())
        break;
    }

    bool needEOLCheck = false;

    if (sc.state == JARNEL_PYTHON_OPERATOR) {
      // An operator ends the effect of the keyword before it, so in "cdef int add(int a)" the
      // names after the '(' are ordinary.
      kwLast = kwOther;
      sc.SetState(JARNEL_PYTHON_DEFAULT);
    } else if (sc.state == JARNEL_PYTHON_NUMBER) {
      // A sign after 'e' belongs to a decimal number, so 1e+5 is one token. In a hexadecimal one
      // 'e' is a digit, so 0x1e+5 is a number, an operator and a number.
      if (!IsPythonWordChar(sc.ch) &&
          !(!base_n_number && ((sc.ch == '+' || sc.ch == '-') && (sc.chPrev == 'e' || sc.chPrev == 'E')))) {
        sc.SetState(JARNEL_PYTHON_DEFAULT);
      }
    } else if (sc.state == JARNEL_PYTHON_IDENTIFIER) {
      if ((sc.ch == '.') || (!IsPythonWordChar(sc.ch))) {
        char s[100];
        sc.GetCurrent(s, sizeof(s));
        int style = JARNEL_PYTHON_IDENTIFIER;
        // "as" is a keyword here even when it is not in the word list.
        if ((kwLast == kwImport) && (std::strcmp(s, "as") == 0)) {
          style = JARNEL_PYTHON_WORD;
        } else if (keywords.InList(s)) {
          style = JARNEL_PYTHON_WORD;
        } else if (kwLast == kwClass) {
          style = JARNEL_PYTHON_CLASSNAME;
        } else if (kwLast == kwDef) {
          style = JARNEL_PYTHON_DEFNAME;
        } else if (kwLast == kwCDef || kwLast == kwCPDef) {
          int pos = static_cast<int>(sc.currentPos);
          char ch = styler.SafeGetCharAt(pos, '\0');
          while (pos < styler.Length() && (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n')) {
            pos++;
            ch = styler.SafeGetCharAt(pos, '\0');
          }
          if (ch == '(')
            style = JARNEL_PYTHON_DEFNAME;
          else if (ch == ':')
            style = JARNEL_PYTHON_CLASSNAME;
        } else if (keywords2.InList(s)) {
          if (keywords2NoSubIdentifiers) {
            // The segment start is the first character of this word, so this looks at the
            // character before it: in self.list the word "list" is not highlighted. It must be
            // read before SetState below starts a new segment.
            const int pos = static_cast<int>(styler.GetStartSegment()) - 1;
            if (pos < 0 || styler.SafeGetCharAt(pos, '\0') != '.')
              style = JARNEL_PYTHON_WORD2;
          } else {
            style = JARNEL_PYTHON_WORD2;
          }
        }
        sc.ChangeState(style);
        sc.SetState(JARNEL_PYTHON_DEFAULT);
        // Only a word styled as a keyword can set kwLast.
        if (style == JARNEL_PYTHON_WORD) {
          if (0 == std::strcmp(s, "class"))
            kwLast = kwClass;
          else if (0 == std::strcmp(s, "def"))
            kwLast = kwDef;
          else if (0 == std::strcmp(s, "import"))
            kwLast = kwImport;
          else if (0 == std::strcmp(s, "cdef"))
            kwLast = kwCDef;
          else if (0 == std::strcmp(s, "cpdef"))
            kwLast = kwCPDef;
          else if (0 == std::strcmp(s, "cimport"))
            kwLast = kwImport;
          else if (kwLast != kwCDef && kwLast != kwCPDef)
            kwLast = kwOther;
        } else if (kwLast != kwCDef && kwLast != kwCPDef) {
          kwLast = kwOther;
        }
      }
    } else if ((sc.state == JARNEL_PYTHON_COMMENTLINE) || (sc.state == JARNEL_PYTHON_COMMENTBLOCK)) {
      if (sc.ch == '\r' || sc.ch == '\n')
        sc.SetState(JARNEL_PYTHON_DEFAULT);
    } else if (sc.state == JARNEL_PYTHON_DECORATOR) {
      if (!IsPythonWordChar(sc.ch))
        sc.SetState(JARNEL_PYTHON_DEFAULT);
    } else if ((sc.state == JARNEL_PYTHON_STRING) || (sc.state == JARNEL_PYTHON_CHARACTER)) {
      // A backslash before a line end marks the string as continued, which the line-end code reads
      // on reaching that line end. Before another character it steps over it, so \" does not close
      // the string.
      if (sc.ch == '\\') {
        if ((sc.chNext == '\r') && (sc.GetRelative(2) == '\n'))
          sc.Forward();
        if (sc.chNext == '\n' || sc.chNext == '\r')
          inContinuedString = true;
        else
          sc.Forward();
      } else if ((sc.state == JARNEL_PYTHON_STRING) && (sc.ch == '"')) {
        sc.ForwardSetState(JARNEL_PYTHON_DEFAULT);
        needEOLCheck = true;
      } else if ((sc.state == JARNEL_PYTHON_CHARACTER) && (sc.ch == '\'')) {
        sc.ForwardSetState(JARNEL_PYTHON_DEFAULT);
        needEOLCheck = true;
      }
    } else if (sc.state == JARNEL_PYTHON_TRIPLE) {
      if (sc.ch == '\\') {
        sc.Forward();
      } else if (sc.Match("'''")) {
        // Two steps reach the third quote, and ForwardSetState then moves past it, so all three
        // keep the string's style.
        sc.Forward();
        sc.Forward();
        sc.ForwardSetState(JARNEL_PYTHON_DEFAULT);
        needEOLCheck = true;
      }
    } else if (sc.state == JARNEL_PYTHON_TRIPLEDOUBLE) {
      if (sc.ch == '\\') {
        sc.Forward();
      } else if (sc.Match("\"\"\"")) {
        sc.Forward();
        sc.Forward();
        sc.ForwardSetState(JARNEL_PYTHON_DEFAULT);
        needEOLCheck = true;
      }
    }
    (void)needEOLCheck;

    // The first character other than a space or tab ends the indentation. A line end counts too,
    // so a line of blanks is marked as well.
    if (!indentGood && !IsASpaceOrTab(sc.ch)) {
      styler.SetIndicatorRange(startIndicator, sc.currentPos, indicatorWhitespace, 1);
      startIndicator = sc.currentPos;
      indentGood = true;
    }

    if (sc.atLineEnd && (kwLast == kwCDef || kwLast == kwCPDef))
      kwLast = kwOther;

    if (sc.state == JARNEL_PYTHON_DEFAULT) {
      if (IsADigit(sc.ch) || (sc.ch == '.' && IsADigit(sc.chNext))) {
        if (sc.ch == '0' && (sc.chNext == 'x' || sc.chNext == 'X')) {
          base_n_number = true;
          sc.SetState(JARNEL_PYTHON_NUMBER);
        } else if (sc.ch == '0' && (sc.chNext == 'o' || sc.chNext == 'O' || sc.chNext == 'b' || sc.chNext == 'B')) {
          // With the property off, 0b1 is styled as the number 0 and the identifier b1.
          if (base2or8Literals) {
            base_n_number = true;
            sc.SetState(JARNEL_PYTHON_NUMBER);
          } else {
            sc.SetState(JARNEL_PYTHON_NUMBER);
            sc.ForwardSetState(JARNEL_PYTHON_IDENTIFIER);
          }
        } else {
          // The flag outlives the number that set it, so it must be cleared for each decimal one.
          base_n_number = false;
          sc.SetState(JARNEL_PYTHON_NUMBER);
        }
      } else if (IsPyOperator(sc.ch)) {
        sc.SetState(JARNEL_PYTHON_OPERATOR);
      } else if (sc.ch == '#') {
        sc.SetState(sc.chNext == '#' ? JARNEL_PYTHON_COMMENTBLOCK : JARNEL_PYTHON_COMMENTLINE);
      } else if (sc.ch == '@') {
        sc.SetState(JARNEL_PYTHON_DECORATOR);
      } else if (IsPyStringStart(sc.ch, sc.chNext, sc.GetRelative(2), allowedLiterals)) {
        unsigned int nextIndex = 0;
        sc.SetState(GetPyStringState(styler, sc.currentPos, &nextIndex, allowedLiterals));
        // sc stops on the last character of the opening and the loop's own step moves past it. For
        // """ at 10, nextIndex is 13 and sc stops at 12, so the opening quotes are not read as a
        // closing.
        while (nextIndex > (sc.currentPos + 1) && sc.More())
          sc.Forward();
      } else if (IsAWordStart(sc.ch)) {
        sc.SetState(JARNEL_PYTHON_IDENTIFIER);
      }
    }
  }
  // Clears old marks from the last marked or cleared place to the end.
  styler.SetIndicatorRange(startIndicator, sc.currentPos, indicatorWhitespace, 0);
  sc.Complete();
}

// True only if nothing but spaces and tabs comes before the '#'. A blank line gives false.
bool IsHashCommentLine(int line, Accessor &styler) {
  const int pos = styler.LineStart(line);
  const int end = styler.LineStart(line + 1);
  for (int i = pos; i < end; i++) {
    const char ch = styler[i];
    if (ch == '\r' || ch == '\n')
      return false;
    if (ch == '#')
      return true;
    if (ch != ' ' && ch != '\t')
      return false;
  }
  return false;
}

// Looks only at the line's first character, so a string that opens further along the line does not
// count.
bool IsQuoteLine(int line, Accessor &styler) {
  const int style = styler.StyleAt(styler.LineStart(line)) & 31;
  return style == JARNEL_PYTHON_TRIPLE || style == JARNEL_PYTHON_TRIPLEDOUBLE;
}

// Levels come from indentation, but strings are found by their styles, so the text must be
// coloured first. Each pass settles one line of code or string, along with the blank and comment
// lines after it.
void FoldPythonDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  const int maxPos = static_cast<int>(startPos) + length;
  // A range that reaches the end of the text includes the line at that position, even an empty
  // one. Otherwise the last line is that of the range's last character.
  const int maxLines =
      (maxPos == styler.Length()) ? styler.LineFromPosition(maxPos) : styler.LineFromPosition(maxPos - 1);
  const int docLines = styler.LineFromPosition(styler.Length());
  const bool foldQuotes = styler.GetPropertyInt("fold.quotes.python") != 0;
  const bool foldCompact = styler.GetPropertyInt("fold.compact") != 0;

  // Back up to a line that is neither blank, a comment nor inside a string.
  int spaceFlags = 0;
  int lineCurrent = styler.LineFromPosition(startPos);
  int indentCurrent = styler.IndentAmount(lineCurrent, &spaceFlags, nullptr);
  // At least one line is backed over where there is one, because whether a line is a fold header
  // depends on the indentation of the line after it.
  while (lineCurrent > 0) {
    lineCurrent--;
    indentCurrent = styler.IndentAmount(lineCurrent, &spaceFlags, nullptr);
    if (!(indentCurrent & GTK_JARNEL_FOLD_LEVEL_WHITEFLAG) && !IsHashCommentLine(lineCurrent, styler) &&
        !IsQuoteLine(lineCurrent, styler))
      break;
  }
  int indentCurrentLevel = indentCurrent & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;

  int prev_state = JARNEL_PYTHON_DEFAULT & 31;
  if (lineCurrent >= 1)
    prev_state = styler.StyleAt(styler.LineStart(lineCurrent) - 1) & 31;
  // The character before the line start tells whether a string is already open as the line begins.
  int prevQuote = foldQuotes && lineCurrent >= 1 &&
                  (prev_state == JARNEL_PYTHON_TRIPLE || prev_state == JARNEL_PYTHON_TRIPLEDOUBLE);

  // The loop runs past the range while a string is open, so its lines are levelled together, but
  // it does not pass the end of the document.
  while (!(lineCurrent > docLines) && (!(lineCurrent > maxLines) || prevQuote)) {
    int lev = indentCurrent;
    int lineNext = lineCurrent + 1;
    int indentNext = indentCurrent;
    int quote = false;
    if (lineNext <= docLines) {
      indentNext = styler.IndentAmount(lineNext, &spaceFlags, nullptr);
      // An empty last line has no character to look at, so the last one of the text is used.
      const int lookAtPos =
          (styler.LineStart(lineNext) == styler.Length()) ? styler.Length() - 1 : styler.LineStart(lineNext);
      const int style = styler.StyleAt(lookAtPos) & 31;
      quote = foldQuotes && ((style == JARNEL_PYTHON_TRIPLE) || (style == JARNEL_PYTHON_TRIPLEDOUBLE));
    }
    const int quote_start = (quote && !prevQuote);
    const int quote_continue = (quote && prevQuote);
    // Inside a string the level stays that of the line that opened it, so the indentation of the
    // string's own text does not affect folding.
    if (!quote || !prevQuote)
      indentCurrentLevel = indentCurrent & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
    if (quote)
      indentNext = indentCurrentLevel;
    if (indentNext & GTK_JARNEL_FOLD_LEVEL_WHITEFLAG)
      indentNext = GTK_JARNEL_FOLD_LEVEL_WHITEFLAG | indentCurrentLevel;

    if (quote_start) {
      lev = lev | GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
    } else if (quote_continue || prevQuote) {
      lev = lev + 1;
    }

    // Blank and comment lines take the level of the code that follows.
    if (!quote) {
      while ((lineNext < docLines) &&
             ((indentNext & GTK_JARNEL_FOLD_LEVEL_WHITEFLAG) || IsHashCommentLine(lineNext, styler))) {
        lineNext++;
        indentNext = styler.IndentAmount(lineNext, &spaceFlags, nullptr);
      }
    }

    // The skipped lines take their level from the code after them or, if they are indented deeper,
    // from the deeper of the code on either side.
    const int levelAfterComments = indentNext & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
    const int levelBeforeComments = indentCurrentLevel > levelAfterComments ? indentCurrentLevel : levelAfterComments;

    int skipLine = lineNext;
    int skipLevel = levelAfterComments;
    // Skipped lines are walked upwards. With compact folding, take code indented by 4, then
    // comments indented by 4 and by 0, then code at 0. The lower comment gets level 0. The upper
    // one is deeper than the code that follows, so it and any skipped line above it get level 4.
    while (--skipLine > lineCurrent) {
      const int skipLineIndent = styler.IndentAmount(skipLine, &spaceFlags, nullptr);
      if (foldCompact) {
        if ((skipLineIndent & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK) > levelAfterComments)
          skipLevel = levelBeforeComments;
        const int whiteFlag = skipLineIndent & GTK_JARNEL_FOLD_LEVEL_WHITEFLAG;
        styler.SetLevel(skipLine, skipLevel | whiteFlag);
      } else {
        styler.SetLevel(skipLine, skipLevel);
      }
    }

    // By now indentNext belongs to the next code line, if there is one, so blank and comment lines
    // in between do not stop a line from becoming a header.
    if (!quote && !(indentCurrent & GTK_JARNEL_FOLD_LEVEL_WHITEFLAG)) {
      if ((indentCurrent & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK) < (indentNext & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK))
        lev |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
    }

    prevQuote = quote;
    if (!foldCompact)
      lev = lev & ~GTK_JARNEL_FOLD_LEVEL_WHITEFLAG;
    styler.SetLevel(lineCurrent, lev);

    // The lines in between have their levels already, so the loop jumps straight to lineNext.
    indentCurrent = indentNext;
    lineCurrent = lineNext;
  }
}

// The order matches the colouriser's use: the first list holds keywords, the second names to
// highlight.
const char *const pythonWordListDesc[] = {"Keywords", "Highlighted identifiers", nullptr};

} // namespace

LexerModule lmPython(2, ColourisePythonDoc, "python", FoldPythonDoc, pythonWordListDesc);
