// Option records, option sets and word-list descriptions of the class
// lexers for assembler, the Basic dialects, D and Perl.
#ifndef JARNEL_CLASSLEXEROPTIONS_H
#define JARNEL_CLASSLEXEROPTIONS_H

#include <string>

#include "OptionSet.h"
#include "WordList.h"

// Replaces a word list of a class lexer with the words of text: 0 when the
// list changed, -1 when it already held those words.
inline int SetWordListIfChanged(WordList &list, const char *text) {
  // The text is parsed into a temporary first, so the comparison is between two parsed lists and
  // the caller's list is left untouched when they are equal.
  WordList fresh;
  fresh.Set(text);
  if (list != fresh) {
    list.Set(text);
    return 0;
  }
  return -1;
}

// Settings of the assembler lexer. The initialisers are the values in force until a property is
// set. OptionSetAsm refers to these fields through member pointers, so renaming or retyping one
// means changing its registration there too.
struct OptionsAsm {
  std::string delimiter;
  bool fold = false;
  bool foldSyntaxBased = true;
  bool foldCommentMultiline = false;
  bool foldCommentExplicit = false;
  // Holds only what the property "fold.asm.explicit.start" puts here; the standard ;{ appears in
  // the description text and is not stored in this record.
  std::string foldExplicitStart;
  std::string foldExplicitEnd;
  bool foldExplicitAnywhere = false;
  bool foldCompact = true;
};

// The position of a description is the number of the word list it describes: "CPU instructions" is
// list 0 and "Directives4Foldend" list 7. The array is handed on as a bare pointer, so the nullptr
// has to stay last to mark its end.
inline const char *const asmWordListDesc[] = {"CPU instructions",     "FPU instructions",   "Registers",
                                              "Directives",           "Directive operands", "Extended instructions",
                                              "Directives4Foldstart", "Directives4Foldend", nullptr};

// Connects property names to OptionsAsm fields. The constructor stores pointers to members, not
// addresses inside one record, so the set holds no option values itself and can be applied to
// whichever OptionsAsm object is given to it.
struct OptionSetAsm : public OptionSet<OptionsAsm> {
  OptionSetAsm() {
    DefineProperty("lexer.asm.comment.delimiter", &OptionsAsm::delimiter,
                   "Character used for COMMENT directive's delimiter, replacing the standard \"~\".");
    // "fold" and "fold.compact" are registered without a description. The sets for Basic, D and
    // Perl use the same two names, so one setting can reach all these lexers.
    DefineProperty("fold", &OptionsAsm::fold);
    DefineProperty("fold.asm.syntax.based", &OptionsAsm::foldSyntaxBased,
                   "Set this property to 0 to disable syntax based folding.");
    // Off by default, unlike the D option of the same field name, which starts as true.
    DefineProperty("fold.asm.comment.multiline", &OptionsAsm::foldCommentMultiline,
                   "Set this property to 1 to enable folding multi-line comments.");
    DefineProperty("fold.asm.comment.explicit", &OptionsAsm::foldCommentExplicit,
                   "This option enables folding explicit fold points when using the Asm lexer. Explicit fold points "
                   "allows adding extra folding by placing a ;{ comment at the start and a ;} at the end of a "
                   "section that should fold.");
    DefineProperty("fold.asm.explicit.start", &OptionsAsm::foldExplicitStart,
                   "The string to use for explicit fold start points, replacing the standard ;{.");
    DefineProperty("fold.asm.explicit.end", &OptionsAsm::foldExplicitEnd,
                   "The string to use for explicit fold end points, replacing the standard ;}.");
    DefineProperty("fold.asm.explicit.anywhere", &OptionsAsm::foldExplicitAnywhere,
                   "Set this property to 1 to enable explicit fold points anywhere, not just in line comments.");
    DefineProperty("fold.compact", &OptionsAsm::foldCompact);
    DefineWordListSets(asmWordListDesc);
  }
};

// One record serves FreeBasic, PureBasic and BlitzBasic; what differs between the dialects here is
// the array of word-list descriptions given to OptionSetBasic.
struct OptionsBasic {
  bool fold = false;
  bool foldSyntaxBased = true;
  bool foldCommentExplicit = false;
  std::string foldExplicitStart;
  std::string foldExplicitEnd;
  bool foldExplicitAnywhere = false;
  bool foldCompact = true;
};

// Lists 0 and 1 are language words and lists 2 and 3 belong to the user. PureBasic below keeps the
// same layout, so a list number means the same in both.
inline const char *const freebasicWordListDesc[] = {"FreeBasic Keywords", "FreeBasic PreProcessor Keywords",
                                                    "user defined 1", "user defined 2", nullptr};
inline const char *const purebasicWordListDesc[] = {"PureBasic Keywords", "PureBasic PreProcessor Keywords",
                                                    "user defined 1", "user defined 2", nullptr};
// Only list 0 holds language words here; list 1, the preprocessor list of the other two dialects,
// is a user list.
inline const char *const blitzbasicWordListDesc[] = {"BlitzBasic Keywords", "user1", "user2", "user3", nullptr};

struct OptionSetBasic : public OptionSet<OptionsBasic> {
  // The dialect is chosen by the array passed in, which must end with nullptr because its length
  // is lost when it decays to a pointer. The property names are the same for each dialect. The
  // explicit keyword stops a description array from being converted silently into an option set.
  explicit OptionSetBasic(const char *const wordListDescriptions[]) {
    DefineProperty("fold", &OptionsBasic::fold);
    DefineProperty("fold.basic.syntax.based", &OptionsBasic::foldSyntaxBased,
                   "Set this property to 0 to disable syntax based folding.");
    // The marker depends on the comment sign of the dialect: ;{ and ;} for BlitzBasic and
    // PureBasic, '{ and '} for FreeBasic.
    DefineProperty("fold.basic.comment.explicit", &OptionsBasic::foldCommentExplicit,
                   "This option enables folding explicit fold points when using the Basic lexer. Explicit fold "
                   "points allows adding extra folding by placing a ;{ (BB/PB) or '{ (FB) comment at the start "
                   "and a ;} (BB/PB) or '} (FB) at the end of a section that should be folded.");
    DefineProperty("fold.basic.explicit.start", &OptionsBasic::foldExplicitStart,
                   "The string to use for explicit fold start points, replacing the standard ;{ (BB/PB) or '{ "
                   "(FB).");
    DefineProperty("fold.basic.explicit.end", &OptionsBasic::foldExplicitEnd,
                   "The string to use for explicit fold end points, replacing the standard ;} (BB/PB) or '} "
                   "(FB).");
    DefineProperty("fold.basic.explicit.anywhere", &OptionsBasic::foldExplicitAnywhere,
                   "Set this property to 1 to enable explicit fold points anywhere, not just in line comments.");
    DefineProperty("fold.compact", &OptionsBasic::foldCompact);
    DefineWordListSets(wordListDescriptions);
  }
};

// Settings of the D lexer. By the property descriptions, foldComment is the master switch for the
// two comment options after it. Those start as true, so setting "fold.comment" to 1 is enough to
// turn on both multi-line and explicit folding, and each can then be switched off alone.
struct OptionsD {
  bool fold = false;
  bool foldSyntaxBased = true;
  bool foldComment = false;
  bool foldCommentMultiline = true;
  bool foldCommentExplicit = true;
  std::string foldExplicitStart;
  std::string foldExplicitEnd;
  bool foldExplicitAnywhere = false;
  bool foldCompact = true;
  // -1: not set, the folder then follows "fold.at.else".
  int foldAtElseInt = -1;
  bool foldAtElse = false;
};

// Seven descriptions, for lists 0 to 6, followed by the end mark.
inline const char *const dWordListDesc[] = {"Primary keywords and identifiers",
                                            "Secondary keywords and identifiers",
                                            "Documentation comment keywords",
                                            "Type definitions and aliases",
                                            "Keywords 5",
                                            "Keywords 6",
                                            "Keywords 7",
                                            nullptr};

struct OptionSetD : public OptionSet<OptionsD> {
  OptionSetD() {
    DefineProperty("fold", &OptionsD::fold);
    DefineProperty("fold.d.syntax.based", &OptionsD::foldSyntaxBased,
                   "Set this property to 0 to disable syntax based folding.");
    DefineProperty("fold.comment", &OptionsD::foldComment);
    DefineProperty("fold.d.comment.multiline", &OptionsD::foldCommentMultiline,
                   "Set this property to 0 to disable folding multi-line comments when fold.comment=1.");
    DefineProperty("fold.d.comment.explicit", &OptionsD::foldCommentExplicit,
                   "Set this property to 0 to disable folding explicit fold points when fold.comment=1.");
    DefineProperty("fold.d.explicit.start", &OptionsD::foldExplicitStart,
                   "The string to use for explicit fold start points, replacing the standard //{.");
    DefineProperty("fold.d.explicit.end", &OptionsD::foldExplicitEnd,
                   "The string to use for explicit fold end points, replacing the standard //}.");
    DefineProperty("fold.d.explicit.anywhere", &OptionsD::foldExplicitAnywhere,
                   "Set this property to 1 to enable explicit fold points anywhere, not just in line comments.");
    DefineProperty("fold.compact", &OptionsD::foldCompact);
    // Bound to an int rather than a bool because three states are needed. With "fold.at.else" at 1
    // and this property unset, the field stays -1 and the general setting applies; setting this
    // one to 0 gives D its own answer whatever the general value is.
    DefineProperty("lexer.d.fold.at.else", &OptionsD::foldAtElseInt,
                   "This option enables D folding on a \"} else {\" line of an if statement.");
    DefineProperty("fold.at.else", &OptionsD::foldAtElse);
    DefineWordListSets(dWordListDesc);
  }
};

// Settings of the Perl lexer. There are no fields for marker strings and none for syntax-based
// folding, so OptionSetPerl offers no such properties.
struct OptionsPerl {
  bool fold = false;
  bool foldComment = false;
  bool foldCompact = true;
  bool foldPOD = true;
  bool foldPackage = true;
  bool foldCommentExplicit = true;
  bool foldAtElse = false;
};

// A single list, number 0, still needs the end mark.
inline const char *const perlWordListDesc[] = {"Keywords", nullptr};

struct OptionSetPerl : public OptionSet<OptionsPerl> {
  OptionSetPerl() {
    DefineProperty("fold", &OptionsPerl::fold);
    DefineProperty("fold.comment", &OptionsPerl::foldComment);
    DefineProperty("fold.compact", &OptionsPerl::foldCompact);
    DefineProperty("fold.perl.pod", &OptionsPerl::foldPOD,
                   "Set to 0 to disable folding Pod blocks when using the Perl lexer.");
    DefineProperty("fold.perl.package", &OptionsPerl::foldPackage,
                   "Set to 0 to disable folding packages when using the Perl lexer.");
    DefineProperty("fold.perl.comment.explicit", &OptionsPerl::foldCommentExplicit,
                   "Set to 0 to disable explicit folding.");
    // A plain bool under a Perl-specific name. This set does not register the general
    // "fold.at.else", so that setting has no effect on this field, in contrast to the pair of
    // properties in OptionSetD.
    DefineProperty("fold.perl.at.else", &OptionsPerl::foldAtElse,
                   "This option enables Perl folding on a \"} else {\" line of an if statement.");
    DefineWordListSets(perlWordListDesc);
  }
};

#endif
