/*
 * Stores text properties and resolves the "$(name)" references in their values when they are read.
 * The Set overloads and SetMultiple break text into keys and raw values; Get returns a raw value,
 * while Expanded, GetExpanded and GetInt go through ExpandedText. Since nothing is expanded on
 * storing, a key may be set after the values that refer to it.
 */
#include "PropSetSimple.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

bool IsSpaceOrControl(char ch) {
  return ch == ' ' || (ch >= 0x09 && ch <= 0x0d);
}

// Replaces references innermost first; names in the chain expand to nothing.
int ExpandAllInPlace(const PropSetSimple &props, std::string &withVars, int maxExpands,
                     std::vector<std::string> &chain) {
  size_t varStart = withVars.find("$(");
  while (varStart != std::string::npos && maxExpands > 0) {
    const size_t varEnd = withVars.find(')', varStart + 2);
    if (varEnd == std::string::npos)
      break;
    // Moves to the last "$(" before the first ")", so nested names resolve from the inside: with
    // b=1, "$(a$(b))" becomes "$(a1)" and then the value of a1.
    size_t innerVarStart = withVars.find("$(", varStart + 2);
    while (innerVarStart != std::string::npos && innerVarStart < varEnd) {
      varStart = innerVarStart;
      innerVarStart = withVars.find("$(", varStart + 2);
    }
    const std::string var = withVars.substr(varStart + 2, varEnd - varStart - 2);
    std::string val;
    bool inChain = false;
    for (const std::string &name : chain)
      inChain = inChain || name == var;
    if (!inChain)
      val = props.Get(var.c_str());
    chain.push_back(var);
    // The budget is shared with the nested call and drops by one per reference, which also bounds
    // references that form only when a value is joined to the text around it.
    maxExpands = ExpandAllInPlace(props, val, maxExpands - 1, chain);
    chain.pop_back();
    withVars.replace(varStart, varEnd - varStart + 1, val);
    // Searches from the beginning again, because the replacement may have completed an outer
    // reference to the left.
    varStart = withVars.find("$(");
  }
  return maxExpands;
}

} // namespace

void PropSetSimple::Set(const char *key, const char *val, int lenKey, int lenVal) {
  if (!*key)
    return;
  // A length of -1 means the text runs to its zero byte; other lengths let the caller pass a slice
  // of a longer line.
  if (lenKey == -1)
    lenKey = static_cast<int>(std::strlen(key));
  if (lenVal == -1)
    lenVal = static_cast<int>(std::strlen(val));
  props[std::string(key, lenKey)] = std::string(val, lenVal);
}

// Takes one "key=value" line, split at the first "=": "a=b=c" stores "b=c" under a, and a bare
// "fold" stores "1".
void PropSetSimple::Set(const char *keyVal) {
  while (IsSpaceOrControl(*keyVal))
    keyVal++;
  const char *endVal = keyVal;
  while (*endVal && *endVal != '\n')
    endVal++;
  const char *eqAt = static_cast<const char *>(std::memchr(keyVal, '=', endVal - keyVal));
  if (eqAt) {
    Set(keyVal, eqAt + 1, static_cast<int>(eqAt - keyVal), static_cast<int>(endVal - eqAt - 1));
  } else if (endVal > keyVal) {
    Set(keyVal, "1", static_cast<int>(endVal - keyVal), 1);
  }
}

void PropSetSimple::SetMultiple(const char *s) {
  const char *eol = std::strchr(s, '\n');
  while (eol) {
    // The copy ends at the line end, so an empty line stores nothing; passed in place, its newline
    // would be skipped as a blank and the next line read instead.
    Set(std::string(s, eol - s).c_str());
    s = eol + 1;
    eol = std::strchr(s, '\n');
  }
  Set(s);
}

// A missing key reads as "", so a reference to it vanishes. The pointer holds until the key is set
// again.
const char *PropSetSimple::Get(const char *key) const {
  const auto it = props.find(key);
  return it == props.end() ? "" : it->second.c_str();
}

std::string PropSetSimple::ExpandedText(const char *key) const {
  std::string val = Get(key);
  // Starting the chain with the key itself makes a self-reference empty: a="x$(a)" expands to "x".
  std::vector<std::string> chain{key};
  ExpandAllInPlace(*this, val, 100, chain);
  return val;
}

char *PropSetSimple::Expanded(const char *key) const {
  const std::string val = ExpandedText(key);
  char *copy = new char[val.size() + 1];
  std::memcpy(copy, val.c_str(), val.size() + 1);
  return copy;
}

// The length returned leaves out the zero byte, so result needs one byte more; a null result just
// asks for the length.
int PropSetSimple::GetExpanded(const char *key, char *result) const {
  const std::string val = ExpandedText(key);
  if (result)
    std::memcpy(result, val.c_str(), val.size() + 1);
  return static_cast<int>(val.size());
}

// The default also applies when the value expands to nothing; text that is not a number gives 0.
int PropSetSimple::GetInt(const char *key, int defaultValue) const {
  const std::string val = ExpandedText(key);
  if (!val.empty())
    return std::atoi(val.c_str());
  return defaultValue;
}
