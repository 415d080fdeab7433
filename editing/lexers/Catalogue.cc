// The table of built-in lexer modules that the catalogue registers.
#include "LexerModules.h"

// Builds a constant, null-terminated list of module addresses. Namespace-scope constants have
// internal linkage in C++, so this extern declaration is what lets other source files link to the
// array; without it the definition below would stay private to this one. The entries are plain
// addresses of global objects, so the table can be filled without waiting for the modules' own
// constructors to run.
extern LexerModule *const builtinModules[];
// The closing nullptr is the end mark for code that sees only the extern declaration, which
// carries no length. New modules go before it.
LexerModule *const builtinModules[] = {
    &lmNull,       &lmPython,    &lmCPP,       &lmSQL,      &lmProps,        &lmErrorList,  &lmCPPNoCase, &lmMake,
    &lmBatch,      &lmLatex,     &lmDiff,      &lmPo,       &lmAsm,          &lmBlitzBasic, &lmPureBasic, &lmFreeBasic,
    &lmD,          &lmLua,       &lmYAML,      &lmBash,     &lmPascal,       &lmCss,        &lmLISP,      &lmAda,
    &lmMatlab,     &lmOctave,    &lmVB,        &lmVBScript, &lmVerilog,      &lmTCL,        &lmVHDL,      &lmR,
    &lmPowerShell, &lmMarkdown,  &lmCmake,     &lmHaskell,  &lmForth,        &lmSpice,      &lmSmalltalk, &lmConf,
    &lmInno,       &lmKix,       &lmNncrontab, &lmPLM,      &lmSorc,         &lmOpal,       &lmLout,      &lmBullant,
    &lmPerl,       &lmLot,       &lmEiffel,    &lmEiffelkw, &lmGui4Cli,      &lmMSSQL,      &lmProgress,  &lmSpecman,
    &lmCaml,       &lmSML,       &lmErlang,    &lmNsis,     &lmMySQL,        &lmAU3,        &lmRuby,      &lmHTML,
    &lmXML,        &lmPHPSCRIPT, &lmFortran,   &lmF77,      &lmNimrod,       &lmGAP,        &lmScriptol,  &lmAVS,
    &lmTCMD,       &lmTeX,       &lmMETAPOST,  &lmTxt2tags, &lmCoffeeScript, &lmECL,        &lmTADS3,     &lmREBOL,
    &lmBaan,       &lmAbaqus,    &lmPOV,       &lmASY,      &lmClw,          &lmClwNoCase,  &lmMagikSF,   &lmAns1,
    &lmA68k,       &lmCsound,    &lmMMIXAL,    &lmAPDL,     &lmPB,           &lmPS,         &lmESCRIPT,   &lmTAL,
    &lmFlagShip,   &lmAVE,       &lmCOBOL,     &lmTACL,     &lmModula,       &lmPowerPro,   nullptr,
};
