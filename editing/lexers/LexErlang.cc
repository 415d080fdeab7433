// Erlang source: three levels of "%" comments with documentation tags,
// strings, characters, variables, atoms (plain, quoted, reserved words,
// built-in functions, module and function names), node names, macros,
// records, numbers in any radix with floats and exponents, preprocessor
// attributes and operators.  Tokens whose kind is decided only at their
// end are styled pending (31) until then.  Folds keyword blocks, "%{"
// markers and brackets.
#include <cctype>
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

// Says what kind of token is being read while its style is still pending, which the style alone
// cannot tell. It lives for one call of the colouriser and starts as STATE_NULL. In that state the
// style alone decides how a token goes on, as for strings, variables, operators and characters.
enum ParseState {
  STATE_NULL,
  COMMENT,
  COMMENT_FUNCTION,
  COMMENT_MODULE,
  COMMENT_DOC,
  COMMENT_DOC_MACRO,
  ATOM_UNQUOTED,
  ATOM_QUOTED,
  NODE_NAME_UNQUOTED,
  NODE_NAME_QUOTED,
  MACRO_START,
  MACRO_UNQUOTED,
  MACRO_QUOTED,
  RECORD_START,
  RECORD_UNQUOTED,
  RECORD_QUOTED,
  NUMERAL_START,
  NUMERAL_BASE_VALUE,
  NUMERAL_FLOAT,
  NUMERAL_EXPONENT,
  PREPROCESSOR
};

bool IsAsciiAlnum(int ch) {
  return ch < 0x80 && std::isalnum(ch);
}

// "@" is not a word character here, so the atom and node name states test for it before they ask
// whether the word has ended.
bool IsErlangWordChar(int ch) {
  return ch < 0x80 && ch != ' ' && (std::isalnum(ch) || ch == '_');
}

bool IsRadixDigit(int radix, int ch) {
  // Starting at radix makes a character that is neither digit nor letter fail the last test. With
  // radix 16, "f" gives 15 and passes, while "g" gives 16 and fails.
  int value = radix;
  if (ch >= '0' && ch <= '9')
    value = ch - '0';
  else if (ch >= 'a' && ch <= 'z')
    value = ch - 'a' + 10;
  else if (ch >= 'A' && ch <= 'Z')
    value = ch - 'A' + 10;
  return value < radix;
}

// The two styles for documentation tags are left out, so the folder does not look for its markers
// inside a tag.
bool IsCommentStyle(int style) {
  return style == JARNEL_ERLANG_COMMENT || style == JARNEL_ERLANG_COMMENT_FUNCTION ||
         style == JARNEL_ERLANG_COMMENT_MODULE;
}

// Each pass first continues or ends the current token, by parse state if one is set and otherwise
// by style. If the style is then default, the same character may start a new token. Pending tokens
// get their real style through ChangeState, which restyles the text since the token's start;
// SetState then closes that text and opens the next segment.
void ColouriseErlangDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const WordList &reservedWords = *keywordlists[0];
  const WordList &erlangBIFs = *keywordlists[1];
  const WordList &erlangPreproc = *keywordlists[2];
  const WordList &erlangModulesAtt = *keywordlists[3];
  const WordList &erlangDoc = *keywordlists[4];
  const WordList &erlangDocMacro = *keywordlists[5];

  // Quoted atoms, macros, records and node names run over line ends, and
  // so do a character token made of "$" and a line end and an atom whose
  // ":" ends a line; what they are is decided by their first character: a
  // restart inside one (or inside a token still pending) starts again at
  // its start.
  if (initStyle == JARNEL_ERLANG_UNKNOWN || initStyle == JARNEL_ERLANG_ATOM || initStyle == JARNEL_ERLANG_NODE_NAME ||
      initStyle == JARNEL_ERLANG_CHARACTER || initStyle == JARNEL_ERLANG_MACRO_QUOTED ||
      initStyle == JARNEL_ERLANG_RECORD_QUOTED || initStyle == JARNEL_ERLANG_NODE_NAME_QUOTED ||
      initStyle == JARNEL_ERLANG_KEYWORD || initStyle == JARNEL_ERLANG_FUNCTION_NAME ||
      initStyle == JARNEL_ERLANG_BIFS || initStyle == JARNEL_ERLANG_MODULES) {
    // The end is kept before the start moves back, so the range grows only at its front. With a
    // start of 120 and a length of 30 the end is 150; a token that began at 112 makes the length
    // 38.
    const unsigned int endPos = startPos + length;
    while (startPos > 0 && (styler.StyleAt(static_cast<int>(startPos) - 1) == initStyle ||
                            styler.StyleAt(static_cast<int>(startPos) - 1) == JARNEL_ERLANG_UNKNOWN))
      startPos--;
    length = static_cast<int>(endPos - startPos);
    initStyle = JARNEL_ERLANG_DEFAULT;
  }

  // Holds the value of the digits read so far in a number, which is the radix if a "#" follows.
  int radixDigits = 0;
  int exponentDigits = 0;
  ParseState parseState = STATE_NULL;
  ParseState oldParseState = STATE_NULL;
  int oldStyle = JARNEL_ERLANG_DEFAULT;
  // Set once a comment shows a character other than "%", so that a "%%" later on the line does not
  // change the comment's level. It has to be cleared at the line end for the next comment.
  bool tooLateToComment = false;
  char cur[100];

  StyleContext sc(startPos, length, initStyle, styler);
  for (; sc.More(); sc.Forward()) {
    if (parseState != STATE_NULL) {
      // Ends a token before the current character. That character is then examined again by the
      // default block at the bottom of the loop.
      const auto endToken = [&](int style) {
        sc.ChangeState(style);
        sc.SetState(JARNEL_ERLANG_DEFAULT);
        parseState = STATE_NULL;
      };
      // Ends a token after the current character, for tokens whose closing quote belongs to them.
      const auto endTokenAfter = [&](int style) {
        sc.ChangeState(style);
        sc.ForwardSetState(JARNEL_ERLANG_DEFAULT);
        parseState = STATE_NULL;
      };
      switch (parseState) {
      case COMMENT:
      case COMMENT_FUNCTION:
      case COMMENT_MODULE:
        if (parseState == COMMENT) {
          if (sc.ch != '%') {
            tooLateToComment = true;
          } else if (!tooLateToComment) {
            sc.ChangeState(JARNEL_ERLANG_COMMENT_FUNCTION);
            sc.Forward();
            parseState = COMMENT_FUNCTION;
          }
        }
        // This is a plain if because the step above may just have moved on to the third character.
        // For "%%% text" both steps run in one pass: the second "%" gives the function level and
        // the third the module level.
        if (parseState == COMMENT_FUNCTION) {
          if (sc.ch != '%') {
            tooLateToComment = true;
          } else if (!tooLateToComment) {
            sc.ChangeState(JARNEL_ERLANG_COMMENT_MODULE);
            sc.Forward();
            parseState = COMMENT_MODULE;
          }
        }
        if (parseState != COMMENT && sc.chNext == '@') {
          // A documentation tag follows.
          oldParseState = parseState;
          // The comment's style and parse state are put aside because the comment goes on after
          // the tag.
          oldStyle = sc.state;
          parseState = sc.ch == '{' ? COMMENT_DOC_MACRO : COMMENT_DOC;
          // Opens a new segment of the same style at the "@", so that a later ChangeState
          // recolours the tag and not the comment text before it.
          sc.ForwardSetState(sc.state);
        }
        if (sc.atLineEnd) {
          tooLateToComment = false;
          sc.SetState(JARNEL_ERLANG_DEFAULT);
          parseState = STATE_NULL;
        }
        break;
      case COMMENT_DOC:
      case COMMENT_DOC_MACRO:
        if (!IsAsciiAlnum(sc.ch)) {
          sc.GetCurrent(cur, sizeof(cur));
          // The tag is found with or without its at sign.
          const char *tag = cur[0] == '@' ? cur + 1 : cur;
          if (parseState == COMMENT_DOC_MACRO && (erlangDocMacro.InList(cur) || erlangDocMacro.InList(tag))) {
            sc.ChangeState(JARNEL_ERLANG_COMMENT_DOC_MACRO);
            // Takes the macro's arguments along with its name. In "{@link foo}" the text "@link
            // foo" gets the macro style, while both braces keep the style of the comment.
            while (sc.ch != '}' && !sc.atLineEnd && sc.More())
              sc.Forward();
          } else if (erlangDoc.InList(cur) || erlangDoc.InList(tag)) {
            sc.ChangeState(JARNEL_ERLANG_COMMENT_DOC);
          } else {
            sc.ChangeState(oldStyle);
          }
          // Goes back to the comment at the character that ended the tag, so one comment can hold
          // several tags.
          sc.SetState(oldStyle);
          parseState = oldParseState;
        }
        if (sc.atLineEnd) {
          sc.ChangeState(oldStyle);
          sc.SetState(JARNEL_ERLANG_DEFAULT);
          tooLateToComment = false;
          parseState = STATE_NULL;
        }
        break;
      case ATOM_UNQUOTED:
        if (sc.ch == '@') {
          parseState = NODE_NAME_UNQUOTED;
        } else if (sc.ch == ':') {
          if (sc.chNext == ' ') {
            sc.SetState(JARNEL_ERLANG_DEFAULT);
            parseState = STATE_NULL;
          } else {
            // Looks at the character after the colon. In "lists:map(" the text "lists:" becomes a
            // module, and a new segment starts at "m" while the parse state stays ATOM_UNQUOTED.
            // At "(" the current text is therefore just "map", which is then classified by itself.
            sc.Forward();
            if (IsAsciiAlnum(sc.ch)) {
              sc.ChangeState(JARNEL_ERLANG_MODULES);
              sc.SetState(JARNEL_ERLANG_MODULES);
            }
          }
        } else if (!IsErlangWordChar(sc.ch)) {
          // The order of the tests ranks the kinds: a reserved word comes before a built-in
          // function, and both come before a function name. Otherwise a following "(" or "/" makes
          // the word a function name, as in "foo(" or "foo/2", and anything else leaves an atom.
          sc.GetCurrent(cur, sizeof(cur));
          if (reservedWords.InList(cur))
            endToken(JARNEL_ERLANG_KEYWORD);
          else if (erlangBIFs.InList(cur) && std::strcmp(cur, "erlang:") != 0)
            endToken(JARNEL_ERLANG_BIFS);
          else if (sc.ch == '(' || sc.ch == '/')
            endToken(JARNEL_ERLANG_FUNCTION_NAME);
          else
            endToken(JARNEL_ERLANG_ATOM);
        }
        break;
      case ATOM_QUOTED:
        // An "@" inside the quotes turns the whole token into a node name, since the text read so
        // far is still pending.
        if (sc.ch == '@')
          parseState = NODE_NAME_QUOTED;
        else if (sc.ch == '\'' && sc.chPrev != '\\')
          endTokenAfter(JARNEL_ERLANG_ATOM);
        break;
      case NODE_NAME_UNQUOTED:
        if (sc.ch == '@') {
          // A second "@" gives up on the node name. There is no ChangeState first, so the text
          // read so far keeps the pending style.
          sc.SetState(JARNEL_ERLANG_DEFAULT);
          parseState = STATE_NULL;
        } else if (!IsErlangWordChar(sc.ch)) {
          endToken(JARNEL_ERLANG_NODE_NAME);
        }
        break;
      case NODE_NAME_QUOTED:
        if (sc.ch == '@') {
          sc.SetState(JARNEL_ERLANG_DEFAULT);
          parseState = STATE_NULL;
        } else if (sc.ch == '\'' && sc.chPrev != '\\') {
          endTokenAfter(JARNEL_ERLANG_NODE_NAME_QUOTED);
        }
        break;
      case MACRO_START:
        if (sc.ch == '\'') {
          parseState = MACRO_QUOTED;
        } else if (sc.ch < 0x80 && std::isalpha(sc.ch)) {
          parseState = MACRO_UNQUOTED;
        } else {
          sc.SetState(JARNEL_ERLANG_DEFAULT);
          parseState = STATE_NULL;
        }
        break;
      case MACRO_UNQUOTED:
        if (!IsErlangWordChar(sc.ch))
          endToken(JARNEL_ERLANG_MACRO);
        break;
      case MACRO_QUOTED:
        if (sc.ch == '\'' && sc.chPrev != '\\')
          endTokenAfter(JARNEL_ERLANG_MACRO_QUOTED);
        break;
      case RECORD_START:
        // An unquoted record name has to start with a lower-case letter. In "#{" the record is
        // given up and the brace is examined again as a character of its own.
        if (sc.ch == '\'') {
          parseState = RECORD_QUOTED;
        } else if (sc.ch < 0x80 && std::islower(sc.ch)) {
          parseState = RECORD_UNQUOTED;
        } else {
          sc.SetState(JARNEL_ERLANG_DEFAULT);
          parseState = STATE_NULL;
        }
        break;
      case RECORD_UNQUOTED:
        if (!IsErlangWordChar(sc.ch))
          endToken(JARNEL_ERLANG_RECORD);
        break;
      case RECORD_QUOTED:
        if (sc.ch == '\'' && sc.chPrev != '\\')
          endTokenAfter(JARNEL_ERLANG_RECORD_QUOTED);
        break;
      case NUMERAL_START:
        if (IsADigit(sc.ch)) {
          // Once the value reaches 1000 no more digits are added, so it stays at 9999 or below
          // however long the number is. Such a value is still far above 36 and is refused as a
          // radix.
          if (radixDigits < 1000)
            radixDigits = radixDigits * 10 + sc.ch - '0';
        } else if (sc.ch == '#') {
          // For "16#ff" the digits give 1, then 1 * 10 + 6 = 16, which lies in the range 2 to 36,
          // so the letters after "#" are read as digits of radix 16.
          if (radixDigits >= 2 && radixDigits <= 36) {
            parseState = NUMERAL_BASE_VALUE;
          } else {
            sc.SetState(JARNEL_ERLANG_DEFAULT);
            parseState = STATE_NULL;
          }
        } else if (sc.ch == '.' && IsADigit(sc.chNext)) {
          // Reached only when a digit follows the point. In "X = 1." the point ends the number and
          // is not part of it.
          radixDigits = 0;
          parseState = NUMERAL_FLOAT;
        } else if (sc.ch == 'e' || sc.ch == 'E') {
          exponentDigits = 0;
          parseState = NUMERAL_EXPONENT;
        } else {
          radixDigits = 0;
          endToken(JARNEL_ERLANG_NUMBER);
        }
        break;
      case NUMERAL_BASE_VALUE:
        if (!IsRadixDigit(radixDigits, sc.ch)) {
          radixDigits = 0;
          // A letter or digit outside the radix spoils the number: in "2#102" the text "2#10"
          // keeps the pending style and the last "2" starts a new number. In "2#101," the comma
          // ends a valid one.
          if (!IsAsciiAlnum(sc.ch))
            sc.ChangeState(JARNEL_ERLANG_NUMBER);
          sc.SetState(JARNEL_ERLANG_DEFAULT);
          parseState = STATE_NULL;
        }
        break;
      case NUMERAL_FLOAT:
        if (sc.ch == 'e' || sc.ch == 'E') {
          exponentDigits = 0;
          parseState = NUMERAL_EXPONENT;
        } else if (!IsADigit(sc.ch)) {
          endToken(JARNEL_ERLANG_NUMBER);
        }
        break;
      case NUMERAL_EXPONENT:
        if ((sc.ch == '-' || sc.ch == '+') && IsADigit(sc.chNext)) {
          // Skips the sign and counts the digit after it here, because the loop then moves past
          // that digit. In "1.0e-3" this leaves one exponent digit.
          sc.Forward();
          exponentDigits++;
        } else if (IsADigit(sc.ch)) {
          exponentDigits++;
        } else {
          // An exponent without digits, as in "1.0e" and a blank, does not become a number; its
          // text keeps the pending style.
          if (exponentDigits > 0)
            sc.ChangeState(JARNEL_ERLANG_NUMBER);
          sc.SetState(JARNEL_ERLANG_DEFAULT);
          parseState = STATE_NULL;
        }
        break;
      case PREPROCESSOR:
        if (!IsErlangWordChar(sc.ch)) {
          // The token began at the "-", so the text looked up includes it: "-module" and not
          // "module". The entries of both lists have to match that form.
          sc.GetCurrent(cur, sizeof(cur));
          if (erlangPreproc.InList(cur))
            endToken(JARNEL_ERLANG_PREPROC);
          else if (erlangModulesAtt.InList(cur))
            endToken(JARNEL_ERLANG_MODULES_ATT);
          else
            endToken(JARNEL_ERLANG_DEFAULT);
        }
        break;
      case STATE_NULL:
        break;
      }
    } else {
      switch (sc.state) {
      // Comments started in this call have a parse state and are handled above. These cases serve
      // a call that starts inside a comment, where only the line end matters and tags are not
      // looked for.
      case JARNEL_ERLANG_COMMENT:
      case JARNEL_ERLANG_COMMENT_FUNCTION:
      case JARNEL_ERLANG_COMMENT_MODULE:
        if (sc.atLineEnd)
          sc.SetState(JARNEL_ERLANG_DEFAULT);
        break;
      case JARNEL_ERLANG_VARIABLE:
        if (!IsErlangWordChar(sc.ch))
          sc.SetState(JARNEL_ERLANG_DEFAULT);
        break;
      case JARNEL_ERLANG_STRING:
        if (sc.ch == '"' && sc.chPrev != '\\')
          sc.ForwardSetState(JARNEL_ERLANG_DEFAULT);
        break;
      case JARNEL_ERLANG_OPERATOR:
        // Takes both characters of operators such as ".*" and "./" as one token. It also keeps the
        // quote in ".'" from opening a quoted atom.
        if (sc.chPrev == '.' && (sc.ch == '*' || sc.ch == '/' || sc.ch == '\\' || sc.ch == '^' || sc.ch == '\''))
          sc.ForwardSetState(JARNEL_ERLANG_DEFAULT);
        else
          sc.SetState(JARNEL_ERLANG_DEFAULT);
        break;
      case JARNEL_ERLANG_CHARACTER:
        // In "$a" the token ends after "a". In "$\n" the backslash is passed over and the token
        // ends after "n"; in "$\\" the second backslash ends it. A quote after "$" is taken here
        // as well, so it does not open a string.
        if (!(sc.ch == '\\' && sc.chPrev != '\\'))
          sc.ForwardSetState(JARNEL_ERLANG_DEFAULT);
        break;
      default:
        break;
      }
    }

    // More() is tested again because the code above may have moved forward to the end of the
    // range.
    if (sc.state == JARNEL_ERLANG_DEFAULT && sc.More()) {
      switch (sc.ch) {
      case '"':
        sc.SetState(JARNEL_ERLANG_STRING);
        break;
      case '$':
        sc.SetState(JARNEL_ERLANG_CHARACTER);
        break;
      case '%':
        parseState = COMMENT;
        sc.SetState(JARNEL_ERLANG_COMMENT);
        break;
      case '#':
        parseState = RECORD_START;
        sc.SetState(JARNEL_ERLANG_UNKNOWN);
        break;
      case '?':
        parseState = MACRO_START;
        sc.SetState(JARNEL_ERLANG_UNKNOWN);
        break;
      case '\'':
        parseState = ATOM_QUOTED;
        sc.SetState(JARNEL_ERLANG_UNKNOWN);
        break;
      case '+':
      case '-':
        if (IsADigit(sc.chNext)) {
          parseState = NUMERAL_START;
          // Starts at 0 because the current character is the sign and the digits are still to
          // come. A number without a sign starts below with the value of its first digit, which
          // the loop then steps past.
          radixDigits = 0;
          sc.SetState(JARNEL_ERLANG_UNKNOWN);
        } else if (sc.ch == '-') {
          // A "-" without a digit after it may start an attribute; the word that follows decides.
          parseState = PREPROCESSOR;
          sc.SetState(JARNEL_ERLANG_UNKNOWN);
        }
        break;
      default:
        if (IsADigit(sc.ch)) {
          parseState = NUMERAL_START;
          radixDigits = sc.ch - '0';
          sc.SetState(JARNEL_ERLANG_UNKNOWN);
        } else if (sc.ch < 0x80 && (std::isupper(sc.ch) || sc.ch == '_')) {
          sc.SetState(JARNEL_ERLANG_VARIABLE);
        } else if (sc.ch < 0x80 && std::isalpha(sc.ch)) {
          parseState = ATOM_UNQUOTED;
          sc.SetState(JARNEL_ERLANG_UNKNOWN);
        } else if (isoperator(sc.ch) || sc.ch == '\\') {
          sc.SetState(JARNEL_ERLANG_OPERATOR);
        }
        break;
      }
    }
  }
  sc.Complete();
}

// How a reserved word that starts at pos changes the fold level.
int ClassifyFoldPointErlang(Accessor &styler, int styleNext, unsigned int pos) {
  // Match compares only the start of the text, so pos has to be the start of a run styled as a
  // keyword; an atom such as "iffy" would match "if" too. styleNext is the style one place after
  // the character that ended the keyword. In "fun foo/1" it is the style of "foo", a function
  // name, so no block opens; in "fun() -> ok end" it is not, and the level rises.
  const auto startsWith = [&](const char *word) { return styler.Match(static_cast<int>(pos), word); };
  if (startsWith("case") || startsWith("if") || startsWith("query") || startsWith("receive") ||
      (startsWith("fun") && styleNext != JARNEL_ERLANG_FUNCTION_NAME))
    return 1;
  if (startsWith("end"))
    return -1;
  return 0;
}

void FoldErlangDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  const unsigned int endPos = startPos + length;
  LineFolder folder(styler, startPos);
  char chNext = styler.SafeGetCharAt(static_cast<int>(startPos));
  int styleNext = styler.StyleAt(static_cast<int>(startPos));
  // Set to the style of the character before the range, which the first pass takes over as
  // stylePrev.
  int style = startPos > 0 ? styler.StyleAt(static_cast<int>(startPos) - 1) : static_cast<int>(JARNEL_ERLANG_DEFAULT);
  unsigned int keywordStart = 0;
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    const int stylePrev = style;
    style = styleNext;
    styleNext = styler.StyleAt(static_cast<int>(i) + 1);
    if (stylePrev != JARNEL_ERLANG_KEYWORD && style == JARNEL_ERLANG_KEYWORD)
      keywordStart = i;
    // A keyword is classified where it ends and not where it starts, because the choice for "fun"
    // depends on the text after it.
    if (stylePrev == JARNEL_ERLANG_KEYWORD && style != JARNEL_ERLANG_KEYWORD && style != JARNEL_ERLANG_ATOM) {
      const int fold = ClassifyFoldPointErlang(styler, styleNext, keywordStart);
      if (fold > 0)
        folder.Raise();
      else if (fold < 0)
        folder.Lower();
    }
    if (IsCommentStyle(style) && ch == '%') {
      if (chNext == '{')
        folder.Raise();
      else if (chNext == '}')
        folder.Lower();
    }
    // Brackets count only in the operator style, so those in strings, comments or character tokens
    // such as "$(" leave the level alone.
    if (style == JARNEL_ERLANG_OPERATOR) {
      if (ch == '(' || ch == '[' || ch == '{')
        folder.Raise();
      else if (ch == ')' || ch == ']' || ch == '}')
        folder.Lower();
    }
    if (AtFoldLineEnd(ch, chNext)) {
      // A line that raises the level heads a fold whatever it holds.
      folder.visibleChars = 1;
      folder.EndLine(false);
    }
  }
  folder.Finish();
}

// The order has to match the indexes 0 to 5 by which the colouriser picks its lists.
const char *const erlangWordListDesc[] = {"Erlang Reserved words",
                                          "Erlang BIFs",
                                          "Erlang Preprocessor",
                                          "Erlang Module Attributes",
                                          "Erlang Documentation",
                                          "Erlang Documentation Macro",
                                          nullptr};

} // namespace

LexerModule lmErlang(53, ColouriseErlangDoc, "erlang", FoldErlangDoc, erlangWordListDesc);
