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
extern LexerModule lmHTML;
extern LexerModule lmXML;
extern LexerModule lmPHPSCRIPT;
extern LexerModule lmFortran;
extern LexerModule lmF77;
extern LexerModule lmNimrod;
extern LexerModule lmGAP;
extern LexerModule lmScriptol;
extern LexerModule lmAVS;
extern LexerModule lmTCMD;
extern LexerModule lmTeX;
extern LexerModule lmMETAPOST;
extern LexerModule lmTxt2tags;
extern LexerModule lmCoffeeScript;
extern LexerModule lmECL;
extern LexerModule lmTADS3;
extern LexerModule lmREBOL;
extern LexerModule lmBaan;
extern LexerModule lmAbaqus;
extern LexerModule lmPOV;
extern LexerModule lmASY;
extern LexerModule lmClw;
extern LexerModule lmClwNoCase;
extern LexerModule lmMagikSF;
extern LexerModule lmAns1;
extern LexerModule lmA68k;
extern LexerModule lmCsound;
extern LexerModule lmMMIXAL;
extern LexerModule lmAPDL;
extern LexerModule lmPB;
extern LexerModule lmPS;
extern LexerModule lmESCRIPT;
extern LexerModule lmTAL;
extern LexerModule lmFlagShip;
extern LexerModule lmAVE;
extern LexerModule lmCOBOL;
extern LexerModule lmTACL;
extern LexerModule lmModula;
extern LexerModule lmPowerPro;

extern LexerModule *const builtinModules[];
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
