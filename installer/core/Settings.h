// Process-wide installer settings, command-line state and the ordered
// key-value lists of configuration entries and variables.
#pragma once

#include "RecordVector.h"
#include "Strings.h"
#include "Types.h"

namespace jamorin {

struct KeyValue {
  WideString key;
  WideString value;
};

class KeyValueList {
public:
  // Value of the first entry at or after index whose key equals key
  // (exact match); index receives its position.  Null when none.
  const WideString *FindValue(const WChar *key, Int32 &index) const;
  void RemoveKey(const WChar *key);
  void Add(const WChar *key, const WChar *value);
  void SetValue(Int32 index, const WChar *value) { entries_[index].value = value; }
  Int32 Count() const { return entries_.Count(); }
  const KeyValue &operator[](Int32 i) const { return entries_[i]; }
  void Clear() { entries_.Clear(); }

private:
  CObjectVector<KeyValue> entries_;
};

struct InstallerSettings {
  UInt16 language = 0;
  WideString modulePath;
  WideString moduleFolder;
  WideString moduleName;
  WideString platformName;
  WideString targetFolder;
  bool targetIsTemporary = false;
  // Captions and texts; message numbers until the front end sets them.
  WideString title, errorTitle, warningTitle;
  WideString extractTitle, extractPathTitle, extractPathText, cancelPrompt;
  WideString extractDialogText, extractCancelText;
  Int32 titleMessage = 2, errorTitleMessage = 3, warningTitleMessage = 40;
  Int32 extractTitleMessage = 5, extractPathTitleMessage = 21, extractPathTextMessage = 22, cancelPromptMessage = 23;
  Int32 extractDialogWidth = 300;
  Int32 extractPathWidth = 300;
  Int32 guiFlags = -1;
  Int32 miscFlags = 0;
  // Without a memory question to ask, the largest buffer a decoder or
  // stream is granted; 0 means a quarter of physical memory.
  UInt64 memoryLimit = 0;
  Int32 overwriteMode = 0;
  Int32 overwriteFlags = 0;
  Int32 guiMode = 0;
  Int32 beginPromptTimeout = 0;
  Int32 finishMessageTimeout = -1;
  Int32 volumeNameStyle = 0;
  Int32 testMode = 0;
  Int32 testTimeout = 0;
  WideString testDialogs;
  volatile bool cancelled = false;
  void *volatile progressWindow = nullptr;
  bool backPressed = false;
  bool promptTimedOut = false;

  KeyValueList config;
  KeyValueList variableList;
};

struct CommandLineState {
  bool silent = false;
  bool autoInstall = false;
  WideString autoInstallLetters;
  bool noRun = false;
  bool showHelp = false;
  bool elevated = false;
  Int32 shortcutSelector = -1;
  Int32 deleteSelector = -1;
  WideString extraArguments;
};

// The one settings record of the process.
InstallerSettings &Settings();
CommandLineState &CommandLine();
// Fills the module path fields and the platform name.
void SetModulePath(const WideString &path);

} // namespace jamorin
