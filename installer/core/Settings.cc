#include "Settings.h"

#include "Threads.h"

namespace jamorin {

const WideString *KeyValueList::FindValue(const WChar *key, Int32 &index) const {
  for (Int32 i = index < 0 ? 0 : index; i < entries_.Count(); i++) {
    if (entries_[i].key == key) {
      index = i;
      return &entries_[i].value;
    }
  }
  return nullptr;
}

void KeyValueList::RemoveKey(const WChar *key) {
  for (Int32 i = entries_.Count(); i-- > 0;)
    if (entries_[i].key == key)
      entries_.RemoveRange(i, 1);
}

void KeyValueList::Add(const WChar *key, const WChar *value) {
  KeyValue &kv = entries_.AddNew();
  kv.key = key;
  kv.value = value;
}

InstallerSettings &Settings() {
  static InstallerSettings settings;
  return settings;
}

CommandLineState &CommandLine() {
  static CommandLineState state;
  return state;
}

void SetModulePath(const WideString &path) {
  InstallerSettings &s = Settings();
  s.modulePath = path;
  Int32 a = path.ReverseFind(u'\\');
  Int32 b = path.ReverseFind(u'/');
  Int32 sep = a > b ? a : b;
  s.moduleFolder = path.Left(sep < 0 ? 0 : sep);
  s.moduleName = path.Mid(sep + 1);
  s.platformName = NativeArchitecture() == 9 ? u"x64" : u"x86";
}

} // namespace jamorin
