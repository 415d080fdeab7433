// Assembler source with ";" comments and a COMMENT directive block: a class
// lexer with typed options, folding on directives, comments and explicit
// markers.
#include <cstring>
#include <string>

#include "CharacterSet.h"
#include "ClassLexerOptions.h"
#include "ILexer.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineFolder.h"
#include "LineRestart.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

bool IsAsciiAlnum(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
}

bool IsAWordChar(int ch) {
  return IsAsciiAlnum(ch) || ch == '.' || ch == '_' || ch == '?';
}

bool IsAWordStart(int ch) {
  return IsAsciiAlnum(ch) || ch == '_' || ch == '.' || ch == '%' || ch == '@' || ch == '$' || ch == '?';
}

bool IsAsmOperator(int ch) {
  if (ch < 0 || ch >= 0x80 || IsAsciiAlnum(ch))
    return false;
  return std::strchr("*/-+()=^[]<&>,|~%:", ch) != nullptr && ch != 0;
}

bool IsStreamCommentStyle(int style) {
  return style == JARNEL_ASM_COMMENTDIRECTIVE || style == JARNEL_ASM_COMMENTBLOCK;
}

class LexerAsm : public ILexer {
public:
  int Version() const override { return 0; }
  void Release() override { delete this; }
  const char *PropertyNames() override { return osAsm.PropertyNames(); }
  int PropertyType(const char *name) override { return osAsm.PropertyType(name); }
  const char *DescribeProperty(const char *name) override { return osAsm.DescribeProperty(name); }
  int PropertySet(const char *key, const char *val) override { return osAsm.PropertySet(&options, key, val) ? 0 : -1; }
  const char *DescribeWordListSets() override { return osAsm.DescribeWordListSets(); }
  int WordListSet(int n, const char *wl) override {
    if (n < 0 || n >= 8)
      return -1;
    return SetWordListIfChanged(lists[n], wl);
  }
  void Lex(unsigned int startPos, int length, int initStyle, IDocument *pAccess) override;
  void Fold(unsigned int startPos, int length, int initStyle, IDocument *pAccess) override;
  void *PrivateCall(int, void *) override { return nullptr; }

  static ILexer *LexerFactoryAsm() { return new LexerAsm(); }

private:
  virtual ~LexerAsm() = default;

  // CPU and FPU instructions, registers, directives, directive operands,
  // extended instructions, fold-start and fold-end directives.
  WordList lists[8];
  OptionsAsm options;
  OptionSetAsm osAsm;
};

void LexerAsm::Lex(unsigned int startPos, int length, int initStyle, IDocument *pAccess) {
  const WordList &cpuInstruction = lists[0];
  const WordList &mathInstruction = lists[1];
  const WordList &registers = lists[2];
  const WordList &directive = lists[3];
  const WordList &directiveOperand = lists[4];
  const WordList &extInstruction = lists[5];
  const int delimiter = options.delimiter.empty() ? '~' : static_cast<unsigned char>(options.delimiter[0]);

  LexAccessor styler(pAccess);
  // A token may run on over a continued line: resume at the logical line's
  // first line.
  BackUpOverContinuations(styler, startPos, length, initStyle);
  if (initStyle == JARNEL_ASM_STRINGEOL)
    initStyle = JARNEL_ASM_DEFAULT;
  StyleContext sc(startPos, length, initStyle & 31, styler);

  for (; sc.More(); sc.Forward()) {
    // A string or character literal continued from the previous line is a
    // run of its own.
    if (sc.atLineStart && (sc.state == JARNEL_ASM_STRING || sc.state == JARNEL_ASM_CHARACTER))
      sc.SetState(sc.state);

    // A backslash at the line end joins the next line to this one.
    if (sc.ch == '\\' && (sc.chNext == '\n' || sc.chNext == '\r')) {
      sc.Forward();
      if (sc.ch == '\r' && sc.chNext == '\n')
        sc.Forward();
      continue;
    }

    switch (sc.state) {
    case JARNEL_ASM_OPERATOR:
      if (!IsAsmOperator(sc.ch))
        sc.SetState(JARNEL_ASM_DEFAULT);
      break;
    case JARNEL_ASM_NUMBER:
      if (!IsAWordChar(sc.ch))
        sc.SetState(JARNEL_ASM_DEFAULT);
      break;
    case JARNEL_ASM_IDENTIFIER:
      if (!IsAWordChar(sc.ch)) {
        char s[100];
        sc.GetCurrentLowered(s, sizeof(s));
        bool isDirective = false;
        if (cpuInstruction.InList(s)) {
          sc.ChangeState(JARNEL_ASM_CPUINSTRUCTION);
        } else if (mathInstruction.InList(s)) {
          sc.ChangeState(JARNEL_ASM_MATHINSTRUCTION);
        } else if (registers.InList(s)) {
          sc.ChangeState(JARNEL_ASM_REGISTER);
        } else if (directive.InList(s)) {
          sc.ChangeState(JARNEL_ASM_DIRECTIVE);
          isDirective = true;
        } else if (directiveOperand.InList(s)) {
          sc.ChangeState(JARNEL_ASM_DIRECTIVEOPERAND);
        } else if (extInstruction.InList(s)) {
          sc.ChangeState(JARNEL_ASM_EXTINSTRUCTION);
        }
        sc.SetState(JARNEL_ASM_DEFAULT);
        if (isDirective && std::strcmp(s, "comment") == 0) {
          while (IsASpaceOrTab(sc.ch) && !sc.atLineEnd && sc.More())
            sc.ForwardSetState(JARNEL_ASM_DEFAULT);
          if (sc.ch == delimiter && sc.More())
            sc.SetState(JARNEL_ASM_COMMENTDIRECTIVE);
        }
      }
      break;
    case JARNEL_ASM_COMMENTDIRECTIVE:
      if (sc.ch == delimiter) {
        while (!sc.atLineEnd && sc.More())
          sc.Forward();
        sc.SetState(JARNEL_ASM_DEFAULT);
      }
      break;
    case JARNEL_ASM_COMMENT:
      if (sc.atLineEnd)
        sc.SetState(JARNEL_ASM_DEFAULT);
      break;
    case JARNEL_ASM_STRING:
    case JARNEL_ASM_CHARACTER: {
      const int quote = sc.state == JARNEL_ASM_STRING ? '"' : '\'';
      if (sc.ch == '\\') {
        if (sc.chNext == '"' || sc.chNext == '\'' || sc.chNext == '\\')
          sc.Forward();
      } else if (sc.ch == quote) {
        sc.ForwardSetState(JARNEL_ASM_DEFAULT);
      } else if (sc.atLineEnd) {
        sc.ChangeState(JARNEL_ASM_STRINGEOL);
        sc.ForwardSetState(JARNEL_ASM_DEFAULT);
      }
      break;
    }
    }

    if (sc.state == JARNEL_ASM_DEFAULT && sc.More()) {
      if (sc.ch == ';') {
        sc.SetState(JARNEL_ASM_COMMENT);
      } else if (IsADigit(sc.ch) || (sc.ch == '.' && IsADigit(sc.chNext))) {
        sc.SetState(JARNEL_ASM_NUMBER);
      } else if (IsAWordStart(sc.ch)) {
        sc.SetState(JARNEL_ASM_IDENTIFIER);
      } else if (sc.ch == '"') {
        sc.SetState(JARNEL_ASM_STRING);
      } else if (sc.ch == '\'') {
        sc.SetState(JARNEL_ASM_CHARACTER);
      } else if (IsAsmOperator(sc.ch)) {
        sc.SetState(JARNEL_ASM_OPERATOR);
      }
    }
  }
  sc.Complete();
}

// Each line's level word keeps the level of the following line in its high
// half, so folding can resume from any line start.
void LexerAsm::Fold(unsigned int startPos, int length, int initStyle, IDocument *pAccess) {
  if (!options.fold)
    return;
  LexAccessor styler(pAccess);
  const unsigned int endPos = startPos + length;
  SplitLineFolder folder(styler, startPos);
  char chNext = styler[startPos];
  int styleNext = styler.StyleAt(startPos);
  int style = initStyle;
  char word[100];
  int wordlen = 0;
  const bool userDefinedFoldMarkers = !options.foldExplicitStart.empty() && !options.foldExplicitEnd.empty();
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(i + 1);
    const int stylePrev = style;
    style = styleNext;
    styleNext = styler.StyleAt(i + 1);
    const bool atEOL = AtFoldLineEnd(ch, chNext);
    if (options.foldCommentMultiline && IsStreamCommentStyle(style)) {
      if (!IsStreamCommentStyle(stylePrev))
        folder.Raise();
      else if (!IsStreamCommentStyle(styleNext) && !atEOL)
        folder.Lower();
    }
    if (options.foldCommentExplicit && (style == JARNEL_ASM_COMMENT || options.foldExplicitAnywhere)) {
      if (userDefinedFoldMarkers) {
        if (styler.Match(i, options.foldExplicitStart.c_str()))
          folder.Raise();
        else if (styler.Match(i, options.foldExplicitEnd.c_str()))
          folder.Lower();
      } else {
        if (ch == ';') {
          if (chNext == '{')
            folder.Raise();
          else if (chNext == '}')
            folder.Lower();
        }
      }
    }
    if (options.foldSyntaxBased && style == JARNEL_ASM_DIRECTIVE) {
      word[wordlen++] = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
      if (wordlen == 100) {
        // Too long for a directive: matches nothing.
        word[0] = '\0';
        wordlen = 1;
      }
      if (styleNext != JARNEL_ASM_DIRECTIVE) {
        word[wordlen] = '\0';
        wordlen = 0;
        if (lists[6].InList(word))
          folder.Raise();
        else if (lists[7].InList(word))
          folder.Lower();
      }
    }
    folder.See(static_cast<unsigned char>(ch));
    if (atEOL || (i == endPos - 1)) {
      folder.EndLine(options.foldCompact, false);
      if (atEOL && (i == static_cast<unsigned int>(styler.Length() - 1))) {
        // The empty last line after a final line end.
        styler.SetLevel(folder.line,
                        (folder.levelCurrent | folder.levelCurrent << 16) | GTK_JARNEL_FOLD_LEVEL_WHITEFLAG);
      }
    }
  }
}

} // namespace

LexerModule lmAsm(34, LexerAsm::LexerFactoryAsm, "asm", asmWordListDesc);
