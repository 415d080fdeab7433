#include "Messages.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Settings.h"

namespace jamorin {

namespace {

struct MessageEntry {
  Int32 number;
  const char *english;
  const char *russian;
  WideString cached;
  bool hasCache = false;
};

#define JAMORIN_VERSION_EN                                                                                             \
  "jamorin 1.0 self-extracting installer module, build 1\n"                                                            \
  "Jarvoc archive reader 1.0\n\n"                                                                                      \
  "Supported methods and filters, build options:\n\t"
#define JAMORIN_VERSION_RU                                                                                             \
  "jamorin 1.0 модуль самораспаковывающегося установщика, сборка 1\n"     \
  "Модуль чтения архивов Jarvoc 1.0\n\n"                                                            \
  "Поддерживаемые методы и фильтры, опции сборки:\n\t"

MessageEntry gTable[] = {
    {1, JAMORIN_VERSION_EN, JAMORIN_VERSION_RU, {}},
    {2, "7r EZE", "7r EZE", {}},
    {3, "7r EZE: error", "7r EZE: ошибка", {}},
    {4, ": error", ": ошибка", {}},
    {5, "Extracting", "Распаковка", {}},
    {6, "Could not get SFX filename.", "Невозможно получить имя SFX архива.", {}},
    {7, "Could not open archive file \"%s\".", "Невозможно открыть файл архива \"%s\".", {}},
    {8, "Non 7z archive.", "Файл не является 7z архивом.", {}},
    {9,
     "Could not read SFX configuration or configuration not found.",
     "Невозможно прочитать или отсутствует файл конфигурации SFX архива.",
     {}},
    {10, "Could not write SFX configuration.", "Невозможно сохранить файл конфигурации.", {}},
    {11, "Error in line %d of configuration data:\n\n%s", "Ошибка в строке %d файла конфигурации:\n\n%s", {}},
    {12, "Could not create folder \"%s\".", "Невозможно создать папку \"%s\".", {}},
    {13, "Could not delete file or folder \"%s\".", "Невозможно удалить файл или папку \"%s\".", {}},
    {14, "Could not find command for \"%s\".", "Параметр \"%s\" не найден в файле конфигурации.", {}},
    {15, "Could not find \"setup.exe\".", "Файл \"setup.exe\" не найден.", {}},
    {16, "Error during execution \"%s\".", "Произошла ошибка при выполнении \"%s\".", {}},
    {17, "Jarvoc: Unsupported method.", "Jarvoc: Метод не поддерживается.", {}},
    {18, "Jarvoc: CRC error.", "Jarvoc: Ошибка контрольной суммы (CRC).", {}},
    {19, "Jarvoc: Data error.\nThe archive is corrupted.", "Jarvoc: Ошибка данных.\nАрхив поврежден.", {}},
    {20, "Jarvoc: Internal error, code %u.", "Jarvoc: Внутренняя ошибка. Код ошибки %u.", {}},
    {33, "Jarvoc: Internal error, code 0x%08X.", "Jarvoc: Внутренняя ошибка. Код ошибки 0x%08X.", {}},
    {34, "Jarvoc: Extraction error.", "Jarvoc: Ошибка распаковки.", {}},
    {21, "Extraction path", "Путь распаковки", {}},
    {22, "Extraction path:", "Путь распаковки:", {}},
    {23, "Really cancel the installation?", "Вы действительно хотите отменить установку?", {}},
    {24, "No \"HelpText\" in the configuration file.", "Параметр \"HelpText\" не указан в файле конфигурации.", {}},
    {25, "OK", "OK", {}},
    {26, "Cancel", "Отмена", {}},
    {27, "Yes", "Да", {}},
    {28, "No", "Нет", {}},
    {29, " s", " с", {}},
    {30, "Could not create file \"%s\".", "Невозможно создать файл \"%s\".", {}},
    {31, "Could not overwrite file \"%s\".", "Невозможно перезаписать файл \"%s\".", {}},
    {32, "Error in command line:\n\n%s", "Ошибка в командной строке:\n\n%s", {}},
    {35, "Back", "Назад", {}},
    {36, "Next", "Далее", {}},
    {37, "Finish", "Готово", {}},
    {38, "Cancel", "Отменить", {}},
    {40, "7r EZE: warning", "7r EZE: предупреждение", {}},
    {41, ": warning", ": предупреждение", {}},
    {42,
     "Not enough free space for extracting.\n\nDo you want to continue?",
     "На диске недостаточно места для распаковки.\n\nВы хотите продолжить?",
     {}},
    {43,
     "Insufficient physical memory.\nExtracting may take a long time.\n\nDo you want to continue?",
     "Недостаточно физической памяти.\nРаспаковка может занять продолжительное время.\n\nВы хотите продолжить?",
     {}},
};

constexpr Int32 kMessageCount = sizeof(gTable) / sizeof(gTable[0]);

// The user's interface language from the locale variables.
UInt16 LanguageOfLocale(const char *locale) {
  if (!locale || !*locale)
    return 0;
  std::string l(locale);
  if (l.rfind("ru", 0) == 0)
    return kLanguageRussian;
  return kLanguageEnglish;
}

} // namespace

namespace {

// The first of the variables that is set, as a language.
UInt16 LanguageOfVariables(std::initializer_list<const char *> vars) {
  for (const char *var : vars)
    if (UInt16 lang = LanguageOfLocale(std::getenv(var)))
      return lang;
  return 0;
}

} // namespace

UInt16 ChooseLanguage() {
  InstallerSettings &s = Settings();
  if (s.language == 0) {
    // The interface language, and the regional setting beside it: an
    // English interface on a Russian locale still gets the Russian texts.
    UInt16 ui = LanguageOfVariables({"LC_ALL", "LC_MESSAGES", "LANG"});
    UInt16 region = LanguageOfVariables({"LC_ALL", "LC_CTYPE", "LANG"});
    if (ui == 0)
      ui = kLanguageEnglish;
    if (ui == kLanguageEnglish && region == kLanguageRussian)
      ui = kLanguageRussian;
    s.language = ui;
  }
  return s.language;
}

const Int32 *MessageNumbers(Int32 &count) {
  static std::vector<Int32> numbers = [] {
    std::vector<Int32> n;
    for (const MessageEntry &e : gTable)
      n.push_back(e.number);
    return n;
  }();
  count = kMessageCount;
  return numbers.data();
}

const WChar *LoadMessage(Int32 number) {
  MessageEntry *entry = nullptr;
  for (MessageEntry &e : gTable)
    if (e.number == number)
      entry = &e;
  if (!entry)
    return u"";
  int savedErrno = errno;
  char name[32];
  std::snprintf(name, sizeof name, "7rEzeString%d", static_cast<int>(number));
  if (const char *env = std::getenv(name)) {
    WideString v = Utf8ToWide(env);
    if (!entry->hasCache || v.Len() != entry->cached.Len() ||
        CompareNoCaseN(v.Ptr(), entry->cached.Ptr(), static_cast<size_t>(v.Len()) + 1) != 0) {
      entry->cached = v;
      entry->hasCache = true;
    }
  }
  errno = savedErrno;
  if (entry->hasCache)
    return entry->cached.Ptr();
  bool russian = Settings().language == kLanguageRussian && entry->russian;
  entry->cached = Utf8ToWide(russian ? entry->russian : entry->english);
  entry->hasCache = true;
  return entry->cached.Ptr();
}

void FreeMessages() {
  for (MessageEntry &e : gTable) {
    e.cached.Empty();
    e.hasCache = false;
  }
}

WideString FormatText(const WChar *format, std::initializer_list<MessageArg> args) {
  WideString out;
  auto arg = args.begin();
  for (const WChar *p = format; *p; p++) {
    if (*p != u'%' || p[1] == 0) {
      out += *p;
      continue;
    }
    // %% gives a percent sign; a directive ends with its conversion letter.
    if (p[1] == u'%') {
      out += u'%';
      p++;
      continue;
    }
    const WChar *q = p + 1;
    std::string directive = "%";
    while (*q && ((*q >= u'0' && *q <= u'9') || *q == u'l' || *q == u'h'))
      directive += static_cast<char>(*q++);
    WChar conv = *q;
    if (!conv)
      break;
    // Texts may come from the environment: only the conversions of the
    // built-in messages take an argument, anything else (%n, %f, %p, ...)
    // stays as it is written.
    bool integer = conv == u'd' || conv == u'i' || conv == u'u' || conv == u'x' || conv == u'X' || conv == u'o';
    if (conv != u's' && conv != u'c' && !integer) {
      for (const WChar *c = p; c <= q; c++)
        out += *c;
      p = q;
      continue;
    }
    p = q;
    if (arg == args.end())
      continue;
    const MessageArg &a = *arg++;
    if (conv == u's') {
      if (a.kind == MessageArg::kText)
        out += a.text;
      continue;
    }
    if (conv == u'c') {
      if (a.kind != MessageArg::kText && a.number > 0 && a.number <= 0xFFFF)
        out += static_cast<WChar>(a.number);
      continue;
    }
    char buf[64];
    directive.erase(std::remove(directive.begin(), directive.end(), 'l'), directive.end());
    directive.erase(std::remove(directive.begin(), directive.end(), 'h'), directive.end());
    directive += "ll";
    directive += static_cast<char>(conv);
    std::snprintf(buf, sizeof buf, directive.c_str(), static_cast<long long>(a.number));
    out += Utf8ToWide(buf);
  }
  return out;
}

} // namespace jamorin
