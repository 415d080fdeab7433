// Character classes, case-insensitive compares, the character tests shared by
// lexers, and the preprocessor nesting state of one line.
#ifndef JARNEL_CHARACTERSET_H
#define JARNEL_CHARACTERSET_H

class CharacterSet {
public:
  enum setBase {
    setNone = 0,
    setLower = 1,
    setUpper = 2,
    setDigits = 4,
    setAlpha = setLower | setUpper,
    setAlphaNum = setAlpha | setDigits
  };
  static constexpr int baseNone = setNone, baseLower = setLower, baseUpper = setUpper, baseDigits = setDigits,
                       baseAlpha = setAlpha, baseAlphaNum = setAlphaNum;

  explicit CharacterSet(setBase base = setNone, const char *initialSet = "", int size_ = 0x80,
                        bool valueAfter_ = false);
  ~CharacterSet();
  CharacterSet(const CharacterSet &) = delete;
  CharacterSet &operator=(const CharacterSet &) = delete;

  void Add(int val) { bset[val] = true; }
  void AddString(const char *setToAdd);
  bool Contains(int val) const {
    if (val < 0)
      return false;
    return val < size ? bset[val] : valueAfter;
  }

private:
  int size;
  bool valueAfter;
  bool *bset;
};

// The preprocessor conditional state at the start of one line.
class LinePPState {
public:
  bool IsInactive() const { return state != 0; }
  int InactiveMask() const { return state; }
  int TakenMask() const { return ifTaken; }
  int Level() const { return level; }
  bool CurrentIfTaken() const { return ValidLevel() && (ifTaken & MaskLevel()) != 0; }
  bool Inactive() const { return state != 0; }
  // The taken bit of the current level; outside any section this reads bit 31.
  bool BranchTaken() const { return (ifTaken & (1u << (level & 31))) != 0; }
  void StartSection(bool on);
  void EndSection();
  void CloseSection() { EndSection(); }
  void InvertCurrentLevel();
  bool operator==(const LinePPState &other) const {
    return state == other.state && ifTaken == other.ifTaken && level == other.level;
  }

private:
  bool ValidLevel() const { return level >= 0 && level < 32; }
  int MaskLevel() const { return 1 << level; }
  int state = 0;
  int ifTaken = 0;
  int level = -1;
};

int CompareCaseInsensitive(const char *a, const char *b);
int CompareNCaseInsensitive(const char *a, const char *b, unsigned long len);

bool IsAlphaNumeric(int ch);
bool isoperator(int ch);
bool iswordchar(int ch);
bool iswordstart(int ch);
bool isspacechar(int ch);
bool IsASpace(int ch);
bool IsABlank(int ch);
bool IsASpaceOrTab(int ch);
bool IsADigit(int ch);
bool IsADigit(int ch, int base);
bool IsUpperCase(int ch);
bool IsLowerCase(int ch);

#endif
