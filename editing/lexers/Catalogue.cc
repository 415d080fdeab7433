// The table of built-in lexer modules that the catalogue registers.
#include "LexerModule.h"

extern LexerModule lmNull;
extern LexerModule lmPython;
extern LexerModule lmCPP;
extern LexerModule lmCPPNoCase;
extern LexerModule lmSQL;
extern LexerModule lmErrorList;
extern LexerModule lmMake;
extern LexerModule lmBatch;
extern LexerModule lmLatex;
extern LexerModule lmPo;
extern LexerModule lmProps;
extern LexerModule lmDiff;
extern LexerModule lmAsm;
extern LexerModule lmBlitzBasic;
extern LexerModule lmPureBasic;
extern LexerModule lmFreeBasic;
extern LexerModule lmD;
extern LexerModule lmLua;
extern LexerModule lmYAML;
extern LexerModule lmBash;
extern LexerModule lmPascal;
extern LexerModule lmCss;
extern LexerModule lmLISP;
extern LexerModule lmAda;
extern LexerModule lmMatlab;
extern LexerModule lmOctave;
extern LexerModule lmVB;
extern LexerModule lmVBScript;
extern LexerModule lmVerilog;
extern LexerModule lmTCL;
extern LexerModule lmVHDL;
extern LexerModule lmR;
extern LexerModule lmPowerShell;
extern LexerModule lmMarkdown;
extern LexerModule lmCmake;
extern LexerModule lmHaskell;
extern LexerModule lmForth;
extern LexerModule lmSpice;
extern LexerModule lmSmalltalk;
extern LexerModule lmConf;
extern LexerModule lmInno;
extern LexerModule lmKix;
extern LexerModule lmNncrontab;
extern LexerModule lmPLM;
extern LexerModule lmSorc;
extern LexerModule lmOpal;
extern LexerModule lmLout;
extern LexerModule lmBullant;
extern LexerModule lmPerl;
extern LexerModule lmLot;
extern LexerModule lmEiffel;
extern LexerModule lmEiffelkw;
extern LexerModule lmGui4Cli;
extern LexerModule lmMSSQL;
extern LexerModule lmProgress;
extern LexerModule lmSpecman;
extern LexerModule lmCaml;
extern LexerModule lmSML;
extern LexerModule lmErlang;
extern LexerModule lmNsis;
extern LexerModule lmMySQL;
extern LexerModule lmAU3;
extern LexerModule lmRuby;

extern LexerModule *const builtinModules[];
LexerModule *const builtinModules[] = {
    &lmNull,
    &lmPython,
    &lmCPP,
    &lmSQL,
    &lmProps,
    &lmErrorList,
    &lmCPPNoCase,
    &lmMake,
    &lmBatch,
    &lmLatex,
    &lmDiff,
    &lmPo,
    &lmAsm,
    &lmBlitzBasic,
    &lmPureBasic,
    &lmFreeBasic,
    &lmD,
    &lmLua,
    &lmYAML,
    &lmBash,
    &lmPascal,
    &lmCss,
    &lmLISP,
    &lmAda,
    &lmMatlab,
    &lmOctave,
    &lmVB,
    &lmVBScript,
    &lmVerilog,
    &lmTCL,
    &lmVHDL,
    &lmR,
    &lmPowerShell,
    &lmMarkdown,
    &lmCmake,
    &lmHaskell,
    &lmForth,
    &lmSpice,
    &lmSmalltalk,
    &lmConf,
    &lmInno,
    &lmKix,
    &lmNncrontab,
    &lmPLM,
    &lmSorc,
    &lmOpal,
    &lmLout,
    &lmBullant,
    &lmPerl,
    &lmLot,
    &lmEiffel,
    &lmEiffelkw,
    &lmGui4Cli,
    &lmMSSQL,
    &lmProgress,
    &lmSpecman,
    &lmCaml,
    &lmSML,
    &lmErlang,
    &lmNsis,
    &lmMySQL,
    &lmAU3,
    &lmRuby,
    nullptr,
};
