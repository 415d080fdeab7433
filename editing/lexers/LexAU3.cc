// AutoIt 3 scripts: ";" comments and "#cs" ... "#ce" comment blocks,
// numbers, variables, COM object members, strings with send-key sequences,
// keywords of eight lists, operators, and statements continued with "_".
// Both the colouriser and the folder start a statement at its first line.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <initializer_list>
#include <string>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

bool IsAu3Comment(int style) {
  return style == JARNEL_AU3_COMMENT || style == JARNEL_AU3_COMMENTBLOCK;
}

// The bound comes first because isalnum is defined only for unsigned char values and EOF.
bool IsAWordChar(int ch) {
  return ch < 0x80 && (std::isalnum(ch) || ch == '_');
}

// Wider than IsAWordChar by the signs that can open a word but not continue it: @, #, $ and the
// dot.
bool IsAu3WordStart(int ch) {
  return ch < 0x80 && (std::isalnum(ch) || ch == '_' || ch == '@' || ch == '#' || ch == '$' || ch == '.');
}

// The dot is absent on purpose of the scan: ColouriseAU3Doc handles it by itself, since it may
// belong to a number or lead to an object member.
bool IsAOperator(int ch) {
  if (ch < 0x80 && std::isalnum(ch))
    return false;
  return ch == '+' || ch == '-' || ch == '*' || ch == '/' || ch == '&' || ch == '^' || ch == '=' || ch == '<' ||
         ch == '>' || ch == '(' || ch == ')' || ch == '[' || ch == ']' || ch == ',';
}

// A key starts with a brace or with one of the modifiers + ! ^ # that may stand before the brace.
bool IsSendKeyStart(int ch) {
  return ch == '{' || ch == '+' || ch == '!' || ch == '^' || ch == '#';
}

// Whether the line ends with "_", joining it to the next line.
bool IsContinuationLine(int line, Accessor &styler) {
  const int nsPos = styler.LineStart(line);
  // Starting two before the next line skips a line feed. With a carriage return as well, that
  // character is met first and passed over as white space.
  int nePos = styler.LineStart(line + 1) - 2;
  // Reads the stored style, so the answer depends on the line start having been coloured already.
  if (styler.StyleAt(nsPos) == JARNEL_AU3_COMMENT)
    return false;
  while (nePos >= nsPos) {
    const char ch = styler.SafeGetCharAt(nePos);
    if (ch == '_')
      return true;
    // Blanks after the underscore are allowed; any other character settles that the line is not
    // continued.
    if (!isspacechar(static_cast<unsigned char>(ch)))
      return false;
    nePos--;
  }
  return false;
}

// The style at the first non-blank position of the line.
int GetStyleFirstWord(int line, Accessor &styler) {
  int nsPos = styler.LineStart(line);
  const int nePos = styler.LineStart(line + 1) - 1;
  // Stops at the last character of the line, so a blank line yields the style of its line end.
  while (nsPos < nePos && isspacechar(static_cast<unsigned char>(styler.SafeGetCharAt(nsPos))))
    nsPos++;
  return styler.StyleAt(nsPos);
}

// Splits a send-key run such as "{enter 2}" into its key name ("{enter}")
// and says whether the part after the name is valid: a count or one of
// the words down, up, on, off, toggle.
bool SplitSendKey(const char *text, std::string &key) {
  // For "+{enter 2}" the plus is skipped, key becomes "{enter}" and second becomes "2". The
  // closing brace of the key is added at the first space. The key is appended to, so callers must
  // pass an empty string, and it is filled even when the result is false.
  std::string second;
  bool started = false;
  bool spaceSeen = false;
  for (const char *p = text; *p; p++) {
    if (*p == '{')
      started = true;
    if (!started)
      continue;
    if (!spaceSeen) {
      if (*p == ' ') {
        spaceSeen = true;
        key += '}';
      } else {
        key += *p;
      }
    } else if (*p != ' ' && *p != '}') {
      second += *p;
    }
  }
  // An empty second part holds no non-digit either, so a key without a count is accepted here.
  if (second.find_first_not_of("0123456789") == std::string::npos)
    return true;
  return second == "down" || second == "up" || second == "on" || second == "off" || second == "toggle";
}

// Whether the send-key run text names a key.
bool IsValidSendKey(const char *text, const WordList &keys) {
  std::string key;
  if (!SplitSendKey(text, key))
    return false;
  // A length of 3 is two braces around one character, so "{a}" is valid without a lookup. Longer
  // names must be in the list, braces included and in lower case, because the callers pass lowered
  // text.
  return key.size() == 3 || keys.InList(key.c_str());
}

// Works in two steps per character: the switch ends or reclassifies the running item, then the
// block after it starts a new one if the state is default. Words are first coloured as keywords
// and get their real style from the lists when they end. Variables outside the loop hold what the
// style alone cannot tell, such as which quote opened a string.
void ColouriseAU3Doc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const WordList &keywords = *keywordlists[0];
  const WordList &keywords2 = *keywordlists[1];
  const WordList &keywords3 = *keywordlists[2];
  const WordList &keywords4 = *keywordlists[3];
  const WordList &keywords5 = *keywordlists[4];
  const WordList &keywords6 = *keywordlists[5];
  const WordList &keywords7 = *keywordlists[6];
  const WordList &keywords8 = *keywordlists[7];

  // A statement continued over several lines is styled from its first line.
  const unsigned int endPos = startPos + length;
  if (initStyle != JARNEL_AU3_COMMENTBLOCK) {
    int line = styler.LineFromPosition(static_cast<int>(startPos));
    // Never back into a comment block, where a "_" ending a line is text.
    while (((line > 0 && IsContinuationLine(line, styler)) || (line > 0 && IsContinuationLine(line - 1, styler))) &&
           styler.StyleAt(styler.LineStart(line - 1) - 1) != JARNEL_AU3_COMMENTBLOCK) {
      line--;
      startPos = styler.LineStart(line);
      initStyle = JARNEL_AU3_DEFAULT;
    }
  }
  initStyle &= 31;

  int stringKind = 0;    // 1 double quotes, 2 single quotes, 3 "<" after "#include"
  int numberKind = 0;    // 0 integer, 1 decimal point, 2 hexadecimal, 3 exponent, 9 invalid
  int blockLineKind = 0; // in a comment block: 0 nothing seen, 1 first word, 2 rest of line
  char s[100];

  StyleContext sc(startPos, endPos - startPos, initStyle, styler);
  for (; sc.More(); sc.Forward()) {
    // Refreshed for each character: s holds the lowered text from the start of the current item up
    // to, but not including, sc.ch. It is not updated when the state changes later in the same
    // pass.
    sc.GetCurrentLowered(s, sizeof(s));
    switch (sc.state) {
    case JARNEL_AU3_COMMENTBLOCK:
      if (sc.atLineEnd) {
        blockLineKind = 0;
        // Matches when the closing word is directly followed by the line end.
        if (std::strcmp(s, "#ce") == 0 || std::strcmp(s, "#comments-end") == 0)
          sc.SetState(JARNEL_AU3_DEFAULT);
        break;
      }
      if (blockLineKind == 2)
        break;
      // A semicolon ahead of the first word makes the rest of the line plain text, so ";#ce" does
      // not close the block.
      if (sc.ch == ';') {
        blockLineKind = 2;
      } else if (blockLineKind == 0 && (IsAu3WordStart(sc.ch) || IsAOperator(sc.ch))) {
        blockLineKind = 1;
        // Setting the same state again looks idle but starts a new item, so from here s holds just
        // the first word of the line.
        sc.SetState(JARNEL_AU3_COMMENTBLOCK);
      } else if (blockLineKind == 1 && !IsAWordChar(sc.ch) && !(sc.ch == '-' && std::strcmp(s, "#comments") == 0)) {
        // The block is over, but text after the closing word on that line is still coloured as a
        // comment.
        if (std::strcmp(s, "#ce") == 0 || std::strcmp(s, "#comments-end") == 0)
          sc.SetState(JARNEL_AU3_COMMENT);
        else
          blockLineKind = 2;
      }
      break;
    case JARNEL_AU3_COMMENT:
      if (sc.atLineEnd)
        sc.SetState(JARNEL_AU3_DEFAULT);
      break;
    case JARNEL_AU3_OPERATOR:
      // For "$obj.name" the variable ends at the dot, the dot becomes an operator, and the n after
      // it opens the member name.
      if (sc.chPrev == '.' && IsAWordChar(sc.ch))
        sc.SetState(JARNEL_AU3_COMOBJ);
      else
        sc.SetState(JARNEL_AU3_DEFAULT);
      break;
    // A special directive owns the rest of its line, up to a semicolon or the line end.
    case JARNEL_AU3_SPECIAL:
      if (sc.ch == ';')
        sc.SetState(JARNEL_AU3_COMMENT);
      else if (sc.atLineEnd)
        sc.SetState(JARNEL_AU3_DEFAULT);
      break;
    case JARNEL_AU3_KEYWORD:
      // The hyphen exception keeps "#comments-start" and "#include-once" whole; without it they
      // would end at "#comments" and "#include".
      if (!IsAWordChar(sc.ch) &&
          !(sc.ch == '-' && (std::strcmp(s, "#comments") == 0 || std::strcmp(s, "#include") == 0)) && sc.ch != '$') {
        if (std::strcmp(s, "#cs") == 0 || std::strcmp(s, "#comments-start") == 0) {
          // The first call recolours the word just read, the second begins the block after it. The
          // break then skips the return to default below.
          sc.ChangeState(JARNEL_AU3_COMMENTBLOCK);
          sc.SetState(JARNEL_AU3_COMMENTBLOCK);
          break;
        }
        // The first matching list decides. List 3, the send keys, is not tried here because it
        // applies inside strings only.
        if (keywords.InList(s)) {
          sc.ChangeState(JARNEL_AU3_KEYWORD);
        } else if (keywords2.InList(s)) {
          sc.ChangeState(JARNEL_AU3_FUNCTION);
        } else if (keywords3.InList(s)) {
          sc.ChangeState(JARNEL_AU3_MACRO);
        } else if (keywords5.InList(s)) {
          sc.ChangeState(JARNEL_AU3_PREPROCESSOR);
          // Set while still in default, so it marks that a "<" may now open an include path.
          if (std::strcmp(s, "#include") == 0)
            stringKind = 3;
        } else if (keywords6.InList(s)) {
          sc.ChangeState(JARNEL_AU3_SPECIAL);
        } else if (keywords7.InList(s) && !IsAOperator(sc.ch)) {
          sc.ChangeState(JARNEL_AU3_EXPAND);
        } else if (keywords8.InList(s)) {
          sc.ChangeState(JARNEL_AU3_UDF);
        } else if (std::strcmp(s, "_") == 0) {
          sc.ChangeState(JARNEL_AU3_OPERATOR);
        } else {
          sc.ChangeState(JARNEL_AU3_DEFAULT);
        }
        // The special style is left running so that it covers the text after the word as well.
        if (sc.state != JARNEL_AU3_SPECIAL)
          sc.SetState(JARNEL_AU3_DEFAULT);
      }
      if (sc.atLineEnd)
        sc.SetState(JARNEL_AU3_DEFAULT);
      break;
    case JARNEL_AU3_NUMBER:
      // Traces: "0x1F" becomes kind 2 at the x and then takes hexadecimal digits. "1.5e3" goes
      // from 0 to 1 at the dot and to 3 at the e. "1.2.3" gets 1 at the first dot and 9 at the
      // second, so it ends up in the default style.
      if (std::strcmp(s, "0") == 0 && (sc.ch == 'x' || sc.ch == 'X') && numberKind == 0) {
        numberKind = 2;
      } else if (IsADigit(sc.chPrev) && (sc.ch == 'e' || sc.ch == 'E') && numberKind <= 1) {
        numberKind = 3;
      } else if (numberKind == 2 && IsADigit(sc.ch, 16)) {
      } else if (sc.ch == '.') {
        numberKind = numberKind == 0 ? 1 : 9;
      } else if (!IsADigit(sc.ch)) {
        if (numberKind == 9)
          sc.ChangeState(JARNEL_AU3_DEFAULT);
        sc.SetState(JARNEL_AU3_DEFAULT);
      }
      break;
    case JARNEL_AU3_VARIABLE:
      // A dot before a digit does not lead to a member; it ends the variable and starts a number
      // below.
      if (sc.ch == '.' && !IsADigit(sc.chNext))
        sc.SetState(JARNEL_AU3_OPERATOR);
      else if (!IsAWordChar(sc.ch))
        sc.SetState(JARNEL_AU3_DEFAULT);
      break;
    case JARNEL_AU3_COMOBJ:
      if (!IsAWordChar(sc.ch))
        sc.SetState(JARNEL_AU3_DEFAULT);
      break;
    case JARNEL_AU3_STRING:
      if ((stringKind == 1 && sc.ch == '"') || (stringKind == 2 && sc.ch == '\'') ||
          (stringKind == 3 && sc.ch == '>')) {
        sc.ForwardSetState(JARNEL_AU3_DEFAULT);
        stringKind = 0;
        break;
      }
      if (sc.atLineEnd) {
        stringKind = 0;
        // Writes out the styles so far, because IsContinuationLine reads the style at the line
        // start.
        sc.Complete();
        if (!IsContinuationLine(styler.LineFromPosition(static_cast<int>(sc.currentPos)), styler)) {
          sc.SetState(JARNEL_AU3_DEFAULT);
          break;
        }
      }
      // Send keys are looked for in quoted strings, not in include paths.
      if (stringKind != 3 && IsSendKeyStart(sc.ch))
        sc.SetState(JARNEL_AU3_SENT);
      break;
    case JARNEL_AU3_SENT:
      // The test on the current character allows for the key "{}}": its first closing brace is the
      // key name, and only the second ends it.
      if (sc.chPrev == '}' && sc.ch != '}') {
        // A run that names no key is turned back into plain string text.
        if (!IsValidSendKey(s, keywords4))
          sc.ChangeState(JARNEL_AU3_STRING);
        sc.SetState(JARNEL_AU3_STRING);
      } else {
        // Only modifiers may stand before the "{".
        int start = 1; // 1 modifiers so far, 2 "{" reached, 0 invalid
        // Here s does not yet include the current character. In "+a" it is "+" when the a arrives,
        // and since a is neither a modifier nor a brace the run goes back to string.
        for (const char *p = s; *p && start == 1; p++) {
          if (*p == '{')
            start = 2;
          else if (!(*p == '+' || *p == '!' || *p == '^' || *p == '#'))
            start = 0;
        }
        if ((start == 1 && !IsSendKeyStart(sc.ch)) || start == 0) {
          sc.ChangeState(JARNEL_AU3_STRING);
          sc.SetState(JARNEL_AU3_STRING);
        }
      }
      // A key cannot span lines, so an unfinished one becomes string text and the string is given
      // up.
      if (sc.atLineEnd) {
        sc.ChangeState(JARNEL_AU3_STRING);
        sc.SetState(JARNEL_AU3_DEFAULT);
        stringKind = 0;
      }
      // Two keys may touch, as in "{up}{down}": the character that ended the first can open the
      // next.
      if (sc.state == JARNEL_AU3_STRING && IsSendKeyStart(sc.ch))
        sc.SetState(JARNEL_AU3_SENT);
      // The closing quote can arrive while a key is unfinished; the piece read so far then becomes
      // string text. A valid key ended just above is not affected, as its item was already closed.
      if ((stringKind == 1 && sc.ch == '"') || (stringKind == 2 && sc.ch == '\'')) {
        sc.ChangeState(JARNEL_AU3_STRING);
        sc.ForwardSetState(JARNEL_AU3_DEFAULT);
        stringKind = 0;
      }
      break;
    default:
      break;
    }

    // The switch may have moved forward to the end of the range, hence the second test.
    if (sc.state == JARNEL_AU3_DEFAULT && sc.More()) {
      if (sc.ch == ';') {
        sc.SetState(JARNEL_AU3_COMMENT);
      } else if (sc.ch == '#' || sc.ch == '@') {
        sc.SetState(JARNEL_AU3_KEYWORD);
      } else if (sc.ch == '$') {
        sc.SetState(JARNEL_AU3_VARIABLE);
      } else if (sc.ch == '.' && !IsADigit(sc.chNext)) {
        sc.SetState(JARNEL_AU3_OPERATOR);
      } else if (sc.ch == '<' && stringKind == 3) {
        sc.SetState(JARNEL_AU3_STRING);
      } else if (sc.ch == '"') {
        sc.SetState(JARNEL_AU3_STRING);
        // Replaces a pending 3, so an include path in quotes is treated as an ordinary string.
        stringKind = 1;
      } else if (sc.ch == '\'') {
        sc.SetState(JARNEL_AU3_STRING);
        stringKind = 2;
      } else if (IsADigit(sc.ch) || (sc.ch == '.' && IsADigit(sc.chNext))) {
        sc.SetState(JARNEL_AU3_NUMBER);
        numberKind = 0;
      } else if (IsAu3WordStart(sc.ch)) {
        sc.SetState(JARNEL_AU3_KEYWORD);
      } else if (IsAOperator(sc.ch)) {
        sc.SetState(JARNEL_AU3_OPERATOR);
      } else if (sc.atLineEnd && stringKind == 3) {
        // An "#include" line without its "<...>" does not carry over.
        stringKind = 0;
      }
    }
  }

  // What is still being read at the end of the range.
  sc.GetCurrentLowered(s, sizeof(s));
  // A word that touches the end of the range met no character to end it, so the lookup is repeated
  // here. Its list order follows the keyword case above; a change to one needs the same change in
  // the other.
  if (sc.state == JARNEL_AU3_KEYWORD) {
    if (std::strcmp(s, "#cs") == 0 || std::strcmp(s, "#comments-start") == 0)
      sc.ChangeState(JARNEL_AU3_COMMENTBLOCK);
    else if (keywords.InList(s))
      sc.ChangeState(JARNEL_AU3_KEYWORD);
    else if (keywords2.InList(s))
      sc.ChangeState(JARNEL_AU3_FUNCTION);
    else if (keywords3.InList(s))
      sc.ChangeState(JARNEL_AU3_MACRO);
    else if (keywords5.InList(s))
      sc.ChangeState(JARNEL_AU3_PREPROCESSOR);
    else if (keywords6.InList(s))
      sc.ChangeState(JARNEL_AU3_SPECIAL);
    else if (keywords7.InList(s) && sc.atLineEnd)
      sc.ChangeState(JARNEL_AU3_EXPAND);
    else if (keywords8.InList(s))
      sc.ChangeState(JARNEL_AU3_UDF);
    else
      sc.ChangeState(JARNEL_AU3_DEFAULT);
  }
  if (sc.state == JARNEL_AU3_SENT) {
    if (!IsValidSendKey(s, keywords4) || sc.atLineEnd)
      sc.ChangeState(JARNEL_AU3_STRING);
  }
  sc.Complete();
}

// Combines text and styles, so it needs the range to be coloured first. For each line it keeps two
// levels: levelCurrent for the line itself and levelNext for the one after. An opener raises only
// the second, and a line whose second level is higher becomes a fold header.
void FoldAU3Doc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  const unsigned int endPos = startPos + length;
  const int foldCommentProperty = styler.GetPropertyInt("fold.comment");
  const bool foldComment = foldCommentProperty != 0;
  // The value 2 also lets keywords on comment lines change the levels; with other values those
  // lines are ignored.
  const bool foldInComment = foldCommentProperty == 2;
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;
  const bool foldPreprocessor = styler.GetPropertyInt("fold.preprocessor") != 0;
  int lineCurrent = styler.LineFromPosition(static_cast<int>(startPos));
  // Goes one line back because the level of that line depends on the style of the line after it,
  // which may have changed.
  if (startPos > 0 && lineCurrent > 0) {
    lineCurrent--;
    startPos = styler.LineStart(lineCurrent);
  }
  while ((lineCurrent > 0 && IsContinuationLine(lineCurrent, styler)) ||
         (lineCurrent > 0 && IsContinuationLine(lineCurrent - 1, styler))) {
    lineCurrent--;
    startPos = styler.LineStart(lineCurrent);
  }
  // The first-word style of the line folding starts on, once it is known.
  int style = GetStyleFirstWord(lineCurrent, styler);
  int stylePrev = lineCurrent > 0 ? GetStyleFirstWord(lineCurrent - 1, styler) : 0;
  // The upper 16 bits of a stored level hold the level meant for the next line, so folding can
  // resume from the previous line alone.
  int levelCurrent = lineCurrent > 0 ? styler.LevelAt(lineCurrent - 1) >> 16 : GTK_JARNEL_FOLD_LEVEL_BASE;
  int levelNext = levelCurrent;
  int visibleChars = 0;
  char lastVisible = ' ';
  std::string keyword;
  bool firstWordStart = false;
  bool firstWordEnd = false;
  std::string lastFour;
  bool thenFoundLast = false;
  char chNext = styler.SafeGetCharAt(static_cast<int>(startPos));
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    const int uch = static_cast<unsigned char>(ch);
    const int stylech = styler.StyleAt(static_cast<int>(i));
    // Placed before the test that begins the word, so the first character is not added twice. Ten
    // characters are enough for "#endregion", the longest word compared below.
    if (firstWordStart && !firstWordEnd) {
      if (!IsAWordChar(uch))
        firstWordEnd = true;
      else if (keyword.size() < 10)
        keyword += static_cast<char>(std::tolower(uch));
    }
    // A semicolon counts as a start so that ";if" is kept as it is and does not match "if".
    if (!firstWordStart && (IsAWordChar(uch) || IsAu3WordStart(uch) || ch == ';')) {
      firstWordStart = true;
      keyword += static_cast<char>(std::tolower(uch));
    }
    // Comment text is left out, so a "then" in a trailing remark does not count.
    if (stylech != JARNEL_AU3_COMMENT) {
      // Anything wordlike after "then" makes it a one-line statement: "If x Then Exit" opens no
      // fold, while "If x Then" does.
      if (thenFoundLast && IsAWordChar(uch))
        thenFoundLast = false;
      if (firstWordEnd && keyword == "if") {
        // A sliding window over the last four characters, compared after each one.
        lastFour += static_cast<char>(std::tolower(uch));
        if (lastFour.size() > 4)
          lastFour.erase(0, 1);
        if (lastFour == "then")
          thenFoundLast = true;
      }
    }
    if ((ch == '\r' && chNext != '\n') || ch == '\n') {
      // A continued statement is judged on its last line only, where its keyword and its "then"
      // are complete.
      if (!keyword.empty() && lastVisible != '_' && (!IsAu3Comment(style) || foldInComment)) {
        const auto is = [&keyword](std::initializer_list<const char *> words) {
          for (const char *word : words) {
            if (keyword == word)
              return true;
          }
          return false;
        };
        if (keyword == "if" && thenFoundLast) {
          levelNext++;
        } else if (is({"do", "for", "func", "while", "with", "#region"})) {
          // Two levels, so that the case lines get one of their own. With base B, "Select" is at
          // B, "Case" at B+1, its body at B+2 and "EndSelect" at B again.
          levelNext++;
        } else if (is({"select", "switch"})) {
          levelNext += 2;
        } else if (is({"endfunc", "endif", "next", "until", "endwith", "wend"})) {
          levelNext--;
          levelCurrent--;
        } else if (is({"case", "else", "elseif"})) {
          levelCurrent--;
        } else if (is({"endselect", "endswitch"})) {
          levelNext -= 2;
          levelCurrent -= 2;
        } else if (keyword == "#endregion") {
          levelNext--;
        }
      }
      const int styleNext = GetStyleFirstWord(lineCurrent + 1, styler);
      // A run of directives folds under its first line and closes after its last. A lone directive
      // meets neither condition.
      if (foldPreprocessor && style == JARNEL_AU3_PREPROCESSOR) {
        if (stylePrev != JARNEL_AU3_PREPROCESSOR && styleNext == JARNEL_AU3_PREPROCESSOR)
          levelNext++;
        else if (stylePrev == JARNEL_AU3_PREPROCESSOR && styleNext != JARNEL_AU3_PREPROCESSOR)
          levelNext--;
      }
      // A run of ";" lines keeps its last line inside the fold. A comment block lowers both levels
      // at its end, so its last line stands beside the first.
      if (foldComment && IsAu3Comment(style)) {
        if (stylePrev != style && styleNext == style)
          levelNext++;
        else if (style == JARNEL_AU3_COMMENT && stylePrev == JARNEL_AU3_COMMENT && styleNext != JARNEL_AU3_COMMENT)
          levelNext--;
        else if (style == JARNEL_AU3_COMMENTBLOCK && IsAu3Comment(stylePrev) && styleNext != JARNEL_AU3_COMMENTBLOCK) {
          levelNext--;
          levelCurrent--;
        }
      }
      // Unmatched closers never take the levels below the base.
      levelCurrent = std::max(levelCurrent, static_cast<int>(GTK_JARNEL_FOLD_LEVEL_BASE));
      levelNext = std::max(levelNext, static_cast<int>(GTK_JARNEL_FOLD_LEVEL_BASE));
      // Packs both levels into one value; the next line, or a later call, reads levelNext back
      // from the upper half.
      int lev = levelCurrent | levelNext << 16;
      if (visibleChars == 0 && foldCompact)
        lev |= GTK_JARNEL_FOLD_LEVEL_WHITEFLAG;
      if (levelCurrent < levelNext)
        lev |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
      // Unchanged levels are not written again.
      if (lev != styler.LevelAt(lineCurrent))
        styler.SetLevel(lineCurrent, lev);
      lineCurrent++;
      stylePrev = style;
      style = styleNext;
      levelCurrent = levelNext;
      visibleChars = 0;
      // After an underscore the first word and the search for "then" are carried into the next
      // line, since the statement goes on.
      if (lastVisible != '_') {
        keyword.clear();
        firstWordStart = false;
        firstWordEnd = false;
        lastFour.clear();
        thenFoundLast = false;
      }
      lastVisible = ' ';
    }
    if (!isspacechar(uch)) {
      visibleChars++;
      lastVisible = ch;
    }
  }
}

// The order matches keywordlists[0] to [7] in ColouriseAU3Doc; entry 3 is the list that
// IsValidSendKey consults.
const char *const AU3WordLists[] = {"#autoit keywords",
                                    "#autoit functions",
                                    "#autoit macros",
                                    "#autoit Sent keys",
                                    "#autoit Pre-processors",
                                    "#autoit Special",
                                    "#autoit Expand",
                                    "#autoit UDF",
                                    nullptr};

} // namespace

LexerModule lmAU3(60, ColouriseAU3Doc, "au3", FoldAU3Doc, AU3WordLists);
