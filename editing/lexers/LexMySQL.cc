// MySQL scripts: block comments (executable ones, "/*!", are hidden
// commands), "#" and "--" line comments, strings, back-quoted identifiers,
// user and system variables, numbers, operators and words of eight keyword
// lists.  Folds BEGIN/END-style blocks, brackets and, optionally, comments.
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

bool IsAWordChar(int ch) {
  return ch < 0x80 && (std::isalnum(ch) || ch == '_');
}

bool IsAWordStart(int ch) {
  return ch < 0x80 && (std::isalpha(ch) || ch == '_');
}

bool IsANumberChar(int ch) {
  return ch < 0x80 && (std::isdigit(ch) || ch == 'e' || ch == 'E' || ch == '+' || ch == '-' || ch == '.');
}

// Gives the identifier being read the style of the first list that holds it.
void CheckForKeyword(StyleContext &sc, WordList *keywordlists[]) {
  char s[100];
  sc.GetCurrentLowered(s, sizeof(s));
  // List 4 is left out because it holds system variables, which are looked up under "@@" instead.
  // The order is the precedence: a word in lists 0 and 3 becomes a major keyword. A word in none
  // of these lists keeps its style.
  static const int listStyles[][2] = {{0, JARNEL_MYSQL_MAJORKEYWORD},
                                      {1, JARNEL_MYSQL_KEYWORD},
                                      {2, JARNEL_MYSQL_DATABASEOBJECT},
                                      {3, JARNEL_MYSQL_FUNCTION},
                                      {5, JARNEL_MYSQL_PROCEDUREKEYWORD},
                                      {6, JARNEL_MYSQL_USER1},
                                      {7, JARNEL_MYSQL_USER2},
                                      {8, JARNEL_MYSQL_USER3}};
  for (const auto &listStyle : listStyles) {
    if (keywordlists[listStyle[0]]->InList(s)) {
      sc.ChangeState(listStyle[1]);
      return;
    }
  }
}

// A step first lets the current character end the running state and then, if the state is default,
// lets it open a new one. The second half tests More because closing a string or comment moves the
// cursor one place on, possibly past the range.
void ColouriseMySQLDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  StyleContext sc(startPos, length, initStyle, styler);
  for (; sc.More(); sc.Forward()) {
    switch (sc.state) {
    case JARNEL_MYSQL_OPERATOR:
      sc.SetState(JARNEL_MYSQL_DEFAULT);
      break;
    case JARNEL_MYSQL_NUMBER:
      if (!IsANumberChar(sc.ch))
        sc.SetState(JARNEL_MYSQL_DEFAULT);
      break;
    case JARNEL_MYSQL_IDENTIFIER:
      if (!IsAWordChar(sc.ch)) {
        // SetState closes the run, so the word's style has to be settled before it. With "count"
        // in the function list, "count(" keeps the function style and "count (" goes back to
        // identifier.
        CheckForKeyword(sc, keywordlists);
        // A function name is one only when "(" follows it directly.
        if (sc.state == JARNEL_MYSQL_FUNCTION && sc.ch != '(')
          sc.ChangeState(JARNEL_MYSQL_IDENTIFIER);
        sc.SetState(JARNEL_MYSQL_DEFAULT);
      }
      break;
    case JARNEL_MYSQL_VARIABLE:
      if (!IsAWordChar(sc.ch))
        sc.SetState(JARNEL_MYSQL_DEFAULT);
      break;
    case JARNEL_MYSQL_SYSTEMVARIABLE:
      if (!IsAWordChar(sc.ch)) {
        char s[100];
        sc.GetCurrentLowered(s, sizeof(s));
        // s still begins with "@@", so s + 2 is the name: "@@version" looks up "version". The
        // length test rules out an "@@" without a name.
        if (std::strlen(s) > 2 && keywordlists[4]->InList(s + 2))
          sc.ChangeState(JARNEL_MYSQL_KNOWNSYSTEMVARIABLE);
        sc.SetState(JARNEL_MYSQL_DEFAULT);
      }
      break;
    case JARNEL_MYSQL_QUOTEDIDENTIFIER:
      if (sc.ch == '`') {
        if (sc.chNext == '`')
          sc.Forward();
        else
          sc.ForwardSetState(JARNEL_MYSQL_DEFAULT);
      }
      break;
    case JARNEL_MYSQL_COMMENT:
    case JARNEL_MYSQL_HIDDENCOMMAND:
      if (sc.Match('*', '/')) {
        sc.Forward();
        sc.ForwardSetState(JARNEL_MYSQL_DEFAULT);
      }
      break;
    case JARNEL_MYSQL_COMMENTLINE:
      if (sc.atLineStart)
        sc.SetState(JARNEL_MYSQL_DEFAULT);
      break;
    case JARNEL_MYSQL_SQSTRING:
    case JARNEL_MYSQL_DQSTRING: {
      const int quote = sc.state == JARNEL_MYSQL_SQSTRING ? '\'' : '"';
      // A backslash skips the next character and a doubled quote counts as content, so 'it\'s' and
      // 'it''s' are both one string. The other kind of quote has no effect inside.
      if (sc.ch == '\\') {
        sc.Forward();
      } else if (sc.ch == quote) {
        if (sc.chNext == quote)
          sc.Forward();
        else
          sc.ForwardSetState(JARNEL_MYSQL_DEFAULT);
      }
      break;
    }
    default:
      break;
    }

    if (sc.state == JARNEL_MYSQL_DEFAULT && sc.More()) {
      switch (sc.ch) {
      case '"':
        sc.SetState(JARNEL_MYSQL_DQSTRING);
        break;
      case '\'':
        sc.SetState(JARNEL_MYSQL_SQSTRING);
        break;
      case '#':
        sc.SetState(JARNEL_MYSQL_COMMENTLINE);
        break;
      case '`':
        sc.SetState(JARNEL_MYSQL_QUOTEDIDENTIFIER);
        break;
      case '@':
        if (sc.chNext == '@') {
          sc.SetState(JARNEL_MYSQL_SYSTEMVARIABLE);
          // Moves to the second "@". Left on the first, the next step would find the second to be
          // no word character and end the variable at once.
          sc.Forward();
        } else if (IsAWordStart(sc.chNext)) {
          sc.SetState(JARNEL_MYSQL_VARIABLE);
        } else {
          sc.SetState(JARNEL_MYSQL_OPERATOR);
        }
        break;
      default:
        if (IsADigit(sc.ch) || (sc.ch == '.' && IsADigit(sc.chNext))) {
          sc.SetState(JARNEL_MYSQL_NUMBER);
        } else if (IsAWordStart(sc.ch)) {
          sc.SetState(JARNEL_MYSQL_IDENTIFIER);
        } else if (sc.Match('/', '*')) {
          // The cursor stays on the "*" so that "/**/" closes.
          sc.SetState(JARNEL_MYSQL_COMMENT);
          sc.Forward();
          if (sc.chNext == '!') {
            sc.ChangeState(JARNEL_MYSQL_HIDDENCOMMAND);
            sc.Forward();
          }
        } else if (sc.Match('-', '-')) {
          // The two dashes are styled first and checked afterwards, with the cursor behind them: a
          // space or line end confirms the comment, while in "a--b" they turn into an operator.
          sc.SetState(JARNEL_MYSQL_COMMENTLINE);
          sc.Forward(2);
          if (!(sc.ch == ' ' || sc.ch == '\r' || sc.ch == '\n'))
            sc.ChangeState(JARNEL_MYSQL_OPERATOR);
        } else if (sc.ch < 0x80 && isoperator(sc.ch)) {
          sc.SetState(JARNEL_MYSQL_OPERATOR);
        }
        break;
      }
    }
  }
  // A word that reaches the end of the range gets no further step in the loop, so it is looked up
  // here; otherwise it would stay a plain identifier.
  if (sc.state == JARNEL_MYSQL_IDENTIFIER)
    CheckForKeyword(sc, keywordlists);
  sc.Complete();
}

// Whether the text at pos starts with word, whatever the case of its letters.
bool MatchIgnoreCase(Accessor &styler, unsigned int pos, const char *word) {
  // Only the text is lowered, so word must be given in lower case.
  for (; *word; word++, pos++) {
    if (std::tolower(static_cast<unsigned char>(styler.SafeGetCharAt(static_cast<int>(pos)))) != *word)
      return false;
  }
  return true;
}

// The level a line starts with comes from the high half of the line before, and levelNext collects
// what the line opens and closes. An "end" is held back as pending until the next token shows
// whether it stands alone or belongs to a pair such as "END IF".
void FoldMySQLDoc(unsigned int startPos, int length, int initStyle, WordList *[], Accessor &styler) {
  const bool foldComment = styler.GetPropertyInt("fold.comment") != 0;
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;
  const bool foldOnlyBegin = styler.GetPropertyInt("fold.sql.only.begin", 0) != 0;
  const unsigned int endPos = startPos + length;
  int visibleChars = 0;
  int lineCurrent = styler.LineFromPosition(static_cast<int>(startPos));
  int levelCurrent = lineCurrent > 0 ? styler.LevelAt(lineCurrent - 1) >> 16 : GTK_JARNEL_FOLD_LEVEL_BASE;
  int levelNext = levelCurrent;
  int styleNext = styler.StyleAt(static_cast<int>(startPos));
  // Starting from the incoming style keeps a comment that began before startPos from being counted
  // as a new one.
  int style = initStyle;
  // What is pending carries over line ends; the line state of each line
  // keeps it for folding that starts on the next line.
  const int pendingBefore = lineCurrent > 0 ? styler.GetLineState(lineCurrent - 1) : 0;
  bool endPending = (pendingBefore & 1) != 0;
  bool elseIfPending = (pendingBefore & 2) != 0;
  bool whenPending = (pendingBefore & 4) != 0;
  // Stops at the base, so a surplus ")" cannot push the level below it.
  const auto lower = [&levelNext]() {
    if (levelNext > GTK_JARNEL_FOLD_LEVEL_BASE)
      levelNext--;
  };
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = styler.SafeGetCharAt(static_cast<int>(i));
    const char chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    const int stylePrev = style;
    style = styleNext;
    styleNext = styler.StyleAt(static_cast<int>(i) + 1);
    const bool atEOL = (ch == '\r' && chNext != '\n') || (ch == '\n');
    switch (style) {
    case JARNEL_MYSQL_COMMENT:
      if (foldComment) {
        if (stylePrev != JARNEL_MYSQL_COMMENT)
          levelNext++;
        else if (styleNext != JARNEL_MYSQL_COMMENT && !atEOL)
          levelNext--;
      }
      break;
    case JARNEL_MYSQL_COMMENTLINE:
      // Folds set by hand: "--{" or "-- {" opens one and "--}" or "-- }" closes it.
      if (foldComment && styler.Match(static_cast<int>(i), "--")) {
        const char c2 = styler.SafeGetCharAt(static_cast<int>(i) + 2);
        const char c3 = styler.SafeGetCharAt(static_cast<int>(i) + 3);
        if (c2 == '{' || c3 == '{')
          levelNext++;
        else if (c2 == '}' || c3 == '}')
          levelNext--;
      }
      break;
    case JARNEL_MYSQL_HIDDENCOMMAND:
      if (endPending) {
        lower();
        endPending = false;
      }
      if (stylePrev != JARNEL_MYSQL_HIDDENCOMMAND)
        levelNext++;
      else if (styleNext != JARNEL_MYSQL_HIDDENCOMMAND)
        lower();
      break;
    case JARNEL_MYSQL_OPERATOR:
      // In "END;" the ";" settles the pending end and closes the block.
      if (endPending)
        lower();
      if (ch == '(')
        levelNext++;
      else if (ch == ')')
        lower();
      endPending = false;
      break;
    case JARNEL_MYSQL_MAJORKEYWORD:
    case JARNEL_MYSQL_KEYWORD:
    case JARNEL_MYSQL_FUNCTION:
    case JARNEL_MYSQL_PROCEDUREKEYWORD:
      if (style != stylePrev) {
        const bool endFound = MatchIgnoreCase(styler, i, "end");
        // The word after a pending end closes the block and is not counted itself: in "END WHILE"
        // the "WHILE" lowers the level instead of raising it. In "END END" the first closes here
        // and the second becomes pending.
        if (endPending) {
          lower();
          endPending = endFound;
        } else if (endFound) {
          endPending = true;
        } else {
          if (MatchIgnoreCase(styler, i, "begin")) {
            levelNext++;
          } else if (!foldOnlyBegin) {
            if (MatchIgnoreCase(styler, i, "while") || MatchIgnoreCase(styler, i, "loop") ||
                MatchIgnoreCase(styler, i, "repeat") || MatchIgnoreCase(styler, i, "case")) {
              levelNext++;
            } else if (MatchIgnoreCase(styler, i, "then")) {
              // The "THEN" of an "ELSEIF" or "WHEN" must not raise again, as the block is already
              // open. "IF a THEN", "ELSEIF b THEN" and "END IF;" give +1, 0 and -1.
              if (!elseIfPending && !whenPending)
                levelNext++;
              elseIfPending = false;
              whenPending = false;
            } else if (MatchIgnoreCase(styler, i, "elseif")) {
              elseIfPending = true;
            } else if (MatchIgnoreCase(styler, i, "when")) {
              whenPending = true;
            }
          }
          endPending = false;
        }
      }
      break;
    default:
      if (!std::isspace(static_cast<unsigned char>(ch)) && endPending)
        lower();
      break;
    }
    if (atEOL) {
      // The low half is the level the line starts with, the high half the level of the next line,
      // which is read back when folding resumes. A line that ends deeper than it started becomes a
      // header.
      int lev = levelCurrent | levelNext << 16;
      if (visibleChars == 0 && foldCompact)
        lev |= GTK_JARNEL_FOLD_LEVEL_WHITEFLAG;
      if (levelCurrent < levelNext)
        lev |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
      if (lev != styler.LevelAt(lineCurrent))
        styler.SetLevel(lineCurrent, lev);
      // 1, 2 and 4 are the bits read at the top, so an "END" at the end of one line still pairs
      // with the "IF" on the next.
      styler.SetLineState(lineCurrent, (endPending ? 1 : 0) | (elseIfPending ? 2 : 0) | (whenPending ? 4 : 0));
      lineCurrent++;
      levelCurrent = levelNext;
      visibleChars = 0;
    }
    if (!isspacechar(static_cast<unsigned char>(ch)))
      visibleChars++;
  }
}

// Positions match the indexes in CheckForKeyword, and 4 is the list asked for "@@" names.
const char *const mysqlWordListDesc[] = {
    "Major Keywords",     "Keywords",        "Database Objects", "Functions",       "System Variables",
    "Procedure keywords", "User Keywords 1", "User Keywords 2",  "User Keywords 3", nullptr};

} // namespace

LexerModule lmMySQL(89, ColouriseMySQLDoc, "mysql", FoldMySQLDoc, mysqlWordListDesc);
