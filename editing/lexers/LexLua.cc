// Lua source: long-bracket strings and comments with nesting and level
// separators, escapes and line continuations in quoted strings, labels and
// goto targets; folding on block keywords, brackets and braces.
#include <cstring>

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

// At a "[" or "]": 1 for a doubled bracket, 2 for one with one "=" between,
// and so on; 0 when the bracket opens or closes no long bracket.
int LongDelimCheck(StyleContext &sc) {
  // The result is also the distance to the second bracket, so callers can step forward by it: "[["
  // gives 1 and "[==[" gives 3. The bound of 0xFF keeps the count within the eight bits it has in
  // the line state.
  int sep = 1;
  while (sc.GetRelative(sep) == '=' && sep < 0xFF)
    sep++;
  // Comparing with the current character lets one function serve both opening and closing
  // brackets.
  if (sc.GetRelative(sep) == sc.ch)
    return sep;
  return 0;
}

// These are the states that can run over a line end and need their details stored with the line;
// for other states the line state is 0.
bool InsideStateToSave(int state) {
  return state == JARNEL_LUA_COMMENT || state == JARNEL_LUA_STRING || state == JARNEL_LUA_CHARACTER ||
         state == JARNEL_LUA_LITERALSTRING;
}

void ColouriseLuaDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const WordList &keywords = *keywordlists[0];

  // The last two arguments make characters from 0x80 up count as word characters, so names with
  // non-ASCII letters stay whole.
  const CharacterSet setWordStart(CharacterSet::setAlpha, "_", 0x80, true);
  const CharacterSet setWord(CharacterSet::setAlphaNum, "_", 0x80, true);
  // The signs are in the set for exponents; the number state checks separately that one follows an
  // exponent letter. The "x" of a hex prefix is missing here because it is stepped over where the
  // number starts.
  const CharacterSet setNumber(CharacterSet::setDigits, ".-+abcdefpABCDEFP");
  const CharacterSet setExponent(CharacterSet::setNone, "eEpP");
  const CharacterSet setLuaOperator(CharacterSet::setNone, "*/-+()={}~[];<>,.^%:#");
  const CharacterSet setEscapeSkip(CharacterSet::setNone, "\"'\\");

  // A quoted string runs on over a backslash at the line end and may turn
  // into an unclosed one as a whole: resume at the first of such lines.
  BackUpOverContinuations(styler, startPos, length, initStyle);
  // Taken after the back-up, which can move the start and the length.
  const unsigned int endPos = startPos + length;
  int currentLine = styler.LineFromPosition(static_cast<int>(startPos));
  // What a long bracket or a quoted string carried over from the line before
  // needs: the nesting level, the separator count, the "\z" continuation.
  int nestLevel = 0;
  int sepCount = 0;
  int stringWs = 0;
  if (InsideStateToSave(initStyle) && currentLine > 0) {
    // The line state packs three values: the separator count in the low eight bits, the "\z" flag
    // in bit 0x100 and the nesting level above them. Level 1 with count 3 is stored as 512 + 3 =
    // 515, and reading it back gives 515 >> 9 = 1 and 515 & 0xFF = 3.
    const int lineState = styler.GetLineState(currentLine - 1);
    nestLevel = lineState >> 9;
    sepCount = lineState & 0xFF;
    stringWs = lineState & 0x100;
  }
  // The line end is styled along with these tokens, so the style before the range can still show
  // one that is already over.
  if (initStyle == JARNEL_LUA_STRINGEOL || initStyle == JARNEL_LUA_COMMENTLINE || initStyle == JARNEL_LUA_PREPROCESSOR)
    initStyle = JARNEL_LUA_DEFAULT;

  StyleContext sc(startPos, length, initStyle, styler);
  if (startPos == 0 && sc.ch == '#') {
    // A "#!" line or any first line starting with "#".
    sc.SetState(JARNEL_LUA_COMMENTLINE);
  }
  auto saveLineState = [&]() {
    currentLine = styler.LineFromPosition(static_cast<int>(sc.currentPos));
    styler.SetLineState(currentLine, InsideStateToSave(sc.state) ? ((nestLevel << 9) | stringWs | sepCount) : 0);
  };
  for (; sc.More(); sc.Forward()) {
    // Stored before the line end is handled below, while the state that reaches it is still set.
    if (sc.atLineEnd)
      saveLineState();
    // A string that goes on over a line end is styled a line at a time, so
    // that an unclosed end restyles only its own line, single-quoted too.
    if (sc.atLineStart && (sc.state == JARNEL_LUA_STRING || sc.state == JARNEL_LUA_CHARACTER))
      sc.SetState(sc.state);

    // A backslash at the line end continues a quoted string.
    if ((sc.state == JARNEL_LUA_STRING || sc.state == JARNEL_LUA_CHARACTER) && sc.ch == '\\' &&
        (sc.chNext == '\n' || sc.chNext == '\r')) {
      sc.Forward();
      if (sc.ch == '\r' && sc.chNext == '\n')
        sc.Forward();
      // The steps above passed the line end inside this round, so the check at the top of the loop
      // may not see it and the state is stored here. Going on to the string branch instead would
      // take the line end for an unclosed string.
      saveLineState();
      continue;
    }

    if (sc.state == JARNEL_LUA_OPERATOR) {
      if (sc.ch == ':' && sc.chPrev == ':') {
        // A "::name::" label declaration.
        sc.Forward();
        // The lookahead for a label is held to the rest of the range and then cut at the first
        // line end, so a label has to stand on one line.
        int limit = static_cast<int>(endPos - sc.currentPos);
        for (int n = 0; n < limit; n++) {
          const int c = sc.GetRelative(n);
          if (c == '\r' || c == '\n') {
            limit = n;
            break;
          }
        }
        int ln = 0;
        while (ln < limit && IsASpaceOrTab(sc.GetRelative(ln)))
          ln++;
        const int ws1 = ln;
        if (ln < limit && setWordStart.Contains(sc.GetRelative(ln))) {
          char s[100];
          int i = 0;
          int c;
          while (ln < limit && setWord.Contains(c = sc.GetRelative(ln))) {
            // The copy stops at 90 characters to fit the buffer, but the count runs on, so a
            // longer name is still measured and coloured in full.
            if (i < 90)
              s[i++] = static_cast<char>(c);
            ln++;
          }
          s[i] = '\0';
          const int lbl = ln;
          // A reserved word between the colons makes no label; the colons then stay operators.
          if (!keywords.InList(s)) {
            while (ln < limit && IsASpaceOrTab(sc.GetRelative(ln)))
              ln++;
            const int ws2 = ln - lbl;
            if (ln + 1 < limit && sc.GetRelative(ln) == ':' && sc.GetRelative(ln + 1) == ':') {
              // Up to here the text was just looked at, so a failed test leaves nothing to undo.
              // Now the opening colons are recoloured and the pieces are walked in turn. For "::
              // top ::" the offsets are ws1 = 1, lbl = 4 and ws2 = 1, giving one blank, 4 - 1 = 3
              // name characters, one blank and the two closing colons.
              sc.ChangeState(JARNEL_LUA_LABEL);
              if (ws1) {
                sc.SetState(JARNEL_LUA_DEFAULT);
                sc.Forward(ws1);
              }
              sc.SetState(JARNEL_LUA_LABEL);
              sc.Forward(lbl - ws1);
              if (ws2) {
                sc.SetState(JARNEL_LUA_DEFAULT);
                sc.Forward(ws2);
              }
              sc.SetState(JARNEL_LUA_LABEL);
              sc.Forward(2);
            }
          }
        }
      }
      // An operator is one character long unless it opened a label; the current character is then
      // tested as the start of a new token below.
      sc.SetState(JARNEL_LUA_DEFAULT);
    } else if (sc.state == JARNEL_LUA_NUMBER) {
      if (!setNumber.Contains(sc.ch)) {
        sc.SetState(JARNEL_LUA_DEFAULT);
      } else if (sc.ch == '-' || sc.ch == '+') {
        // A sign belongs to the number just after an exponent letter: "1e-5" is one number, but
        // "3-2" ends at the minus.
        if (!setExponent.Contains(sc.chPrev))
          sc.SetState(JARNEL_LUA_DEFAULT);
      }
    } else if (sc.state == JARNEL_LUA_IDENTIFIER) {
      // Single dots are kept in the word, so "string.format" is looked up as one name. Two dots
      // end it, so that "a..b" splits at the concatenation operator.
      if ((!setWord.Contains(sc.ch) && sc.ch != '.') || sc.Match('.', '.')) {
        char s[100];
        sc.GetCurrent(s, sizeof(s));
        if (keywords.InList(s)) {
          sc.ChangeState(JARNEL_LUA_WORD);
          if (std::strcmp(s, "goto") == 0) {
            // The target of a goto is a label.
            sc.SetState(JARNEL_LUA_DEFAULT);
            // These inner loops move the context themselves, so each has to test for the end of
            // the range. If no name follows the blanks, the default style set above simply stays.
            while (sc.More() && IsASpaceOrTab(sc.ch) && !sc.atLineEnd)
              sc.Forward();
            if (sc.More() && setWordStart.Contains(sc.ch)) {
              sc.SetState(JARNEL_LUA_LABEL);
              sc.Forward();
              while (sc.More() && setWord.Contains(sc.ch))
                sc.Forward();
              // The buffer now holds the target instead of "goto"; a reserved word there is
              // coloured as a keyword and not as a label.
              sc.GetCurrent(s, sizeof(s));
              if (keywords.InList(s))
                sc.ChangeState(JARNEL_LUA_WORD);
            }
          }
        } else {
          // The first list that holds the word wins. The sum relies on the styles from WORD2 on
          // having consecutive values in list order: n = 1 gives WORD2, n = 2 the one after it.
          for (int n = 1; n < 8; n++) {
            if (keywordlists[n]->InList(s)) {
              sc.ChangeState(JARNEL_LUA_WORD2 + n - 1);
              break;
            }
          }
        }
        sc.SetState(JARNEL_LUA_DEFAULT);
      }
    } else if (sc.state == JARNEL_LUA_COMMENTLINE || sc.state == JARNEL_LUA_PREPROCESSOR) {
      if (sc.atLineEnd)
        sc.ForwardSetState(JARNEL_LUA_DEFAULT);
    } else if (sc.state == JARNEL_LUA_STRING || sc.state == JARNEL_LUA_CHARACTER) {
      const int quote = sc.state == JARNEL_LUA_STRING ? '"' : '\'';
      if (stringWs && !IsASpace(sc.ch))
        stringWs = 0;
      if (sc.ch == '\\') {
        if (setEscapeSkip.Contains(sc.chNext)) {
          sc.Forward();
        } else if (sc.chNext == 'z') {
          sc.Forward();
          // The "z" is already passed, so it cannot clear the flag itself. While the flag is set,
          // white space including line ends keeps the string open; the first other character
          // clears it. The value is the bit used in the line state.
          stringWs = 0x100;
        }
      } else if (sc.ch == quote) {
        sc.ForwardSetState(JARNEL_LUA_DEFAULT);
      } else if (stringWs == 0 && sc.atLineEnd) {
        // Recolours the string's current segment, which starts no earlier than this line, and
        // takes the line end into it.
        sc.ChangeState(JARNEL_LUA_STRINGEOL);
        sc.ForwardSetState(JARNEL_LUA_DEFAULT);
      }
    } else if (sc.state == JARNEL_LUA_LITERALSTRING || sc.state == JARNEL_LUA_COMMENT) {
      if (sc.ch == '[') {
        const int sep = LongDelimCheck(sc);
        // Nesting is counted for plain double brackets alone. In "[[ a [[ b ]] c ]]" the level
        // goes 1, 2, 1, 0 and the string ends at the last pair. Stepping onto the second bracket
        // keeps it from being read as the start of another pair.
        if (sep == 1 && sepCount == 1) {
          nestLevel++;
          sc.Forward();
        }
      } else if (sc.ch == ']') {
        const int sep = LongDelimCheck(sc);
        if (sep == 1 && sepCount == 1) {
          if (nestLevel > 0)
            nestLevel--;
          sc.Forward();
          if (nestLevel == 0)
            sc.ForwardSetState(JARNEL_LUA_DEFAULT);
        } else if (sep > 1 && sep == sepCount) {
          // With separators the first closing bracket of equal count ends the text whatever the
          // level. For "]==]" the step of 3 lands on the last bracket, which is then styled too.
          sc.Forward(sep);
          sc.ForwardSetState(JARNEL_LUA_DEFAULT);
        }
      }
    }

    if (sc.state == JARNEL_LUA_DEFAULT) {
      if (IsADigit(sc.ch) || (sc.ch == '.' && IsADigit(sc.chNext))) {
        sc.SetState(JARNEL_LUA_NUMBER);
        // Skips to the "x", which would otherwise end the number at once.
        if (sc.ch == '0' && (sc.chNext == 'x' || sc.chNext == 'X'))
          sc.Forward();
      } else if (setWordStart.Contains(sc.ch)) {
        sc.SetState(JARNEL_LUA_IDENTIFIER);
      } else if (sc.ch == '"') {
        sc.SetState(JARNEL_LUA_STRING);
        stringWs = 0;
      } else if (sc.ch == '\'') {
        sc.SetState(JARNEL_LUA_CHARACTER);
        stringWs = 0;
      } else if (sc.ch == '[') {
        sepCount = LongDelimCheck(sc);
        if (sepCount == 0) {
          sc.SetState(JARNEL_LUA_OPERATOR);
        } else {
          nestLevel = 1;
          sc.SetState(JARNEL_LUA_LITERALSTRING);
          // Lands on the second opening bracket, so the loop goes on behind it and does not count
          // it as a nested one.
          sc.Forward(sepCount);
        }
      } else if (sc.Match('-', '-')) {
        // Begins as a line comment and becomes a block comment if a long bracket follows directly;
        // the change also recolours the two dashes. "--[x" has no long bracket and stays a line
        // comment.
        sc.SetState(JARNEL_LUA_COMMENTLINE);
        if (sc.Match("--[")) {
          sc.Forward(2);
          sepCount = LongDelimCheck(sc);
          if (sepCount > 0) {
            nestLevel = 1;
            sc.ChangeState(JARNEL_LUA_COMMENT);
            sc.Forward(sepCount);
          }
        } else {
          sc.Forward();
        }
      } else if (sc.atLineStart && sc.Match('$')) {
        sc.SetState(JARNEL_LUA_PREPROCESSOR);
      } else if (setLuaOperator.Contains(sc.ch)) {
        sc.SetState(JARNEL_LUA_OPERATOR);
      }
    }
  }

  // A word running up to the end of the range; a string or comment that
  // ends with word characters is none.
  if (sc.state == JARNEL_LUA_IDENTIFIER && (setWord.Contains(sc.chPrev) || sc.chPrev == '.')) {
    // The loop classifies a word at the character after it, which this word does not have within
    // the range, so the lookup is repeated here.
    char s[100];
    sc.GetCurrent(s, sizeof(s));
    if (keywords.InList(s)) {
      sc.ChangeState(JARNEL_LUA_WORD);
    } else {
      for (int n = 1; n < 8; n++) {
        if (keywordlists[n]->InList(s)) {
          sc.ChangeState(JARNEL_LUA_WORD2 + n - 1);
          break;
        }
      }
    }
  }
  sc.Complete();
}

// A line's level is the level at its start.
void FoldLuaDoc(unsigned int startPos, int length, int /* initStyle */, WordList *[], Accessor &styler) {
  const unsigned int endPos = startPos + length;
  LineFolder folder(styler, startPos);
  char chNext = styler[startPos];
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;
  int styleNext = styler.StyleAt(startPos);
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(i + 1);
    const int style = styleNext;
    styleNext = styler.StyleAt(i + 1);
    const bool atEOL = AtFoldLineEnd(ch, chNext);
    if (style == JARNEL_LUA_WORD) {
      // Cheap test on the first letters of the words compared below.
      if (ch == 'i' || ch == 'd' || ch == 'e' || ch == 'f' || ch == 'r' || ch == 'u') {
        char s[10] = "";
        // Eight characters are just enough for "function", and the zero written after each one
        // keeps the text terminated at every exit.
        for (unsigned int j = 0; j < 8; j++) {
          const char c = styler.SafeGetCharAt(i + j);
          if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_'))
            break;
          s[j] = c;
          s[j + 1] = '\0';
        }
        if (!std::strcmp(s, "if") || !std::strcmp(s, "do") || !std::strcmp(s, "function") || !std::strcmp(s, "repeat"))
          folder.Raise();
        // Matching is not tied to the start of a word, and "elseif" depends on that: it lowers the
        // level at its "e" and raises it again at the "if" inside it, for a net change of zero.
        // "while" and "for" are absent because their "do" does the counting.
        if (!std::strcmp(s, "end") || !std::strcmp(s, "elseif") || !std::strcmp(s, "until"))
          folder.Lower();
      }
    } else if (style == JARNEL_LUA_OPERATOR) {
      if (ch == '{' || ch == '(')
        folder.Raise();
      else if (ch == '}' || ch == ')')
        folder.Lower();
    } else if (style == JARNEL_LUA_LITERALSTRING || style == JARNEL_LUA_COMMENT) {
      // Each bracket counts by itself, so "[[" raises the level by two and "]]" takes both back.
      if (ch == '[')
        folder.Raise();
      else if (ch == ']')
        folder.Lower();
    }

    if (atEOL)
      folder.EndLine(foldCompact);
    folder.See(static_cast<unsigned char>(ch));
  }
  folder.Finish();
}

// In the order of the indexes 0 to 7 that the colouriser uses; index 0 holds the reserved words.
const char *const luaWordListDesc[] = {"Keywords",
                                       "Basic functions",
                                       "String, (table) & math functions",
                                       "(coroutines), I/O & system facilities",
                                       "user1",
                                       "user2",
                                       "user3",
                                       "user4",
                                       nullptr};

} // namespace

LexerModule lmLua(15, ColouriseLuaDoc, "lua", FoldLuaDoc, luaWordListDesc);
