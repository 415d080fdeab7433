// The lexer property map; values may refer to other keys as "$(name)".
#ifndef JARNEL_PROPSETSIMPLE_H
#define JARNEL_PROPSETSIMPLE_H

#include <map>
#include <string>

class PropSetSimple {
public:
  PropSetSimple() = default;
  virtual ~PropSetSimple() = default;
  PropSetSimple(const PropSetSimple &) = delete;
  PropSetSimple &operator=(const PropSetSimple &) = delete;

  void Set(const char *key, const char *val, int lenKey = -1, int lenVal = -1);
  void Set(const char *keyVal);
  void SetMultiple(const char *s);
  const char *Get(const char *key) const;
  // A new copy of the expanded value; the caller frees it with delete[].
  char *Expanded(const char *key) const;
  int GetExpanded(const char *key, char *result) const;
  int GetInt(const char *key, int defaultValue = 0) const;

private:
  std::string ExpandedText(const char *key) const;
  std::map<std::string, std::string> props;
};

#endif
