// Typed lexer options published to the host as named properties.
#ifndef JARNEL_OPTIONSET_H
#define JARNEL_OPTIONSET_H

#include <cstdlib>
#include <map>
#include <string>

// Maps property names to members of a settings object T, so that typed fields can be set from
// text. DefineProperty records a pointer to a bool, int or string member with its type code and
// adds the name to a newline-separated list. PropertySet then looks a name up and lets its Option
// parse the text into the T it is given. The set holds no values itself, so one set can serve
// several T objects.
template <typename T> class OptionSet {
  typedef bool T::*plcob;
  typedef int T::*plcoi;
  typedef std::string T::*plcos;
  struct Option {
    int opType = 0;
    plcob pb = nullptr;
    plcoi pi = nullptr;
    plcos ps = nullptr;
    std::string description;
    // True only when the member's value changed: setting "4" over 4 gives false.
    bool Set(T *base, const char *val) const {
      switch (opType) {
      case 0: {
        // atoi gives 0 for text that is not a number, so "2" turns the option on while "true" and
        // "" turn it off.
        const bool option = std::atoi(val) != 0;
        if ((*base).*pb != option) {
          (*base).*pb = option;
          return true;
        }
        break;
      }
      case 1: {
        const int option = std::atoi(val);
        if ((*base).*pi != option) {
          (*base).*pi = option;
          return true;
        }
        break;
      }
      case 2:
        if ((*base).*ps != val) {
          (*base).*ps = val;
          return true;
        }
        break;
      }
      return false;
    }
  };
  std::map<std::string, Option> nameToDef;
  std::string names;
  std::string wordLists;

  void AppendName(const char *name) {
    if (!names.empty())
      names += "\n";
    names += name;
  }

public:
  virtual ~OptionSet() = default;
  void DefineProperty(const char *name, plcob pb, const std::string &description = std::string()) {
    Option option;
    option.opType = 0;
    option.pb = pb;
    option.description = description;
    nameToDef[name] = option;
    AppendName(name);
  }
  void DefineProperty(const char *name, plcoi pi, const std::string &description = std::string()) {
    Option option;
    option.opType = 1;
    option.pi = pi;
    option.description = description;
    nameToDef[name] = option;
    AppendName(name);
  }
  void DefineProperty(const char *name, plcos ps, const std::string &description = std::string()) {
    Option option;
    option.opType = 2;
    option.ps = ps;
    option.description = description;
    nameToDef[name] = option;
    AppendName(name);
  }
  const char *PropertyNames() const { return names.c_str(); }
  // An unknown name gives 0, the same code as a bool option.
  int PropertyType(const char *name) const {
    const auto it = nameToDef.find(name);
    return it == nameToDef.end() ? 0 : it->second.opType;
  }
  const char *DescribeProperty(const char *name) const {
    const auto it = nameToDef.find(name);
    return it == nameToDef.end() ? "" : it->second.description.c_str();
  }
  // False means either an unknown name or a value that was already in place.
  bool PropertySet(T *base, const char *name, const char *val) const {
    const auto it = nameToDef.find(name);
    return it != nameToDef.end() && it->second.Set(base, val);
  }
  // The array ends with a null pointer. A null array adds nothing, and a second call appends to
  // the descriptions already held.
  void DefineWordListSets(const char *const wordListDescriptions[]) {
    if (!wordListDescriptions)
      return;
    for (size_t wl = 0; wordListDescriptions[wl]; wl++) {
      if (!wordLists.empty())
        wordLists += "\n";
      wordLists += wordListDescriptions[wl];
    }
  }
  const char *DescribeWordListSets() const { return wordLists.c_str(); }
};

#endif
