// Transact-SQL scripts: comments, strings, quoted and bracketed column
// names, local and global variables, numbers, operators and words of seven
// lists, preferring data types right after an identifier or column name.
// Folds "begin"/"case" ... "end" and, optionally, block comments.
#include <cctype>
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineFolder.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

// Colours with a hand-written state machine that closes segments through the accessor, then folds
// from the resulting styles. The state is the token now open and prevState the one before it;
// together they tell the word lookup whether a data type is expected. That expectation is a state
// of its own, stored per line because the text between tokens is coloured as plain default. Words
// are coloured when they end, and the style the lookup returns decides the state that follows.
bool IsMSSQLOperator(int ch) {
  return ch == '%' || ch == '^' || ch == '&' || ch == '*' || ch == '-' || ch == '+' || ch == '=' || ch == '|' ||
         ch == '<' || ch == '>' || ch == '/' || ch == '!' || ch == '~' || ch == '(' || ch == ')' || ch == ',';
}

bool IsMSSQLWordStart(int ch) {
  // Digits start a word too; the lookup later turns such a word into a number. The range test
  // comes first so that isalnum sees ASCII values alone.
  return ch < 0x80 && (std::isalnum(ch) || ch == '_');
}

// Colours the word from start to end and returns its style.
int ClassifyWordSQL(unsigned int start, unsigned int end, WordList *keywordlists[], Accessor &styler, int actualState,
                    int prevState) {
  char s[129];
  unsigned int n = 0;
  // The end is inclusive, hence the + 1. Words are compared in lower case, and one longer than 128
  // characters by its first 128, though it is coloured in full.
  for (; n < end - start + 1 && n < 128; n++)
    s[n] =
        static_cast<char>(std::tolower(static_cast<unsigned char>(styler.SafeGetCharAt(static_cast<int>(start + n)))));
  s[n] = '\0';
  const WordList &statements = *keywordlists[0];
  const WordList &dataTypes = *keywordlists[1];
  const WordList &systemTables = *keywordlists[2];
  const WordList &globalVariables = *keywordlists[3];
  const WordList &functions = *keywordlists[4];
  const WordList &storedProcedures = *keywordlists[5];
  const WordList &kwOperators = *keywordlists[6];
  int chAttr = JARNEL_MSSQL_IDENTIFIER;
  if (actualState == JARNEL_MSSQL_GLOBAL_VARIABLE) {
    // The names in the list have no "@@", so two characters are skipped, and something has to
    // follow them. An unknown name is coloured as an identifier.
    if (n > 2 && globalVariables.InList(&s[2]))
      chAttr = JARNEL_MSSQL_GLOBAL_VARIABLE;
  } else if (std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '.') {
    chAttr = JARNEL_MSSQL_NUMBER;
  } else if (prevState == JARNEL_MSSQL_DEFAULT_PREF_DATATYPE) {
    // Data types come first here and last in the other branch. A word that is in both the data
    // type and the function list is thus a type after a column name and a function elsewhere.
    if (dataTypes.InList(s))
      chAttr = JARNEL_MSSQL_DATATYPE;
    else if (kwOperators.InList(s))
      chAttr = JARNEL_MSSQL_OPERATOR;
    else if (statements.InList(s))
      chAttr = JARNEL_MSSQL_STATEMENT;
    else if (systemTables.InList(s))
      chAttr = JARNEL_MSSQL_SYSTABLE;
    else if (functions.InList(s))
      chAttr = JARNEL_MSSQL_FUNCTION;
    else if (storedProcedures.InList(s))
      chAttr = JARNEL_MSSQL_STORED_PROCEDURE;
  } else {
    if (kwOperators.InList(s))
      chAttr = JARNEL_MSSQL_OPERATOR;
    else if (statements.InList(s))
      chAttr = JARNEL_MSSQL_STATEMENT;
    else if (systemTables.InList(s))
      chAttr = JARNEL_MSSQL_SYSTABLE;
    else if (functions.InList(s))
      chAttr = JARNEL_MSSQL_FUNCTION;
    else if (storedProcedures.InList(s))
      chAttr = JARNEL_MSSQL_STORED_PROCEDURE;
    else if (dataTypes.InList(s))
      chAttr = JARNEL_MSSQL_DATATYPE;
  }
  // Colours from the start of the open segment, so callers pass that position as the start.
  styler.ColourTo(end, chAttr);
  return chAttr;
}

void ColouriseMSSQLDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  styler.StartAt(startPos);
  styler.StartSegment(startPos);
  const unsigned int lengthDoc = startPos + length;
  int state = initStyle;
  // A data type is preferred after an identifier on the line before too;
  // the default style of a line end does not show that, its line state does.
  if (state == JARNEL_MSSQL_DEFAULT && startPos > 0) {
    const int line = styler.LineFromPosition(static_cast<int>(startPos));
    if (line > 0 && styler.GetLineState(line - 1) == JARNEL_MSSQL_DEFAULT_PREF_DATATYPE)
      state = JARNEL_MSSQL_DEFAULT_PREF_DATATYPE;
  }
  int prevState = state;
  char chPrev = ' ';
  char chNext = styler.SafeGetCharAt(static_cast<int>(startPos));
  for (unsigned int i = startPos; i < lengthDoc; i++) {
    char ch = chNext;
    chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    if (styler.IsLeadByte(ch)) {
      // A double-byte character is stepped over whole, so its second byte cannot be taken for a
      // quote or bracket, and it does not end an open word. The next character is therefore two
      // bytes on.
      chNext = styler.SafeGetCharAt(static_cast<int>(i) + 2);
      chPrev = ' ';
      i++;
      continue;
    }
    const int uch = static_cast<unsigned char>(ch);
    // Ending states.
    if (state == JARNEL_MSSQL_IDENTIFIER || state == JARNEL_MSSQL_VARIABLE || state == JARNEL_MSSQL_DATATYPE ||
        state == JARNEL_MSSQL_FUNCTION || state == JARNEL_MSSQL_STORED_PROCEDURE) {
      if (!iswordchar(uch)) {
        int stateTmp;
        if (state == JARNEL_MSSQL_VARIABLE) {
          // Local variables are in no list, so they are coloured without a lookup.
          styler.ColourTo(i - 1, JARNEL_MSSQL_VARIABLE);
          stateTmp = JARNEL_MSSQL_VARIABLE;
        } else {
          stateTmp = ClassifyWordSQL(styler.GetStartSegment(), i - 1, keywordlists, styler, state, prevState);
        }
        prevState = state;
        // In "@n int" the blank after "@n" sets the preference. It lasts over blanks, is copied to
        // prevState when "int" starts, and makes the lookup try the data types first.
        state = (stateTmp == JARNEL_MSSQL_IDENTIFIER || stateTmp == JARNEL_MSSQL_VARIABLE)
                    ? JARNEL_MSSQL_DEFAULT_PREF_DATATYPE
                    : JARNEL_MSSQL_DEFAULT;
      }
    } else if (state == JARNEL_MSSQL_GLOBAL_VARIABLE) {
      // The second "@" of the prefix must not end the name.
      if (ch != '@' && !iswordchar(uch)) {
        ClassifyWordSQL(styler.GetStartSegment(), i - 1, keywordlists, styler, state, prevState);
        prevState = JARNEL_MSSQL_GLOBAL_VARIABLE;
        state = JARNEL_MSSQL_DEFAULT;
      }
    } else if (state == JARNEL_MSSQL_LINE_COMMENT) {
      if (ch == '\r' || ch == '\n') {
        // The line end is left out of the comment and handled as default text just below.
        styler.ColourTo(i - 1, JARNEL_MSSQL_LINE_COMMENT);
        prevState = state;
        state = JARNEL_MSSQL_DEFAULT;
      }
    }

    if (state == JARNEL_MSSQL_DEFAULT || state == JARNEL_MSSQL_DEFAULT_PREF_DATATYPE) {
      const auto begin = [&](int newState) {
        // Plain text before the token gets the default style even when a data type is preferred.
        // The old state has to be saved before it is replaced, since the word lookup needs it.
        styler.ColourTo(i - 1, JARNEL_MSSQL_DEFAULT);
        prevState = state;
        state = newState;
      };
      if (IsMSSQLWordStart(uch)) {
        begin(JARNEL_MSSQL_IDENTIFIER);
      } else if (ch == '/' && chNext == '*') {
        begin(JARNEL_MSSQL_COMMENT);
      } else if (ch == '-' && chNext == '-') {
        // Both comment openings are tested before the operators, which include the slash and the
        // minus.
        begin(JARNEL_MSSQL_LINE_COMMENT);
      } else if (ch == '\'') {
        begin(JARNEL_MSSQL_STRING);
      } else if (ch == '"') {
        begin(JARNEL_MSSQL_COLUMN_NAME);
      } else if (ch == '[') {
        begin(JARNEL_MSSQL_COLUMN_NAME_2);
      } else if (IsMSSQLOperator(uch)) {
        styler.ColourTo(i - 1, JARNEL_MSSQL_DEFAULT);
        // An operator is finished at once and opens no state. It also drops the data type
        // preference.
        styler.ColourTo(i, JARNEL_MSSQL_OPERATOR);
        prevState = state;
        state = JARNEL_MSSQL_DEFAULT;
      } else if (ch == '@') {
        begin(chNext == '@' ? JARNEL_MSSQL_GLOBAL_VARIABLE : JARNEL_MSSQL_VARIABLE);
      }
    } else if (state == JARNEL_MSSQL_COMMENT) {
      if (ch == '/' && chPrev == '*') {
        if (i > styler.GetStartSegment() + 2 ||
            (initStyle == JARNEL_MSSQL_COMMENT && styler.GetStartSegment() == startPos)) {
          styler.ColourTo(i, JARNEL_MSSQL_COMMENT);
          prevState = state;
          state = JARNEL_MSSQL_DEFAULT;
        }
      }
    } else if (state == JARNEL_MSSQL_STRING) {
      if (ch == '\'') {
        // A doubled quote stands for one quote inside the string, so 'it''s' is a single string.
        // Both characters are used up here, and ch and chNext move along so that the code after
        // the branches sees the second one. A string has no test for a line end and can run over
        // several lines.
        if (chNext == '\'') {
          i++;
          ch = chNext;
          chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
        } else {
          styler.ColourTo(i, JARNEL_MSSQL_STRING);
          prevState = state;
          state = JARNEL_MSSQL_DEFAULT;
        }
      }
    } else if (state == JARNEL_MSSQL_COLUMN_NAME) {
      if (ch == '"') {
        if (chNext == '"') {
          i++;
          ch = chNext;
          chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
        } else {
          styler.ColourTo(i, JARNEL_MSSQL_COLUMN_NAME);
          prevState = state;
          state = JARNEL_MSSQL_DEFAULT_PREF_DATATYPE;
        }
      }
    } else if (state == JARNEL_MSSQL_COLUMN_NAME_2) {
      // The first closing bracket ends the name; doubling is not looked for as it is with quotes.
      if (ch == ']') {
        styler.ColourTo(i, JARNEL_MSSQL_COLUMN_NAME_2);
        prevState = state;
        state = JARNEL_MSSQL_DEFAULT_PREF_DATATYPE;
      }
    }
    // Stored after the character was handled, so it is the state the next line starts with. For a
    // carriage return and line feed pair this happens once, at the line feed.
    if (ch == '\n' || (ch == '\r' && chNext != '\n'))
      styler.SetLineState(styler.LineFromPosition(static_cast<int>(i)), state);
    chPrev = ch;
  }
  styler.ColourTo(lengthDoc - 1, state);
  styler.Flush();
}

void FoldMSSQLDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  const bool foldComment = styler.GetPropertyInt("fold.comment") != 0;
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;
  const unsigned int endPos = startPos + length;
  LineFolder folder(styler, startPos);
  char chNext = styler.SafeGetCharAt(static_cast<int>(startPos));
  // Taken from the character before the range, so a comment that began earlier is not counted a
  // second time.
  bool inComment = startPos > 0 && styler.StyleAt(static_cast<int>(startPos) - 1) == JARNEL_MSSQL_COMMENT;
  char s[10];
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    const int style = styler.StyleAt(static_cast<int>(i));
    if (foldComment) {
      // The level changes where the style changes and not at the comment signs, so comments that
      // touch each other fold as one.
      if (!inComment && style == JARNEL_MSSQL_COMMENT)
        folder.Raise();
      else if (inComment && style != JARNEL_MSSQL_COMMENT)
        folder.Lower();
      inComment = style == JARNEL_MSSQL_COMMENT;
    }
    if (style == JARNEL_MSSQL_STATEMENT) {
      const int lower = std::tolower(static_cast<unsigned char>(ch));
      if (lower == 'b' || lower == 'c' || lower == 'e') {
        unsigned int j = 0;
        // Five characters cover "begin", the longest word compared, and leave room for the closing
        // zero. Lowering the case lets "BEGIN" match too.
        for (; j < 5; j++) {
          const int c = static_cast<unsigned char>(styler.SafeGetCharAt(static_cast<int>(i + j)));
          if (!iswordchar(c))
            break;
          s[j] = static_cast<char>(std::tolower(c));
        }
        s[j] = '\0';
        if (std::strcmp(s, "begin") == 0 || std::strcmp(s, "case") == 0)
          folder.Raise();
        if (std::strcmp(s, "end") == 0)
          folder.Lower();
      }
    }
    if (AtFoldLineEnd(ch, chNext))
      folder.EndLine(foldCompact);
    folder.See(ch);
  }
  folder.Finish();
}

// In the order of the indexes 0 to 6 used by the word lookup.
const char *const sqlWordListDesc[] = {"Statements",       "Data Types", "System tables",
                                       "Global variables", "Functions",  "System Stored Procedures",
                                       "Operators",        nullptr};

} // namespace

LexerModule lmMSSQL(55, ColouriseMSSQLDoc, "mssql", FoldMSSQLDoc, sqlWordListDesc);
