// Cascading style sheets, and with a property the Sassy CSS dialect:
// selectors, properties by level, values, at-rules, strings and comments;
// folding on braces and comments.
#include <cstring>
#include <initializer_list>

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

// Colours in one forward pass, then folds from the styles that pass has written. ColouriseCssDoc
// moves a StyleContext over the range: an operator is just recorded when met, and the character
// after it picks the next state from op and lastState together, while a name is looked up in the
// word lists once the first character past it is reached. PackCssLineState saves these variables
// at a line start into the line state of the line before, and a later call unpacks them before its
// loop. FoldCSSDoc reads the operator and comment styles, so its range must be coloured first.
bool IsAWordChar(unsigned int ch) {
  return ch >= 0x80 || (ch < 0x80 && (IsAlphaNumeric(static_cast<int>(ch)) || ch == '-' || ch == '_'));
}

bool IsCssOperator(int ch) {
  if (ch < 0 || ch >= 0x80 || IsAlphaNumeric(ch))
    return false;
  // strchr also finds the terminating NUL, so 0 would pass as an operator without the first test.
  // A character added to this set belongs in cssOperators as well, or the line state would record
  // it as unknown.
  return ch != 0 && std::strchr("{}:;,.#!@*>+=~|[]()", ch) != nullptr;
}

// What the colouriser remembers at a line start besides the style, packed
// into the line state of the line before so that styling can resume there:
// the states before the last operator, comment and string, the operator and
// what preceded it, whether a value followed a variable and a variable was
// in a value (all the colouriser asks of those two), open parentheses and
// the comment's kind.
const char cssOperators[] = " {}:;,.#!@*>+=~|[]()";

// Each state takes five bits and is stored plus one, so that -1 (not known) becomes 0; a state
// must therefore stay below 31. Example: an op of ":" has index 3 in cssOperators and adds 3 <<
// 15, which is 98304; a ":" before it adds 1 << 20.
int PackCssLineState(int lastState, int lastStateC, int lastStateS, int op, int opPrev, bool valueOfVariable,
                     bool variableInValue, bool insideParentheses, bool lineComment) {
  // Characters other than operators only ever fail the tests made of op.
  const char *known = op > 0 && op < 0x80 ? std::strchr(cssOperators, op) : nullptr;
  // The list holds 20 characters, indexes 0 to 19, so 20 marks an op that is not in it. The field
  // has five bits, which caps the list at 31 entries.
  const int opIndex = known ? static_cast<int>(known - cssOperators) : static_cast<int>(sizeof(cssOperators)) - 1;
  return (lastState + 1) | (lastStateC + 1) << 5 | (lastStateS + 1) << 10 | opIndex << 15 | (opPrev == ':') << 20 |
         valueOfVariable << 21 | variableInValue << 22 | insideParentheses << 23 | lineComment << 24;
}

bool OneOf(int state, std::initializer_list<int> states) {
  for (int s : states) {
    if (s == state)
      return true;
  }
  return false;
}

// States after which a selector part may follow.
bool IsSelectorState(int state) {
  // The two pseudo-element states are left out: the ":" and ")" cases add them by hand, while "[",
  // "." and "#" after a pseudo-element start nothing new.
  return OneOf(state, {JARNEL_CSS_DEFAULT, JARNEL_CSS_TAG, JARNEL_CSS_CLASS, JARNEL_CSS_PSEUDOCLASS,
                       JARNEL_CSS_UNKNOWN_PSEUDOCLASS, JARNEL_CSS_ID, JARNEL_CSS_EXTENDED_PSEUDOCLASS});
}

bool IsPseudoState(int state) {
  // A pseudo name may carry any of these before it is classified; the lookup at its end picks the
  // final one, so the test must accept them all.
  return OneOf(state, {JARNEL_CSS_PSEUDOCLASS, JARNEL_CSS_UNKNOWN_PSEUDOCLASS, JARNEL_CSS_PSEUDOELEMENT,
                       JARNEL_CSS_EXTENDED_PSEUDOCLASS, JARNEL_CSS_EXTENDED_PSEUDOELEMENT});
}

bool IsPropertyState(int state) {
  // A property name starts as JARNEL_CSS_IDENTIFIER and ends as one of these five, depending on
  // the list that holds it. The ":" after it must be recognised whichever it became.
  return OneOf(state, {JARNEL_CSS_IDENTIFIER, JARNEL_CSS_UNKNOWN_IDENTIFIER, JARNEL_CSS_IDENTIFIER2,
                       JARNEL_CSS_IDENTIFIER3, JARNEL_CSS_EXTENDED_IDENTIFIER});
}

void ColouriseCssDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  // The indexes follow the order of cssWordListDesc; moving an entry there means moving it here.
  const WordList &css1Props = *keywordlists[0];
  const WordList &pseudoClasses = *keywordlists[1];
  const WordList &css2Props = *keywordlists[2];
  const WordList &css3Props = *keywordlists[3];
  const WordList &pseudoElements = *keywordlists[4];
  const WordList &exProps = *keywordlists[5];
  const WordList &exPseudoClasses = *keywordlists[6];
  const WordList &exPseudoElements = *keywordlists[7];

  // A name is classified as a whole, line ends and all: resume before it.
  BackUpToResumableLine(styler, startPos, length, initStyle, [](int style, int) {
    // False for the styles whose text is looked up as one word, because starting in the middle
    // would look up a fragment. Strings, comments and values can be resumed at a line start with
    // the help of the line state.
    return !(IsPseudoState(style) || IsPropertyState(style) || style == JARNEL_CSS_IMPORTANT ||
             style == JARNEL_CSS_DIRECTIVE || style == JARNEL_CSS_MEDIA);
  });
  StyleContext sc(startPos, length, initStyle, styler);
  // Computed after the step back above, so that it belongs to the start and length really used.
  const unsigned int endPos = startPos + length;

  // In these variables -1 means not known in this run. For comments and strings it triggers a
  // search through the styles before startPos when the run has to be closed.
  int lastState = -1;    // before the operator
  int lastStateC = -1;   // before the comment
  int lastStateS = -1;   // before the string
  int lastStateVar = -1; // before the variable
  int lastStateVal = -1; // before the value
  // A blank is the mark for "no operator seen yet"; the operator branch tests for it and then
  // reads the operator from the text before startPos.
  int op = ' ';          // the last operator
  int opPrev = ' ';      // the character before it
  bool insideParentheses = false;
  enum {
    eCommentBlock,
    eCommentLine
  } commentMode = eCommentBlock;

  const bool isScssDocument = styler.GetPropertyInt("lexer.css.scss.language") != 0;
  // Not part of the line state, so it is recounted from the start of the text on each call for the
  // Sassy dialect. Plain CSS also moves the counter but never reads it.
  int nestingLevel = 0;
  if (isScssDocument) {
    // The braces before the start that the styling counted: operators only,
    // never below 0.
    for (unsigned int i = 0; i < startPos; i++) {
      if (styler.StyleAt(static_cast<int>(i)) != JARNEL_CSS_OPERATOR)
        continue;
      const char ch = styler[i];
      if (ch == '{')
        nestingLevel++;
      else if (ch == '}' && nestingLevel > 0)
        nestingLevel--;
    }
  }

  // Resume what the line before left, for a start inside the text.
  const int startLine = styler.LineFromPosition(static_cast<int>(startPos));
  // The line state describes a line start, so it is of no use to a run that begins in the middle
  // of a line.
  if (startLine > 0 && static_cast<int>(startPos) == styler.LineStart(startLine)) {
    const int packed = styler.GetLineState(startLine - 1);
    // A value of 0 would decode to exactly the initial values above, so skipping it loses nothing.
    if (packed != 0) {
      lastState = (packed & 0x1f) - 1;
      lastStateC = (packed >> 5 & 0x1f) - 1;
      lastStateS = (packed >> 10 & 0x1f) - 1;
      const int opIndex = packed >> 15 & 0x1f;
      // An operator left unknown stands for any character that is none.
      op = opIndex < static_cast<int>(sizeof(cssOperators)) - 1 ? cssOperators[opIndex] : '\n';
      opPrev = (packed >> 20 & 1) ? ':' : ' ';
      // One bit is enough here, since the later code just compares this variable with
      // JARNEL_CSS_VARIABLE, and the next one with JARNEL_CSS_VALUE.
      lastStateVal = (packed >> 21 & 1) ? JARNEL_CSS_VARIABLE : -1;
      lastStateVar = (packed >> 22 & 1) ? JARNEL_CSS_VALUE : -1;
      insideParentheses = (packed >> 23 & 1) != 0;
      commentMode = (packed >> 24 & 1) ? eCommentLine : eCommentBlock;
    }
  }

  for (; sc.More(); sc.Forward()) {
    // Done before the line's first character can change anything, so that the record holds what
    // the line starts with. Position 0 has no line before it to store into.
    if (sc.atLineStart && sc.currentPos > 0)
      styler.SetLineState(styler.LineFromPosition(static_cast<int>(sc.currentPos)) - 1,
                          PackCssLineState(lastState, lastStateC, lastStateS, op, opPrev,
                                           lastStateVal == JARNEL_CSS_VARIABLE, lastStateVar == JARNEL_CSS_VALUE,
                                           insideParentheses, commentMode == eCommentLine));
    if (sc.state == JARNEL_CSS_COMMENT &&
        ((commentMode == eCommentBlock && sc.Match('*', '/')) || (commentMode == eCommentLine && sc.atLineEnd))) {
      if (lastStateC == -1) {
        // The run started inside the comment: what came before it?
        unsigned int i = startPos;
        for (; i > 0; i--) {
          lastStateC = styler.StyleAt(i - 1);
          if (lastStateC != JARNEL_CSS_COMMENT) {
            // The comment followed an operator directly, so that operator has yet to decide what
            // comes next. Its character, the one before it and the last style that is neither
            // operator nor comment are rebuilt here, as the main loop would have left them.
            if (lastStateC == JARNEL_CSS_OPERATOR) {
              op = static_cast<unsigned char>(styler.SafeGetCharAt(i - 1));
              opPrev = static_cast<unsigned char>(styler.SafeGetCharAt(i - 2));
              lastState = JARNEL_CSS_DEFAULT;
              while (--i) {
                const int style = styler.StyleAt(i - 1);
                if (style != JARNEL_CSS_OPERATOR && style != JARNEL_CSS_COMMENT) {
                  lastState = style;
                  break;
                }
              }
            }
            break;
          }
        }
        // Nothing but comment lies before the start, so the text resumes as if from its beginning.
        if (i == 0) {
          lastStateC = JARNEL_CSS_DEFAULT;
          if (lastState == -1)
            lastState = JARNEL_CSS_DEFAULT;
        }
      }
      if (commentMode == eCommentBlock) {
        // Steps onto the "/" and then past it, so that both closing characters keep the comment
        // style. The character after them is then handled by the rest of this same iteration.
        sc.Forward();
        sc.ForwardSetState(lastStateC);
      } else {
        // The line end takes the restored state and is done with.
        sc.SetState(lastStateC);
        continue;
      }
      // The comment may have been the last thing in the range, leaving no character to examine.
      if (!sc.More())
        break;
    }

    if (sc.state == JARNEL_CSS_COMMENT)
      continue;

    if (sc.state == JARNEL_CSS_DOUBLESTRING || sc.state == JARNEL_CSS_SINGLESTRING) {
      // Each kind of string ends at its own quote alone; the other quote is plain content.
      if (sc.ch != (sc.state == JARNEL_CSS_DOUBLESTRING ? '"' : '\''))
        continue;
      unsigned int i = sc.currentPos;
      while (i && styler[i - 1] == '\\')
        i--;
      // An odd number of backslashes escapes the quote, an even number is made of escaped
      // backslashes. One backslash before the quote gives 1, so the string goes on; two give 0 and
      // the string ends.
      if ((sc.currentPos - i) % 2 == 1)
        continue; // an escaped quote
      if (lastStateS == -1) {
        // The run started inside the string: take the style before it, a
        // comment before it giving back the style before the comment.
        lastStateS = JARNEL_CSS_DEFAULT;
        for (unsigned int j = startPos; j > 0; j--) {
          const int style = styler.StyleAt(j - 1);
          if (style != JARNEL_CSS_DOUBLESTRING && style != JARNEL_CSS_SINGLESTRING && style != JARNEL_CSS_COMMENT) {
            lastStateS = style;
            break;
          }
        }
      }
      // The quote keeps the string style and the character after it takes the state from before
      // the string, then goes through the tests below.
      sc.ForwardSetState(lastStateS);
      if (!sc.More())
        break;
    }

    // The state is still "operator" on the character after one, and here the real state is chosen.
    // Where no case applies it stays, and the same choice is tried again on the next character.
    if (sc.state == JARNEL_CSS_OPERATOR) {
      if (op == ' ') {
        // The run started just after an operator.
        unsigned int i = startPos;
        op = static_cast<unsigned char>(styler.SafeGetCharAt(i - 1));
        opPrev = static_cast<unsigned char>(styler.SafeGetCharAt(i - 2));
        lastState = JARNEL_CSS_DEFAULT;
        while (--i) {
          const int style = styler.StyleAt(i - 1);
          if (style != JARNEL_CSS_OPERATOR && style != JARNEL_CSS_COMMENT) {
            lastState = style;
            break;
          }
        }
      }
      switch (op) {
      case '@':
        // In plain CSS an at-rule starts where a selector could; the Sassy dialect also allows one
        // inside a rule.
        if (lastState == JARNEL_CSS_DEFAULT || isScssDocument)
          sc.SetState(JARNEL_CSS_DIRECTIVE);
        break;
      case '>':
      case '+':
        if (OneOf(lastState, {JARNEL_CSS_TAG, JARNEL_CSS_CLASS, JARNEL_CSS_ID, JARNEL_CSS_PSEUDOCLASS,
                              JARNEL_CSS_EXTENDED_PSEUDOCLASS, JARNEL_CSS_UNKNOWN_PSEUDOCLASS}))
          sc.SetState(JARNEL_CSS_DEFAULT);
        break;
      case '[':
        // Attribute text is not examined for names; the "]" case returns to the tag state, so that
        // "a[href].x" can go on with a class.
        if (IsSelectorState(lastState))
          sc.SetState(JARNEL_CSS_ATTRIBUTE);
        break;
      case ']':
        if (lastState == JARNEL_CSS_ATTRIBUTE)
          sc.SetState(JARNEL_CSS_TAG);
        break;
      case '{':
        // After a selector or directive the block holds properties, after "@media" it holds whole
        // rules. In "@media print { a { color: red } }" the first "{" leads to the default state,
        // "a" becomes a tag, and the second "{" leads to a property name.
        if (lastState == JARNEL_CSS_TAG || lastState == JARNEL_CSS_DIRECTIVE)
          sc.SetState(JARNEL_CSS_IDENTIFIER);
        else if (lastState == JARNEL_CSS_MEDIA)
          sc.SetState(JARNEL_CSS_DEFAULT);
        break;
      case '}':
        // nestingLevel was already lowered when the brace was met. In the Sassy text "a { b {
        // color: red } width: 1px }" the first "}" takes it from 2 to 1, so "width" is read as a
        // property.
        if (OneOf(lastState, {JARNEL_CSS_DEFAULT, JARNEL_CSS_VALUE, JARNEL_CSS_IMPORTANT, JARNEL_CSS_IDENTIFIER,
                              JARNEL_CSS_IDENTIFIER2, JARNEL_CSS_IDENTIFIER3}))
          sc.SetState(isScssDocument && nestingLevel > 0 ? JARNEL_CSS_IDENTIFIER : JARNEL_CSS_DEFAULT);
        break;
      case '(':
        // The argument of a known pseudo-class, as in ":not(p)", is itself a selector. An extended
        // one keeps its own state, and its argument is looked up in the extended list.
        if (lastState == JARNEL_CSS_PSEUDOCLASS)
          sc.SetState(JARNEL_CSS_TAG);
        else if (lastState == JARNEL_CSS_EXTENDED_PSEUDOCLASS)
          sc.SetState(JARNEL_CSS_EXTENDED_PSEUDOCLASS);
        break;
      case ')':
        if (IsSelectorState(lastState) || lastState == JARNEL_CSS_PSEUDOELEMENT ||
            lastState == JARNEL_CSS_EXTENDED_PSEUDOELEMENT)
          sc.SetState(JARNEL_CSS_TAG);
        break;
      case ':':
        if (IsSelectorState(lastState) || lastState == JARNEL_CSS_PSEUDOELEMENT ||
            lastState == JARNEL_CSS_EXTENDED_PSEUDOELEMENT) {
          // Provisional: the name's end decides between class, element and unknown. With
          // "a::before" the second ":" is recorded with lastState a pseudo-class and opPrev ":",
          // which is how the lookup knows an element is meant.
          sc.SetState(JARNEL_CSS_PSEUDOCLASS);
        } else if (IsPropertyState(lastState) || lastState == JARNEL_CSS_VARIABLE) {
          sc.SetState(JARNEL_CSS_VALUE);
          // Lets the ";" that ends the value tell a variable's definition from a property.
          lastStateVal = lastState;
        }
        break;
      case '.':
        if (IsSelectorState(lastState))
          sc.SetState(JARNEL_CSS_CLASS);
        break;
      case '#':
        if (IsSelectorState(lastState))
          sc.SetState(JARNEL_CSS_ID);
        break;
      case ',':
      case '|':
      case '~':
        // Class, id and pseudo states have already turned into the tag state when the comma is
        // reached, so in ".a, b" this test succeeds too and "b" starts a new selector.
        if (lastState == JARNEL_CSS_TAG)
          sc.SetState(JARNEL_CSS_DEFAULT);
        break;
      case ';':
        // After "@import ...;" inside a Sassy rule another property may follow; at the top level a
        // selector does.
        if (lastState == JARNEL_CSS_DIRECTIVE) {
          sc.SetState(isScssDocument && nestingLevel > 0 ? JARNEL_CSS_IDENTIFIER : JARNEL_CSS_DEFAULT);
        } else if (lastState == JARNEL_CSS_VALUE || lastState == JARNEL_CSS_IMPORTANT) {
          // A ";" inside a value's parentheses does not end it.
          if (insideParentheses)
            sc.SetState(lastState);
          else
            sc.SetState(lastStateVal == JARNEL_CSS_VARIABLE ? JARNEL_CSS_DEFAULT : JARNEL_CSS_IDENTIFIER);
        } else if (lastState == JARNEL_CSS_VARIABLE) {
          // A variable read within a value goes back into the rule, one that stood at the start of
          // a statement goes back to the default state.
          if (lastStateVar == JARNEL_CSS_VALUE)
            sc.SetState(insideParentheses ? JARNEL_CSS_VALUE : JARNEL_CSS_IDENTIFIER);
          else
            sc.SetState(JARNEL_CSS_DEFAULT);
        }
        break;
      case '!':
        // Provisional as well: when the word after "!" is not "important", the lookup turns it
        // back into a value.
        if (lastState == JARNEL_CSS_VALUE)
          sc.SetState(JARNEL_CSS_IMPORTANT);
        break;
      }
    }

    if (sc.ch == '*' && sc.state == JARNEL_CSS_DEFAULT) {
      // The universal selector is coloured like a tag. Without the continue below it would reach
      // the operator branch.
      sc.SetState(JARNEL_CSS_TAG);
      continue;
    }

    // Reached outside comments and strings, so parentheses in those do not count. The flag keeps a
    // ";" in "url(data:a;b)" from ending the value, and "//" in "url(http:...)" from starting a
    // comment.
    if (sc.ch == '(')
      insideParentheses = true;
    else if (sc.ch == ')')
      insideParentheses = false;

    if (isScssDocument) {
      if (sc.ch == '$' && (sc.state == JARNEL_CSS_DEFAULT || sc.state == JARNEL_CSS_VALUE)) {
        // Remembers where the variable stood, so that its end can return to the value.
        lastStateVar = sc.state;
        sc.SetState(JARNEL_CSS_VARIABLE);
        continue;
      }
      if (sc.state == JARNEL_CSS_VARIABLE) {
        if (IsAWordChar(static_cast<unsigned int>(sc.ch)))
          continue;
        // A variable in a value returns to the value; elsewhere the
        // operator that follows decides.
        if (lastStateVar == JARNEL_CSS_VALUE)
          sc.SetState(JARNEL_CSS_VALUE);
      }
      // The parent reference starts a selector, so it must leave the property state that a rule's
      // body begins in.
      if (sc.ch == '&' && (sc.state == JARNEL_CSS_DEFAULT || sc.state == JARNEL_CSS_IDENTIFIER)) {
        sc.SetState(JARNEL_CSS_TAG);
        continue;
      }
      // A selector nested in a rule: a "{" before the next ";" or "}".
      if (sc.state == JARNEL_CSS_IDENTIFIER &&
          (IsAWordChar(static_cast<unsigned int>(sc.ch)) || sc.ch == ':' || sc.ch == '.' || sc.ch == '#')) {
        // Looks ahead in the text, since nothing there is styled yet. For "b { color: red }" the
        // "{" is found first and "b" becomes a tag; for "color: red;" the ";" comes first and the
        // name stays a property. The search stops at the end of the range.
        for (unsigned int i = sc.currentPos; i < endPos; i++) {
          const char ch = styler.SafeGetCharAt(static_cast<int>(i));
          if (ch == ';' || ch == '}')
            break;
          if (ch == '{' && sc.state != JARNEL_CSS_DEFAULT)
            sc.SetState(JARNEL_CSS_DEFAULT);
        }
      }
    }

    if (IsAWordChar(static_cast<unsigned int>(sc.ch))) {
      // Elsewhere a word character merely extends the current run, so the continue below may skip
      // the operator, comment and string tests.
      if (sc.state == JARNEL_CSS_DEFAULT)
        sc.SetState(JARNEL_CSS_TAG);
      continue;
    }

    // True on the first character past a name, so that a name is looked up once. ChangeState
    // restyles the pending run, while SetState would begin a new one.
    if (IsAWordChar(static_cast<unsigned int>(sc.chPrev)) &&
        (IsPseudoState(sc.state) || IsPropertyState(sc.state) || sc.state == JARNEL_CSS_IMPORTANT ||
         sc.state == JARNEL_CSS_DIRECTIVE)) {
      char s[100];
      sc.GetCurrentLowered(s, sizeof(s));
      char *s2 = s;
      // The run can begin with blanks, such as the one between "{" and "color", and these must not
      // take part in the lookup.
      while (*s2 && !IsAWordChar(static_cast<unsigned char>(*s2)))
        s2++;
      if (IsPropertyState(sc.state)) {
        // The order of the lists matters: a name present in several takes the first that matches.
        if (css1Props.InList(s2))
          sc.ChangeState(JARNEL_CSS_IDENTIFIER);
        else if (css2Props.InList(s2))
          sc.ChangeState(JARNEL_CSS_IDENTIFIER2);
        else if (css3Props.InList(s2))
          sc.ChangeState(JARNEL_CSS_IDENTIFIER3);
        else if (exProps.InList(s2))
          sc.ChangeState(JARNEL_CSS_EXTENDED_IDENTIFIER);
        else
          sc.ChangeState(JARNEL_CSS_UNKNOWN_IDENTIFIER);
      } else if (IsPseudoState(sc.state)) {
        // op and opPrev hold the last operator and the character before it: "a:hover" gives ":"
        // and "a", "a::before" gives ":" twice. The first can be a class, the second an element.
        if (op == ':' && opPrev != ':' && pseudoClasses.InList(s2))
          sc.ChangeState(JARNEL_CSS_PSEUDOCLASS);
        else if (opPrev == ':' && pseudoElements.InList(s2))
          sc.ChangeState(JARNEL_CSS_PSEUDOELEMENT);
        else if ((op == ':' || (op == '(' && lastState == JARNEL_CSS_EXTENDED_PSEUDOCLASS)) && opPrev != ':' &&
                 exPseudoClasses.InList(s2))
          sc.ChangeState(JARNEL_CSS_EXTENDED_PSEUDOCLASS);
        else if (opPrev == ':' && exPseudoElements.InList(s2))
          sc.ChangeState(JARNEL_CSS_EXTENDED_PSEUDOELEMENT);
        else
          sc.ChangeState(JARNEL_CSS_UNKNOWN_PSEUDOCLASS);
      } else if (sc.state == JARNEL_CSS_IMPORTANT) {
        if (std::strcmp(s2, "important") != 0)
          sc.ChangeState(JARNEL_CSS_VALUE);
      } else if (sc.state == JARNEL_CSS_DIRECTIVE) {
        if (op == '@' && std::strcmp(s2, "media") == 0)
          sc.ChangeState(JARNEL_CSS_MEDIA);
      }
    }

    // Ends a class, id or pseudo name. The characters ".", ":" and "#" are excepted since they
    // begin another part, and the parentheses because their cases ask which pseudo state came
    // before.
    if (sc.ch != '.' && sc.ch != ':' && sc.ch != '#' &&
        (sc.state == JARNEL_CSS_CLASS || sc.state == JARNEL_CSS_ID ||
         (IsPseudoState(sc.state) && sc.ch != '(' && sc.ch != ')')))
      sc.SetState(JARNEL_CSS_TAG);

    if (sc.Match('/', '*')) {
      // Saved so that the text after the comment goes on as if the comment were not there.
      lastStateC = sc.state;
      commentMode = eCommentBlock;
      sc.SetState(JARNEL_CSS_COMMENT);
      sc.Forward();
    } else if (isScssDocument && !insideParentheses && sc.Match('/', '/')) {
      lastStateC = sc.state;
      commentMode = eCommentLine;
      sc.SetState(JARNEL_CSS_COMMENT);
      sc.Forward();
    } else if ((sc.state == JARNEL_CSS_VALUE || sc.state == JARNEL_CSS_ATTRIBUTE) && (sc.ch == '"' || sc.ch == '\'')) {
      // Quotes open a string in values and attributes alone; in a directive such as "@import" they
      // keep the directive style.
      lastStateS = sc.state;
      sc.SetState(sc.ch == '"' ? JARNEL_CSS_DOUBLESTRING : JARNEL_CSS_SINGLESTRING);
    } else if (IsCssOperator(sc.ch) && (sc.state != JARNEL_CSS_ATTRIBUTE || sc.ch == ']') &&
               (sc.state != JARNEL_CSS_VALUE || sc.ch == ';' || sc.ch == '}' || sc.ch == '!') &&
               ((sc.state != JARNEL_CSS_DIRECTIVE && sc.state != JARNEL_CSS_MEDIA) || sc.ch == ';' || sc.ch == '{')) {
      // When one operator follows another that led to no new state, lastState keeps the state from
      // before the first.
      if (sc.state != JARNEL_CSS_OPERATOR)
        lastState = sc.state;
      sc.SetState(JARNEL_CSS_OPERATOR);
      // The decision waits for the next character, as the operator itself must keep the operator
      // style.
      op = sc.ch;
      opPrev = sc.chPrev;
      // The nesting moves once for each brace.
      if (sc.ch == '{')
        nestingLevel++;
      else if (sc.ch == '}' && nestingLevel > 0)
        nestingLevel--;
    }
  }
  // A range that ends at a line start stores what that line starts with too,
  // for the pass that goes on from it.
  const int endLine = styler.LineFromPosition(static_cast<int>(endPos));
  // An empty range has moved nothing, so it must not overwrite what is stored.
  if (length > 0 && endLine > 0 && styler.LineStart(endLine) == static_cast<int>(endPos))
    styler.SetLineState(endLine - 1,
                        PackCssLineState(lastState, lastStateC, lastStateS, op, opPrev,
                                         lastStateVal == JARNEL_CSS_VARIABLE, lastStateVar == JARNEL_CSS_VALUE,
                                         insideParentheses, commentMode == eCommentLine));

  sc.Complete();
}

// A line's level is the level at its start.
void FoldCSSDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  const bool foldComment = styler.GetPropertyInt("fold.comment") != 0;
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;
  const unsigned int endPos = startPos + length;
  LineFolder folder(styler, startPos);
  char chNext = styler[startPos];
  // Continues a comment from the text before the range, so that it is not raised a second time.
  bool inComment = startPos > 0 && styler.StyleAt(startPos - 1) == JARNEL_CSS_COMMENT;
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(i + 1);
    const int style = styler.StyleAt(i);
    const bool atEOL = AtFoldLineEnd(ch, chNext);
    if (foldComment) {
      // Works on changes of style, so two comments that touch count as one. A "//" comment is
      // raised and lowered on its own line, because its line end no longer has the comment style.
      if (!inComment && style == JARNEL_CSS_COMMENT)
        folder.Raise();
      else if (inComment && style != JARNEL_CSS_COMMENT)
        folder.Lower();
      inComment = style == JARNEL_CSS_COMMENT;
    }
    // Asking for the style first leaves out braces inside strings and comments.
    if (style == JARNEL_CSS_OPERATOR) {
      if (ch == '{')
        folder.Raise();
      else if (ch == '}')
        folder.Lower();
    }
    // Braces on this line are counted by now, so they take effect from the next line on.
    if (atEOL)
      folder.EndLine(foldCompact);
    folder.See(static_cast<unsigned char>(ch));
  }
  folder.Finish();
}

// Descriptions of the lists in the order the colouriser indexes them, 0 to 7, closed by a null
// pointer.
const char *const cssWordListDesc[] = {"CSS1 Properties",
                                       "Pseudo-classes",
                                       "CSS2 Properties",
                                       "CSS3 Properties",
                                       "Pseudo-elements",
                                       "Browser-Specific CSS Properties",
                                       "Browser-Specific Pseudo-classes",
                                       "Browser-Specific Pseudo-elements",
                                       nullptr};

} // namespace

LexerModule lmCss(38, ColouriseCssDoc, "css", FoldCSSDoc, cssWordListDesc);
