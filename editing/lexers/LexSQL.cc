// SQL, PL/SQL and SQL*Plus: a class lexer with typed options that folds by
// statement structure and remembers a statement state per line.
#include <cctype>
#include <cstring>
#include <string>

#include "CharacterSet.h"
#include "ILexer.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "OptionSet.h"
#include "SparseState.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

// Bytes of 0x80 and above end a word. With sqlAllowDottedWord, "dbms_output.put_line" is a single
// identifier and is looked up whole in the word lists; without it, the run ends at the dot.
bool IsAWordChar(int ch, bool sqlAllowDottedWord) {
  if (!sqlAllowDottedWord)
    return ch < 0x80 && (IsAlphaNumeric(ch) || ch == '_');
  return ch < 0x80 && (IsAlphaNumeric(ch) || ch == '_' || ch == '.');
}

// Upper-case letters and digits are not accepted, so they end a documentation keyword. In "@Param"
// the run stops at "P", before any name has been collected.
bool IsADoxygenChar(int ch) {
  return (IsLowerCase(ch) || ch == '$' || ch == '@' || ch == '\\' || ch == '&' || ch == '<' || ch == '>' || ch == '#' ||
          ch == '{' || ch == '}' || ch == '[' || ch == ']');
}

bool IsAWordStart(int ch) {
  return ch < 0x80 && (std::isalpha(ch) || ch == '_');
}

// Signs and "e" are accepted anywhere in the run, so "1.5e-3" stays one number. The order of the
// characters is not checked.
bool IsANumberChar(int ch) {
  return ch < 0x80 && (IsADigit(ch) || ch == 'e' || ch == 'E' || ch == '.' || ch == '-' || ch == '+');
}

// Fold uses this to ignore ";" inside comments, which must not end a statement. The two SQL*Plus
// line styles are not counted as comments here.
bool IsCommentStyle(int style) {
  switch (style) {
  case JARNEL_SQL_COMMENT:
  case JARNEL_SQL_COMMENTDOC:
  case JARNEL_SQL_COMMENTLINE:
  case JARNEL_SQL_COMMENTLINEDOC:
  case JARNEL_SQL_COMMENTDOCKEYWORD:
  case JARNEL_SQL_COMMENTDOCKEYWORDERROR:
    return true;
  default:
    return false;
  }
}

// The keyword styles belong in this set. Without them, "@param" inside a documentation comment
// would look like the end of one comment and the start of another, and Fold would change the level
// in the middle.
bool IsStreamCommentStyle(int style) {
  return style == JARNEL_SQL_COMMENT || style == JARNEL_SQL_COMMENTDOC || style == JARNEL_SQL_COMMENTDOCKEYWORD ||
         style == JARNEL_SQL_COMMENTDOCKEYWORDERROR;
}

// The statement state of one line.
class SQLStates {
public:
  void Set(int lineNumber, unsigned short int sqlStatesLine) { sqlStatement.Set(lineNumber, sqlStatesLine); }
  // Like the other setters below, this returns a changed copy and stores nothing. The caller must
  // assign the result, and the state outlives the pass only through Set.
  unsigned short int IgnoreWhen(unsigned short int s, bool enable) { return Flag(s, MASK_IGNORE_WHEN, enable); }
  unsigned short int IntoCondition(unsigned short int s, bool enable) { return Flag(s, MASK_INTO_CONDITION, enable); }
  unsigned short int IntoExceptionBlock(unsigned short int s, bool enable) {
    return Flag(s, MASK_INTO_EXCEPTION, enable);
  }
  unsigned short int IntoDeclareBlock(unsigned short int s, bool enable) { return Flag(s, MASK_INTO_DECLARE, enable); }
  unsigned short int IntoMergeStatement(unsigned short int s, bool enable) {
    return Flag(s, MASK_MERGE_STATEMENT, enable);
  }
  // While this flag is set, a CASE or MERGE has been opened but no arm has a fold level of its own
  // yet. The closing code tests it to decide between dropping one level and two.
  unsigned short int CaseMergeWithoutWhenFound(unsigned short int s, bool enable) {
    return Flag(s, MASK_CASE_MERGE_WITHOUT_WHEN_FOUND, enable);
  }
  unsigned short int IntoSelectStatementOrAssignment(unsigned short int s, bool found) {
    return Flag(s, MASK_INTO_SELECT_STATEMENT_OR_ASSIGNEMENT, found);
  }
  // The nesting depth sits in the low nine bits of the state, so adding one to the whole value
  // raises it. It stops at 511, because one more step would carry into the 0x0200 flag.
  unsigned short int BeginCaseBlock(unsigned short int s) {
    if ((s & MASK_NESTED_CASES) < MASK_NESTED_CASES)
      s++;
    return s;
  }
  // Stops at zero. With depth 0 and only the 0x0200 flag set, subtracting one would give 0x01FF,
  // which clears the flag and reads as 511 open cases.
  unsigned short int EndCaseBlock(unsigned short int s) {
    if ((s & MASK_NESTED_CASES) > 0)
      s--;
    return s;
  }
  bool IsIgnoreWhen(unsigned short int s) { return (s & MASK_IGNORE_WHEN) != 0; }
  bool IsIntoCondition(unsigned short int s) { return (s & MASK_INTO_CONDITION) != 0; }
  bool IsIntoCaseBlock(unsigned short int s) { return (s & MASK_NESTED_CASES) != 0; }
  bool IsIntoExceptionBlock(unsigned short int s) { return (s & MASK_INTO_EXCEPTION) != 0; }
  bool IsIntoSelectStatementOrAssignment(unsigned short int s) {
    return (s & MASK_INTO_SELECT_STATEMENT_OR_ASSIGNEMENT) != 0;
  }
  bool IsCaseMergeWithoutWhenFound(unsigned short int s) { return (s & MASK_CASE_MERGE_WITHOUT_WHEN_FOUND) != 0; }
  bool IsIntoDeclareBlock(unsigned short int s) { return (s & MASK_INTO_DECLARE) != 0; }
  bool IsIntoMergeStatement(unsigned short int s) { return (s & MASK_MERGE_STATEMENT) != 0; }
  unsigned short int ForLine(int lineNumber) { return sqlStatement.ValueAt(lineNumber); }

private:
  // The operands are promoted to int, but "s" has no bits above the sixteenth, so the result fits
  // the return type again.
  static unsigned short int Flag(unsigned short int s, unsigned short int mask, bool enable) {
    return enable ? (s | mask) : (s & ~mask);
  }
  // Kept between calls to Fold, so a pass that starts in the middle of a document can pick up an
  // unfinished statement.
  SparseState<unsigned short int> sqlStatement;
  // Nine counter bits and seven flags fill all sixteen bits. A further flag needs a wider type in
  // every signature of this class, and the counter must stay lowest for the arithmetic on it to
  // work.
  enum : unsigned short int {
    MASK_NESTED_CASES = 0x01FF,
    MASK_INTO_SELECT_STATEMENT_OR_ASSIGNEMENT = 0x0200,
    MASK_CASE_MERGE_WITHOUT_WHEN_FOUND = 0x0400,
    MASK_MERGE_STATEMENT = 0x0800,
    MASK_INTO_DECLARE = 0x1000,
    MASK_INTO_EXCEPTION = 0x2000,
    MASK_INTO_CONDITION = 0x4000,
    MASK_IGNORE_WHEN = 0x8000
  };
};

// Everything is off by default, so Fold returns at once until the "fold" property is set.
struct OptionsSQL {
  bool fold = false;
  bool foldAtElse = false;
  bool foldComment = false;
  bool foldCompact = false;
  bool foldOnlyBegin = false;
  bool sqlBackticksIdentifier = false;
  bool sqlNumbersignComment = false;
  bool sqlBackslashEscapes = false;
  bool sqlAllowDottedWord = false;
};

// The order must match the indexes in WordListSet: entry 0 is keywords1 and entry 7 is kw_user4.
// The closing nullptr marks the end of the array.
const char *const sqlWordListDesc[] = {"Keywords",        "Database Objects", "PLDoc",
                                       "SQL*Plus",        "User Keywords 1",  "User Keywords 2",
                                       "User Keywords 3", "User Keywords 4",  nullptr};

// Ties property names to members of OptionsSQL. It holds no option values itself; PropertySet is
// handed the OptionsSQL object to write to.
struct OptionSetSQL : public OptionSet<OptionsSQL> {
  OptionSetSQL() {
    DefineProperty("fold", &OptionsSQL::fold);
    DefineProperty("fold.sql.at.else", &OptionsSQL::foldAtElse,
                   "This option enables SQL folding on a \"ELSE\" and \"ELSIF\" line of an IF statement.");
    DefineProperty("fold.comment", &OptionsSQL::foldComment);
    DefineProperty("fold.compact", &OptionsSQL::foldCompact);
    DefineProperty("fold.sql.only.begin", &OptionsSQL::foldOnlyBegin);
    DefineProperty("lexer.sql.backticks.identifier", &OptionsSQL::sqlBackticksIdentifier);
    DefineProperty("lexer.sql.numbersign.comment", &OptionsSQL::sqlNumbersignComment,
                   "If \"lexer.sql.numbersign.comment\" property is set to 0 a line beginning with '#' will not "
                   "be a comment.");
    DefineProperty("sql.backslash.escapes", &OptionsSQL::sqlBackslashEscapes,
                   "Enables backslash as an escape character in SQL.");
    DefineProperty("lexer.sql.allow.dotted.word", &OptionsSQL::sqlAllowDottedWord,
                   "Set to 1 to colourise recognized words with dots (recommended for Oracle PL/SQL objects).");
    DefineWordListSets(sqlWordListDesc);
  }
};

// Options, word lists and line states live in the object and carry over from call to call. Lex has
// to style a range before Fold runs on it, since Fold recognises keywords, operators and comments
// by their styles.
class LexerSQL : public ILexer {
public:
  int Version() const override { return 0; }
  // The object deletes itself, so it must come from new, as in LexerFactorySQL. The private
  // destructor keeps outside code from deleting a LexerSQL directly or placing one on the stack.
  void Release() override { delete this; }
  const char *PropertyNames() override { return osSQL.PropertyNames(); }
  int PropertyType(const char *name) override { return osSQL.PropertyType(name); }
  const char *DescribeProperty(const char *name) override { return osSQL.DescribeProperty(name); }
  // Turns the bool from OptionSet into the same pair of results that WordListSet gives: 0 for true
  // and -1 for false.
  int PropertySet(const char *key, const char *val) override { return osSQL.PropertySet(&options, key, val) ? 0 : -1; }
  const char *DescribeWordListSets() override { return osSQL.DescribeWordListSets(); }
  int WordListSet(int n, const char *wl) override;
  void Lex(unsigned int startPos, int length, int initStyle, IDocument *pAccess) override;
  void Fold(unsigned int startPos, int length, int initStyle, IDocument *pAccess) override;
  void *PrivateCall(int, void *) override { return nullptr; }

  static ILexer *LexerFactorySQL() { return new LexerSQL(); }

private:
  virtual ~LexerSQL() = default;
  bool IsCommentLine(int line, LexAccessor &styler);

  OptionsSQL options;
  OptionSetSQL osSQL;
  SQLStates sqlStates;
  WordList keywords1, keywords2, kw_pldoc, kw_sqlplus, kw_user1, kw_user2, kw_user3, kw_user4;
};

// Returns 0 when the list changed, and -1 when the index is unknown or the new words equal the
// current ones.
int LexerSQL::WordListSet(int n, const char *wl) {
  WordList *wordListN = nullptr;
  switch (n) {
  case 0:
    wordListN = &keywords1;
    break;
  case 1:
    wordListN = &keywords2;
    break;
  case 2:
    wordListN = &kw_pldoc;
    break;
  case 3:
    wordListN = &kw_sqlplus;
    break;
  case 4:
    wordListN = &kw_user1;
    break;
  case 5:
    wordListN = &kw_user2;
    break;
  case 6:
    wordListN = &kw_user3;
    break;
  case 7:
    wordListN = &kw_user4;
    break;
  default:
    return -1;
  }
  // The text is parsed into a temporary list first, so the comparison is between lists of words
  // and an equal list leaves the member untouched.
  WordList wlNew;
  wlNew.Set(wl);
  if (*wordListN != wlNew) {
    wordListN->Set(wl);
    return 0;
  }
  return -1;
}

// A state machine that handles each character in two steps. The switch decides whether the running
// token ends here; if that leaves the default state, the block after it may start a new token on
// the same character. In "a+b" the "+" ends the identifier and starts the operator in one pass.
void LexerSQL::Lex(unsigned int startPos, int length, int initStyle, IDocument *pAccess) {
  LexAccessor styler(pAccess);
  StyleContext sc(startPos, length, initStyle, styler);
  // A range may begin inside a documentation keyword, before any "@" has been seen in this call.
  // The initial value then lets the keyword fall back to the documentation comment.
  int styleBeforeDCKeyword = JARNEL_SQL_COMMENTDOC;
  for (; sc.More(); sc.Forward()) {
    switch (sc.state) {
    case JARNEL_SQL_OPERATOR:
      sc.SetState(JARNEL_SQL_DEFAULT);
      break;
    case JARNEL_SQL_NUMBER:
      if (!IsANumberChar(sc.ch))
        sc.SetState(JARNEL_SQL_DEFAULT);
      break;
    case JARNEL_SQL_IDENTIFIER:
      if (!IsAWordChar(sc.ch, options.sqlAllowDottedWord)) {
        int nextState = JARNEL_SQL_DEFAULT;
        char s[1000];
        // The word is compared in lower case, so the entries in the lists must be lower case to
        // match.
        sc.GetCurrentLowered(s, sizeof(s));
        // The first matching list wins. A word in both keywords1 and keywords2 gets
        // JARNEL_SQL_WORD, the style Fold looks for. ChangeState restyles the word from its start,
        // and a word found in no list stays an identifier.
        if (keywords1.InList(s)) {
          sc.ChangeState(JARNEL_SQL_WORD);
        } else if (keywords2.InList(s)) {
          sc.ChangeState(JARNEL_SQL_WORD2);
        } else if (kw_sqlplus.InListAbbreviated(s, '~')) {
          sc.ChangeState(JARNEL_SQL_SQLPLUS);
          // The list entries may mark their shortest abbreviation with "~", so "rem" and "remark"
          // can both match; that is why only three letters are compared. The rest of the line then
          // becomes a comment, or prompt text for "pro".
          if (std::strncmp(s, "rem", 3) == 0)
            nextState = JARNEL_SQL_SQLPLUS_COMMENT;
          else if (std::strncmp(s, "pro", 3) == 0)
            nextState = JARNEL_SQL_SQLPLUS_PROMPT;
        } else if (kw_user1.InList(s)) {
          sc.ChangeState(JARNEL_SQL_USER1);
        } else if (kw_user2.InList(s)) {
          sc.ChangeState(JARNEL_SQL_USER2);
        } else if (kw_user3.InList(s)) {
          sc.ChangeState(JARNEL_SQL_USER3);
        } else if (kw_user4.InList(s)) {
          sc.ChangeState(JARNEL_SQL_USER4);
        }
        sc.SetState(nextState);
      }
      break;
    case JARNEL_SQL_QUOTEDIDENTIFIER:
      // A doubled backtick stays inside the identifier: Forward moves to the second one and the
      // loop steps past it. A single one ends the identifier after itself.
      if (sc.ch == '`') {
        if (sc.chNext == '`')
          sc.Forward();
        else
          sc.ForwardSetState(JARNEL_SQL_DEFAULT);
      }
      break;
    case JARNEL_SQL_COMMENT:
      if (sc.Match('*', '/')) {
        // Forward moves onto the "/" and ForwardSetState moves past it, so both closing characters
        // keep the comment style. The character after them can start a token in this same pass.
        sc.Forward();
        sc.ForwardSetState(JARNEL_SQL_DEFAULT);
      }
      break;
    case JARNEL_SQL_COMMENTDOC:
      if (sc.Match('*', '/')) {
        sc.Forward();
        sc.ForwardSetState(JARNEL_SQL_DEFAULT);
      } else if (sc.ch == '@' || sc.ch == '\\') {
        // Doxygen-like keywords: preceded by blank or "*", followed by a non-blank.
        if ((IsASpace(sc.chPrev) || sc.chPrev == '*') && (!IsASpace(sc.chNext))) {
          styleBeforeDCKeyword = JARNEL_SQL_COMMENTDOC;
          sc.SetState(JARNEL_SQL_COMMENTDOCKEYWORD);
        }
      }
      break;
    case JARNEL_SQL_COMMENTLINE:
    case JARNEL_SQL_COMMENTLINEDOC:
    case JARNEL_SQL_SQLPLUS_COMMENT:
    case JARNEL_SQL_SQLPLUS_PROMPT:
      // The state ends at the first character of the next line, so the line end still carries the
      // comment or prompt style.
      if (sc.atLineStart)
        sc.SetState(JARNEL_SQL_DEFAULT);
      break;
    case JARNEL_SQL_COMMENTDOCKEYWORD:
      if ((styleBeforeDCKeyword == JARNEL_SQL_COMMENTDOC) && sc.Match('*', '/')) {
        sc.ChangeState(JARNEL_SQL_COMMENTDOCKEYWORDERROR);
        sc.Forward();
        sc.ForwardSetState(JARNEL_SQL_DEFAULT);
      } else if (!IsADoxygenChar(sc.ch)) {
        char s[100];
        sc.GetCurrentLowered(s, sizeof(s));
        // "s + 1" skips the leading "@" or backslash. A known keyword must also be followed by
        // white space, so "@param:" is marked as an error.
        if (!IsASpace(sc.ch) || !kw_pldoc.InList(s + 1))
          sc.ChangeState(JARNEL_SQL_COMMENTDOCKEYWORDERROR);
        sc.SetState(styleBeforeDCKeyword);
      }
      break;
    case JARNEL_SQL_CHARACTER:
      // With the option on, the character after a backslash is skipped, so 'it\'s' is one literal.
      // With it off, a backslash is ordinary text and 'C:\' ends at its second quote.
      if (options.sqlBackslashEscapes && sc.ch == '\\') {
        sc.Forward();
      } else if (sc.ch == '\'') {
        // Two quotes in a row stand for one quote inside the literal, so 'it''s' does not end in
        // the middle.
        if (sc.chNext == '\'')
          sc.Forward();
        else
          sc.ForwardSetState(JARNEL_SQL_DEFAULT);
      }
      break;
    case JARNEL_SQL_STRING:
      // The backslash escape in double-quoted strings does not depend on sqlBackslashEscapes.
      if (sc.ch == '\\') {
        sc.Forward();
      } else if (sc.ch == '"') {
        if (sc.chNext == '"')
          sc.Forward();
        else
          sc.ForwardSetState(JARNEL_SQL_DEFAULT);
      }
      break;
    }

    if (sc.state == JARNEL_SQL_DEFAULT) {
      // A leading dot counts as a number only before a digit: ".5" is a number, while the dot in
      // "a.b" can become an operator.
      if (IsADigit(sc.ch) || (sc.ch == '.' && IsADigit(sc.chNext))) {
        sc.SetState(JARNEL_SQL_NUMBER);
      } else if (IsAWordStart(sc.ch)) {
        sc.SetState(JARNEL_SQL_IDENTIFIER);
      } else if (sc.ch == '"') {
        sc.SetState(JARNEL_SQL_STRING);
      } else if (sc.ch == '#' && options.sqlNumbersignComment) {
        sc.SetState(JARNEL_SQL_COMMENTLINEDOC);
      } else if (sc.ch == '\'') {
        sc.SetState(JARNEL_SQL_CHARACTER);
      } else if (sc.Match('-', '-')) {
        sc.SetState(JARNEL_SQL_COMMENTLINE);
      } else if (sc.Match('/', '*')) {
        if (sc.Match("/**") || sc.Match("/*!"))
          sc.SetState(JARNEL_SQL_COMMENTDOC);
        else
          sc.SetState(JARNEL_SQL_COMMENT);
        sc.Forward();
      } else if (sc.ch == '`' && options.sqlBackticksIdentifier) {
        sc.SetState(JARNEL_SQL_QUOTEDIDENTIFIER);
      } else if (isoperator(sc.ch)) {
        sc.SetState(JARNEL_SQL_OPERATOR);
      }
    }
  }
  sc.Complete();
}

// True when "--" is the first thing on the line after blanks and tabs. Code before the dashes, or
// an empty line, gives false. eol_pos is the line's last character, so for "--" plus a line feed
// it is 2 and the loop still tests position 0.
bool LexerSQL::IsCommentLine(int line, LexAccessor &styler) {
  const int pos = styler.LineStart(line);
  const int eol_pos = styler.LineStart(line + 1) - 1;
  for (int i = pos; i + 1 < eol_pos; i++) {
    const int style = styler.StyleAt(i);
    if (style == JARNEL_SQL_COMMENTLINE && styler.Match(i, "--"))
      return true;
    if (!IsASpaceOrTab(styler[i]))
      return false;
  }
  return false;
}

// Walks the range once, one character at a time. levelCurrent is the level the line will get and
// levelNext the level the following line starts with; a line becomes a fold header when the second
// is higher. Openers raise levelNext, closers lower it, and a line that closes one block and opens
// another lowers levelCurrent too.
void LexerSQL::Fold(unsigned int startPos, int length, int initStyle, IDocument *pAccess) {
  if (!options.fold)
    return;
  LexAccessor styler(pAccess);
  unsigned int endPos = startPos + length;
  int visibleChars = 0;
  int lineCurrent = styler.LineFromPosition(startPos);
  if (lineCurrent > 0) {
    // Redo the line before, whose fold state an edit may have broken; the
    // style before the range moves back with it.
    lineCurrent--;
    startPos = styler.LineStart(lineCurrent);
    initStyle = startPos > 0 ? styler.StyleAt(startPos - 1) : 0;
  }
  int levelCurrent = GTK_JARNEL_FOLD_LEVEL_BASE;
  // The upper half of a stored level holds the level at which the next line starts, so the line
  // above supplies the starting value.
  if (lineCurrent > 0)
    levelCurrent = styler.LevelAt(lineCurrent - 1) >> 16;
  int levelNext = levelCurrent;
  char chNext = styler[startPos];
  int styleNext = styler.StyleAt(startPos);
  int style = initStyle;
  bool endFound = false;
  bool isUnfoldingIgnored = false;
  // A statement found in the line: further statements on it do not fold.
  bool statementFound = false;
  unsigned short int sqlStatesCurrentLine = 0;
  if (!options.foldOnlyBegin)
    sqlStatesCurrentLine = sqlStates.ForLine(lineCurrent);
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(i + 1);
    const int stylePrev = style;
    style = styleNext;
    styleNext = styler.StyleAt(i + 1);
    const bool atEOL = (ch == '\r' && chNext != '\n') || (ch == '\n');
    if (atEOL || (!IsCommentStyle(style) && ch == ';')) {
      // END IF, END LOOP and END CASE clear endFound when their second word is read. If it is
      // still set here, the END stood alone and closed a block, so WHEN may fold again.
      if (endFound) {
        // Maybe this is the end of an exception block.
        sqlStatesCurrentLine = sqlStates.IntoExceptionBlock(sqlStatesCurrentLine, false);
      }
      endFound = false;
      isUnfoldingIgnored = false;
    }
    if (!IsCommentStyle(style) && ch == ';') {
      if (sqlStates.IsIntoMergeStatement(sqlStatesCurrentLine)) {
        // An ELSE/WHEN-less MERGE closes one level, otherwise two.
        if (sqlStates.IsCaseMergeWithoutWhenFound(sqlStatesCurrentLine))
          levelNext--;
        else
          levelNext -= 2;
        sqlStatesCurrentLine = sqlStates.IntoMergeStatement(sqlStatesCurrentLine, false);
      }
      // A SELECT ends at the semicolon, so a later END no longer closes two levels on its account.
      sqlStatesCurrentLine = sqlStates.IntoSelectStatementOrAssignment(sqlStatesCurrentLine, false);
    }
    if (options.foldComment && IsStreamCommentStyle(style)) {
      // The first character of a comment raises the level and the last one lowers it. A comment
      // within one line cancels out and makes no fold.
      if (!IsStreamCommentStyle(stylePrev)) {
        levelNext++;
      } else if (!IsStreamCommentStyle(styleNext) && !atEOL) {
        // Comments don't end at end of line and the next character may be unstyled.
        levelNext--;
      }
    }
    if (options.foldComment && (style == JARNEL_SQL_COMMENTLINE)) {
      if ((ch == '-') && (chNext == '-')) {
        const char chNext2 = styler.SafeGetCharAt(i + 2);
        const char chNext3 = styler.SafeGetCharAt(i + 3);
        // "--{" and "-- {" open a fold by hand; "--}" and "-- }" close it.
        if (chNext2 == '{' || chNext3 == '{')
          levelNext++;
        else if (chNext2 == '}' || chNext3 == '}')
          levelNext--;
      }
    }
    // Fold runs of line comments.
    if (options.foldComment && atEOL && IsCommentLine(lineCurrent, styler)) {
      if (!IsCommentLine(lineCurrent - 1, styler) && IsCommentLine(lineCurrent + 1, styler))
        levelNext++;
      else if (IsCommentLine(lineCurrent - 1, styler) && !IsCommentLine(lineCurrent + 1, styler))
        levelNext--;
    }
    if (style == JARNEL_SQL_OPERATOR) {
      if (ch == '(') {
        // For ") (" on a line that starts at level 5, the ")" sets levelNext to 4. The "(" then
        // lowers levelCurrent to 4 and raises levelNext to 5, so the line becomes a header.
        if (levelCurrent > levelNext)
          levelCurrent--;
        levelNext++;
      } else if (ch == ')') {
        levelNext--;
      } else if ((!options.foldOnlyBegin) && ch == ';') {
        sqlStatesCurrentLine = sqlStates.IgnoreWhen(sqlStatesCurrentLine, false);
      }
    }
    // A word of list 0 starts here.
    if (style == JARNEL_SQL_WORD && stylePrev != JARNEL_SQL_WORD) {
      const int MAX_KW_LEN = 9; // Maximum length of folding keywords
      char s[MAX_KW_LEN + 2];
      unsigned int j = 0;
      // Reads at most ten characters, one more than the longest keyword compared below. A word
      // that reaches ten is blanked, so "procedures" is not taken for "procedure". Dots and
      // underscores are read too, which keeps "end_date" from matching "end".
      for (; j < MAX_KW_LEN + 1; j++) {
        const int c = static_cast<unsigned char>(styler.SafeGetCharAt(i + j));
        if (!IsAlphaNumeric(c) && c != '.' && c != '_')
          break;
        s[j] = static_cast<char>(std::tolower(c));
      }
      if (j == MAX_KW_LEN + 1)
        s[0] = '\0';
      else
        s[j] = '\0';

      // Inside a SELECT a CASE expression ends with a bare END, not END CASE. The END branch needs
      // this flag to close the last arm as well.
      if (!options.foldOnlyBegin && std::strcmp(s, "select") == 0) {
        sqlStatesCurrentLine = sqlStates.IntoSelectStatementOrAssignment(sqlStatesCurrentLine, true);
      } else if (std::strcmp(s, "if") == 0) {
        if (endFound) {
          endFound = false;
          // The END has already lowered levelNext, and this takes that back. If the level was held
          // at the base instead, nothing was lowered and adding one would open a false fold.
          if (options.foldOnlyBegin && !isUnfoldingIgnored) {
            // "END IF" does not close a BEGIN block.
            levelNext++;
          }
        } else {
          // IF opens no level itself. It only arms the flag, and the matching THEN opens the fold,
          // so a condition spread over several lines folds from its THEN line.
          if (!options.foldOnlyBegin)
            sqlStatesCurrentLine = sqlStates.IntoCondition(sqlStatesCurrentLine, true);
          if (levelCurrent > levelNext) {
            // Several statements on one line: fold on the line of the first.
            levelCurrent = levelNext;
          }
        }
      } else if (!options.foldOnlyBegin && std::strcmp(s, "then") == 0 &&
                 sqlStates.IsIntoCondition(sqlStatesCurrentLine)) {
        sqlStatesCurrentLine = sqlStates.IntoCondition(sqlStatesCurrentLine, false);
        if (!options.foldOnlyBegin) {
          // In "END IF; IF b THEN" on a line starting at level 6, END sets levelNext to 5.
          // levelCurrent must follow it down to 5 so that THEN, raising levelNext to 6, makes the
          // line a header.
          if (levelCurrent > levelNext)
            levelCurrent = levelNext;
          if (!statementFound)
            levelNext++;
          statementFound = true;
        } else if (levelCurrent > levelNext) {
          levelCurrent = levelNext;
        }
      } else if (std::strcmp(s, "loop") == 0 || std::strcmp(s, "case") == 0) {
        if (endFound) {
          endFound = false;
          if (options.foldOnlyBegin && !isUnfoldingIgnored) {
            levelNext++;
          }
          if ((!options.foldOnlyBegin) && std::strcmp(s, "case") == 0) {
            // A CASE with arms holds two levels, one for itself and one for the open arm. END took
            // the first; the second goes below unless no arm was opened.
            sqlStatesCurrentLine = sqlStates.EndCaseBlock(sqlStatesCurrentLine);
            if (!sqlStates.IsCaseMergeWithoutWhenFound(sqlStatesCurrentLine))
              levelNext--; // again for the last WHEN
          }
        } else if (!options.foldOnlyBegin) {
          if (std::strcmp(s, "case") == 0)
            sqlStatesCurrentLine = sqlStates.BeginCaseBlock(sqlStatesCurrentLine);
          if (levelCurrent > levelNext)
            levelCurrent = levelNext;
          sqlStatesCurrentLine = sqlStates.CaseMergeWithoutWhenFound(sqlStatesCurrentLine, true);
          if (!statementFound)
            levelNext++;
          statementFound = true;
        } else if (levelCurrent > levelNext) {
          levelCurrent = levelNext;
        }
      } else if ((!options.foldOnlyBegin) && (options.foldAtElse && !statementFound) && std::strcmp(s, "elsif") == 0) {
        // From level 6, ELSIF puts its own line at 5 and its THEN raises the next to 6 again,
        // giving each branch its own header. Without foldAtElse the flag is not set here, and that
        // THEN changes nothing.
        sqlStatesCurrentLine = sqlStates.IntoCondition(sqlStatesCurrentLine, true);
        levelCurrent--;
        levelNext--;
      } else if ((!options.foldOnlyBegin) && (options.foldAtElse && !statementFound) && std::strcmp(s, "else") == 0) {
        statementFound = true;
        // After "CASE x WHEN 1 THEN a" on one line, only the level of the CASE is open. ELSE must
        // then open the arm's level itself, so that END CASE has two levels to close.
        if (sqlStates.IsIntoCaseBlock(sqlStatesCurrentLine) &&
            sqlStates.IsCaseMergeWithoutWhenFound(sqlStatesCurrentLine)) {
          sqlStatesCurrentLine = sqlStates.CaseMergeWithoutWhenFound(sqlStatesCurrentLine, false);
          levelNext++;
        } else {
          // levelNext stays as it is: at level 6 the ELSE line moves to 5 while its body remains
          // at 6, which makes the line a header.
          levelCurrent--;
        }
      } else if (std::strcmp(s, "begin") == 0) {
        // BEGIN ends the declarations, so from here on EXCEPTION starts a handler section.
        sqlStatesCurrentLine = sqlStates.IntoDeclareBlock(sqlStatesCurrentLine, false);
        levelNext++;
      } else if ((std::strcmp(s, "end") == 0) || (std::strcmp(s, "endif") == 0)) {
        endFound = true;
        levelNext--;
        if (sqlStates.IsIntoSelectStatementOrAssignment(sqlStatesCurrentLine) &&
            !sqlStates.IsCaseMergeWithoutWhenFound(sqlStatesCurrentLine))
          levelNext--;
        // An END without an opener is held at the base. The flag tells a following IF, LOOP or
        // CASE that there is no lowered level to restore.
        if (levelNext < GTK_JARNEL_FOLD_LEVEL_BASE) {
          levelNext = GTK_JARNEL_FOLD_LEVEL_BASE;
          isUnfoldingIgnored = true;
        }
      } else if ((!options.foldOnlyBegin) && std::strcmp(s, "when") == 0 &&
                 !sqlStates.IsIgnoreWhen(sqlStatesCurrentLine) &&
                 !sqlStates.IsIntoExceptionBlock(sqlStatesCurrentLine) &&
                 (sqlStates.IsIntoCaseBlock(sqlStatesCurrentLine) ||
                  sqlStates.IsIntoMergeStatement(sqlStatesCurrentLine))) {
        sqlStatesCurrentLine = sqlStates.IntoCondition(sqlStatesCurrentLine, true);
        // Fold the WHEN arm unless it is the first one.
        if (!statementFound) {
          if (!sqlStates.IsCaseMergeWithoutWhenFound(sqlStatesCurrentLine)) {
            levelCurrent--;
            levelNext--;
          }
          sqlStatesCurrentLine = sqlStates.CaseMergeWithoutWhenFound(sqlStatesCurrentLine, false);
        }
      } else if ((!options.foldOnlyBegin) && std::strcmp(s, "exit") == 0) {
        // The WHEN in "EXIT WHEN done;" is a condition and not an arm of a CASE. It is ignored up
        // to the semicolon.
        sqlStatesCurrentLine = sqlStates.IgnoreWhen(sqlStatesCurrentLine, true);
      } else if ((!options.foldOnlyBegin) && !sqlStates.IsIntoDeclareBlock(sqlStatesCurrentLine) &&
                 std::strcmp(s, "exception") == 0) {
        // The WHEN handlers that follow do not fold. The test for a declare block above keeps a
        // declaration such as "e EXCEPTION;" from being taken for this section.
        sqlStatesCurrentLine = sqlStates.IntoExceptionBlock(sqlStatesCurrentLine, true);
      } else if ((!options.foldOnlyBegin) && (std::strcmp(s, "declare") == 0 || std::strcmp(s, "function") == 0 ||
                                              std::strcmp(s, "procedure") == 0 || std::strcmp(s, "package") == 0)) {
        sqlStatesCurrentLine = sqlStates.IntoDeclareBlock(sqlStatesCurrentLine, true);
      } else if ((!options.foldOnlyBegin) && std::strcmp(s, "merge") == 0) {
        sqlStatesCurrentLine = sqlStates.IntoMergeStatement(sqlStatesCurrentLine, true);
        // MERGE shares the arm flag with CASE, so its first WHEN keeps the level and later ones
        // close the arm before them.
        sqlStatesCurrentLine = sqlStates.CaseMergeWithoutWhenFound(sqlStatesCurrentLine, true);
        levelNext++;
        statementFound = true;
      }
    }
    if (atEOL) {
      // Unbalanced closers must not push levels below the base, where they
      // would run into the flag bits.
      if (levelCurrent < GTK_JARNEL_FOLD_LEVEL_BASE)
        levelCurrent = GTK_JARNEL_FOLD_LEVEL_BASE;
      if (levelNext < GTK_JARNEL_FOLD_LEVEL_BASE)
        levelNext = GTK_JARNEL_FOLD_LEVEL_BASE;
      const int levelUse = levelCurrent;
      // The line's own level goes in the lower half and the next line's starting level in the
      // upper half, where a later pass reads it back with ">> 16".
      int lev = levelUse | levelNext << 16;
      if (visibleChars == 0 && options.foldCompact)
        lev |= GTK_JARNEL_FOLD_LEVEL_WHITEFLAG;
      if (levelUse < levelNext)
        lev |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
      // Writing only a changed value spares the document a SetLevel call for lines whose folding
      // stayed the same.
      if (lev != styler.LevelAt(lineCurrent))
        styler.SetLevel(lineCurrent, lev);
      lineCurrent++;
      levelCurrent = levelNext;
      visibleChars = 0;
      statementFound = false;
      // This comes after lineCurrent has moved on, because ForLine must return the state at the
      // start of a line. Stored before the increment, it would land one line too early.
      if (!options.foldOnlyBegin)
        sqlStates.Set(lineCurrent, sqlStatesCurrentLine);
    }
    // Comment text counts as visible too. Line-end characters are white space, so the "\n" handled
    // just above does not count towards the next line.
    if (!isspacechar(static_cast<unsigned char>(ch)))
      visibleChars++;
  }
}

} // namespace

// Stands outside the unnamed namespace, which gives it external linkage. It ties the name "sql" to
// the factory and to the word list descriptions.
LexerModule lmSQL(7, LexerSQL::LexerFactorySQL, "sql", sqlWordListDesc);
