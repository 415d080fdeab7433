// The table from key presses to editor commands.
#ifndef JARNEL_KEYMAP_H
#define JARNEL_KEYMAP_H

enum {
  JARNEL_KEY_DOWN = 300,
  JARNEL_KEY_UP = 301,
  JARNEL_KEY_LEFT = 302,
  JARNEL_KEY_RIGHT = 303,
  JARNEL_KEY_HOME = 304,
  JARNEL_KEY_END = 305,
  JARNEL_KEY_PRIOR = 306,
  JARNEL_KEY_NEXT = 307,
  JARNEL_KEY_DELETE = 308,
  JARNEL_KEY_INSERT = 309,
  JARNEL_KEY_ESCAPE = 7,
  JARNEL_KEY_BACK = 8,
  JARNEL_KEY_TAB = 9,
  JARNEL_KEY_RETURN = 13,
  JARNEL_KEY_ADD = 310,
  JARNEL_KEY_SUBTRACT = 311,
  JARNEL_KEY_DIVIDE = 312,
  JARNEL_KEY_WIN = 313,
  JARNEL_KEY_RWIN = 314,
  JARNEL_KEY_MENU = 315
};

enum {
  JARNEL_MOD_NORM = 0,
  JARNEL_MOD_SHIFT = 1,
  JARNEL_MOD_CTRL = 2,
  JARNEL_MOD_ALT = 4,
  JARNEL_MOD_SUPER = 8
};

class KeyBinding {
public:
  int key;
  int modifiers;
  unsigned int msg;
};

class KeyMap {
  KeyBinding *kmap;
  int len;
  int alloc;
  static const KeyBinding MapDefault[];

public:
  KeyMap();
  KeyMap(const KeyMap &) = delete;
  KeyMap &operator=(const KeyMap &) = delete;
  ~KeyMap();
  void Clear();
  void AssignCmdKey(int key, int modifiers, unsigned int msg);
  unsigned int Find(int key, int modifiers) const;
  int Count() const { return len; }
  int Capacity() const { return alloc; }
};

#endif
