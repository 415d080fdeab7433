// PostScript: comments and document-structuring comments, numbers with
// radix, point, sign and exponent, names checked against the operators of
// each language level, literal and immediately evaluated names, brackets,
// text strings that nest over lines (the depth is kept in the line state),
// hexadecimal and base-85 strings with bad characters marked.  Optionally
// the first character of every token carries the 0x80 style bit.  Folds
// procedure braces.
#include <cstdlib>
#include <vector>

#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineFolder.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"

namespace {

// NUL counts as white space, as it does in the PostScript language, so it ends names and numbers
// and passes unmarked inside hexadecimal and base-85 strings.
bool IsSpaceChar(int ch) {
  return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\f' || ch == 0;
}
bool IsSelfDelimiting(int ch) {
  return ch == '[' || ch == ']' || ch == '{' || ch == '}' || ch == '/' || ch == '<' || ch == '>' || ch == '(' ||
         ch == ')' || ch == '%';
}
bool IsDecimalDigit(int ch) {
  return ch >= '0' && ch <= '9';
}
// Up to base 10 the digits below the base count, so base 8 takes 0 to 7. Above 10, letters of
// either case go on from there: base 16 ends at 'f', base 36 at 'z'.
bool IsBaseDigit(int ch, int base) {
  if (base <= 10)
    return ch >= '0' && ch < '0' + base;
  return IsDecimalDigit(ch) || (ch >= 'a' && ch < 'a' + base - 10) || (ch >= 'A' && ch < 'A' + base - 10);
}
// '!' to 'u' are the 85 digits, and 'z' is the short form for four zero bytes. '~' lies outside
// both, so one that is not followed by '>' is marked as a bad character.
bool IsBase85(int ch) {
  return (ch >= '!' && ch <= 'u') || ch == 'z';
}
bool IsHexDigit(int ch) {
  return IsBaseDigit(ch, 16);
}

// Each pass first lets the running token end at the current character and then, if that leaves the
// default state, opens the next token on the same character. So "{/a" splits into a brace and a
// literal name with no gap between them. Apart from the style, the nesting depth of a text string
// is the one thing carried from line to line.
void ColourisePSDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const bool tokenizing = styler.GetPropertyInt("ps.tokenize") != 0;
  const int level = styler.GetPropertyInt("ps.level", 3);
  const int startLine = styler.LineFromPosition(static_cast<int>(startPos));
  int depth = 0;
  // The mask drops the 0x80 token bit, which the style before the range may carry. The stored
  // depth counts only when the range starts inside a text string; otherwise the count begins at 0.
  if (startLine > 0 && (initStyle & 31) == JARNEL_PS_TEXT)
    depth = styler.GetLineState(startLine - 1);
  int radix = 0;
  bool hasPoint = false;
  bool hasExponent = false;
  bool hasSign = false;
  // A state that starts at the next character: after a bad character of a
  // string or the "+" of "%%+".
  int pendingState = -1;
  std::vector<unsigned int> tokenStarts;

  const auto lineStateAt = [&](int state) { return state == JARNEL_PS_TEXT ? depth : 0; };
  StyleContext sc(startPos, length, initStyle, styler);
  for (; sc.More(); sc.Forward()) {
    // This runs before the switch sees the new line's first character, so the line that just ended
    // keeps the depth it ended with.
    if (sc.atLineStart && sc.currentPos > startPos)
      styler.SetLineState(styler.LineFromPosition(static_cast<int>(sc.currentPos)) - 1, lineStateAt(sc.state));
    // A bad character is styled for one position, then its string resumes here. The switch still
    // sees the current character in the resumed state, so a ">" right after a bad character closes
    // the string.
    if (pendingState >= 0) {
      sc.SetState(pendingState);
      pendingState = -1;
    }

    switch (sc.state) {
    case JARNEL_PS_COMMENT:
    case JARNEL_PS_DSC_VALUE:
      if (sc.atLineEnd)
        sc.SetState(JARNEL_PS_DEFAULT);
      break;
    case JARNEL_PS_DSC_COMMENT:
      if (sc.ch == ':') {
        sc.Forward();
        sc.SetState(sc.atLineEnd ? JARNEL_PS_DEFAULT : JARNEL_PS_DSC_VALUE);
      } else if (sc.atLineEnd) {
        // "%%Title: x" is a keyword up to the colon and a value after it. White space before a
        // colon turns the whole token into a plain comment. '\r' is exempt, so that "\r\n" after a
        // keyword without a value does not do that.
        sc.SetState(JARNEL_PS_DEFAULT);
      } else if (IsSpaceChar(sc.ch) && sc.ch != '\r') {
        sc.ChangeState(JARNEL_PS_COMMENT);
      }
      break;
    case JARNEL_PS_NUMBER:
      if (IsSelfDelimiting(sc.ch) || IsSpaceChar(sc.ch)) {
        // "12e" and "1e-" lack their exponent digits and become names; the check below the switch
        // then closes them in this same pass. With a radix, 'E' is an ordinary digit, as in
        // "16#FE", hence the test for radix 0.
        if ((sc.chPrev == '+' || sc.chPrev == '-' || sc.chPrev == 'E' || sc.chPrev == 'e') && radix == 0)
          sc.ChangeState(JARNEL_PS_NAME);
        else
          sc.SetState(JARNEL_PS_DEFAULT);
      } else if (sc.ch == '#') {
        if (hasPoint || hasExponent || hasSign || radix != 0) {
          sc.ChangeState(JARNEL_PS_NAME);
        } else {
          char s[4];
          sc.GetCurrent(s, sizeof(s));
          // The token so far is the text before the '#': "16" gives radix 16, while "1" or "37"
          // falls outside 2 to 36 and makes the token a name.
          radix = std::atoi(s);
          if (radix < 2 || radix > 36)
            sc.ChangeState(JARNEL_PS_NAME);
        }
      } else if (radix != 0) {
        if (!IsBaseDigit(sc.ch, radix))
          sc.ChangeState(JARNEL_PS_NAME);
      } else if (sc.ch == 'E' || sc.ch == 'e') {
        if (hasExponent) {
          sc.ChangeState(JARNEL_PS_NAME);
        } else {
          hasExponent = true;
          // The sign is stepped over here, because the digit test would turn "1e-5" into a name.
          if (sc.chNext == '+' || sc.chNext == '-')
            sc.Forward();
        }
      } else if (sc.ch == '.') {
        if (hasPoint || hasExponent)
          sc.ChangeState(JARNEL_PS_NAME);
        else
          hasPoint = true;
      } else if (!IsDecimalDigit(sc.ch)) {
        sc.ChangeState(JARNEL_PS_NAME);
      }
      break;
    case JARNEL_PS_LITERAL:
    case JARNEL_PS_IMMEVAL:
      if (IsSelfDelimiting(sc.ch) || IsSpaceChar(sc.ch))
        sc.SetState(JARNEL_PS_DEFAULT);
      break;
    case JARNEL_PS_PAREN_ARRAY:
    case JARNEL_PS_PAREN_DICT:
    case JARNEL_PS_PAREN_PROC:
      sc.SetState(JARNEL_PS_DEFAULT);
      break;
    case JARNEL_PS_TEXT:
      if (sc.ch == '(') {
        depth++;
      } else if (sc.ch == ')') {
        // "(a(b)c)" takes the depth through 1, 2, 1 and 0, and the string closes at 0. A backslash
        // skips the character after it, so "\)" does not count.
        if (--depth <= 0) {
          depth = 0;
          sc.ForwardSetState(JARNEL_PS_DEFAULT);
        }
      } else if (sc.ch == '\\') {
        sc.Forward();
      }
      break;
    case JARNEL_PS_HEXSTRING:
      if (sc.ch == '>') {
        sc.ForwardSetState(JARNEL_PS_DEFAULT);
      } else if (!IsHexDigit(sc.ch) && !IsSpaceChar(sc.ch)) {
        sc.SetState(JARNEL_PS_BADSTRINGCHAR);
        pendingState = JARNEL_PS_HEXSTRING;
      }
      break;
    case JARNEL_PS_BASE85STRING:
      if (sc.Match('~', '>')) {
        sc.Forward();
        sc.ForwardSetState(JARNEL_PS_DEFAULT);
      } else if (!IsBase85(sc.ch) && !IsSpaceChar(sc.ch)) {
        sc.SetState(JARNEL_PS_BADSTRINGCHAR);
        pendingState = JARNEL_PS_BASE85STRING;
      }
      break;
    default:
      break;
    }
    // A name ends here, also one that a number turned into just now.
    if ((sc.state == JARNEL_PS_NAME || sc.state == JARNEL_PS_KEYWORD) &&
        (IsSelfDelimiting(sc.ch) || IsSpaceChar(sc.ch))) {
      char s[100];
      sc.GetCurrent(s, sizeof(s));
      // Levels add up: level 2 looks in the first two lists, level 3 in the first three. The last
      // two lists apply at any level.
      if ((level >= 1 && keywordlists[0]->InList(s)) || (level >= 2 && keywordlists[1]->InList(s)) ||
          (level >= 3 && keywordlists[2]->InList(s)) || keywordlists[3]->InList(s) || keywordlists[4]->InList(s))
        sc.ChangeState(JARNEL_PS_KEYWORD);
      sc.SetState(JARNEL_PS_DEFAULT);
    }

    if (sc.state == JARNEL_PS_DEFAULT && pendingState < 0) {
      const unsigned int tokenStart = sc.currentPos;
      if (sc.ch == '[' || sc.ch == ']') {
        sc.SetState(JARNEL_PS_PAREN_ARRAY);
      } else if (sc.ch == '{' || sc.ch == '}') {
        sc.SetState(JARNEL_PS_PAREN_PROC);
      } else if (sc.ch == '/') {
        if (sc.chNext == '/') {
          sc.SetState(JARNEL_PS_IMMEVAL);
          sc.Forward();
        } else {
          sc.SetState(JARNEL_PS_LITERAL);
        }
      } else if (sc.ch == '<') {
        if (sc.chNext == '<') {
          sc.SetState(JARNEL_PS_PAREN_DICT);
          sc.Forward();
        } else if (sc.chNext == '~') {
          sc.SetState(JARNEL_PS_BASE85STRING);
          sc.Forward();
        } else {
          sc.SetState(JARNEL_PS_HEXSTRING);
        }
      } else if (sc.ch == '>' && sc.chNext == '>') {
        sc.SetState(JARNEL_PS_PAREN_DICT);
        sc.Forward();
      } else if (sc.ch == '>' || sc.ch == ')') {
        sc.SetState(JARNEL_PS_BADSTRINGCHAR);
        pendingState = JARNEL_PS_DEFAULT;
      } else if (sc.ch == '(') {
        sc.SetState(JARNEL_PS_TEXT);
        depth = 1;
      } else if (sc.ch == '%') {
        // A double percent sign opens a structuring comment only at a line start; elsewhere it is
        // an ordinary comment. After "%%+" the value begins at once, since no colon follows.
        if (sc.ch == '%' && sc.chNext == '%' && sc.atLineStart) {
          sc.SetState(JARNEL_PS_DSC_COMMENT);
          sc.Forward();
          if (sc.chNext == '+') {
            sc.Forward();
            pendingState = JARNEL_PS_DSC_VALUE;
          }
        } else {
          sc.SetState(JARNEL_PS_COMMENT);
        }
      } else if ((sc.ch == '+' || sc.ch == '-' || sc.ch == '.') && IsDecimalDigit(sc.chNext)) {
        sc.SetState(JARNEL_PS_NUMBER);
        radix = 0;
        // For ".5" the point is noted here, as the number state starts with the character after
        // it. For "-.5" in the next branch it is still ahead and is noted when the number state
        // meets it, so hasPoint has to start out false there.
        hasPoint = sc.ch == '.';
        hasExponent = false;
        hasSign = sc.ch != '.';
      } else if ((sc.ch == '+' || sc.ch == '-') && sc.chNext == '.' && IsDecimalDigit(sc.GetRelative(2))) {
        sc.SetState(JARNEL_PS_NUMBER);
        radix = 0;
        hasPoint = false;
        hasExponent = false;
        hasSign = true;
      } else if (IsDecimalDigit(sc.ch)) {
        sc.SetState(JARNEL_PS_NUMBER);
        radix = 0;
        hasPoint = false;
        hasExponent = false;
        hasSign = false;
      } else if (!IsSpaceChar(sc.ch)) {
        sc.SetState(JARNEL_PS_NAME);
      }
      // tokenStart was taken before any step forward, so a two-character token such as "<<" is
      // marked on its first character. Comments get no mark.
      if (tokenizing && sc.state != JARNEL_PS_DEFAULT && sc.state != JARNEL_PS_COMMENT &&
          sc.state != JARNEL_PS_DSC_COMMENT && sc.state != JARNEL_PS_DSC_VALUE)
        tokenStarts.push_back(tokenStart);
    }
  }
  // The loop stores a line's state when it reaches the next line's start. If the range ends with a
  // line end, that start lies outside it, so the last line is stored here.
  const int lastPos = static_cast<int>(startPos) + length - 1;
  if (length > 0 && (styler.SafeGetCharAt(lastPos) == '\n' || styler.SafeGetCharAt(lastPos) == '\r'))
    styler.SetLineState(styler.LineFromPosition(lastPos), lineStateAt(sc.state));
  sc.Complete();

  // The token bits of the whole range go in one pass over it, which clears
  // the bit elsewhere and leaves the end of the styled text at the range's
  // end, where the editor goes on from.
  if (tokenizing && length > 0) {
    std::vector<char> marks(static_cast<size_t>(length), 0);
    for (const unsigned int pos : tokenStarts)
      marks[pos - startPos] = static_cast<char>(JARNEL_PS_TOKEN_START);
    IDocument *doc = styler.MultiByteAccess();
    doc->StartStyling(static_cast<int>(startPos), static_cast<char>(JARNEL_PS_TOKEN_START));
    doc->SetStyles(length, marks.data());
  }
}

// Only braces styled as procedure brackets count, so those in strings and comments are ignored.
// This needs the styles to be written first; the mask removes the token bit before the comparison.
void FoldPSDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;
  const bool foldAtElse = styler.GetPropertyInt("fold.at.else") != 0;
  const unsigned int endPos = startPos + static_cast<unsigned int>(length);
  SplitLineFolder folder(styler, startPos);
  char chNext = styler[static_cast<int>(startPos)];
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    if ((styler.StyleAt(static_cast<int>(i)) & 31) == JARNEL_PS_PAREN_PROC) {
      if (ch == '{')
        folder.OpenBrace();
      else if (ch == '}')
        folder.Lower();
    }
    folder.See(static_cast<unsigned char>(ch));
    if (AtFoldLineEnd(ch, chNext))
      folder.EndLine(foldCompact, foldAtElse);
  }
}

const char *const psWordListDesc[] = {"PS Level 1 operators",   "PS Level 2 operators",   "PS Level 3 operators",
                                      "RIP-specific operators", "User-defined operators", nullptr};

} // namespace

LexerModule lmPS(42, ColourisePSDoc, "ps", FoldPSDoc, psWordListDesc, 5);
