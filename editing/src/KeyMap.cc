#include "KeyMap.h"

#include <new>

KeyMap::KeyMap() : kmap(nullptr), len(0), alloc(0) {
  for (int i = 0; MapDefault[i].key; i++)
    AssignCmdKey(MapDefault[i].key, MapDefault[i].modifiers, MapDefault[i].msg);
}

KeyMap::~KeyMap() {
  Clear();
}

void KeyMap::Clear() {
  delete[] kmap;
  kmap = nullptr;
  len = 0;
  alloc = 0;
}

void KeyMap::AssignCmdKey(int key, int modifiers, unsigned int msg) {
  if ((len + 1) >= alloc) {
    KeyBinding *ktcNew = new (std::nothrow) KeyBinding[alloc + 5];
    if (!ktcNew)
      return;
    for (int k = 0; k < len; k++)
      ktcNew[k] = kmap[k];
    alloc += 5;
    delete[] kmap;
    kmap = ktcNew;
  }
  for (int keyIndex = 0; keyIndex < len; keyIndex++) {
    if ((key == kmap[keyIndex].key) && (modifiers == kmap[keyIndex].modifiers)) {
      kmap[keyIndex].msg = msg;
      return;
    }
  }
  kmap[len].key = key;
  kmap[len].modifiers = modifiers;
  kmap[len].msg = msg;
  len++;
}

unsigned int KeyMap::Find(int key, int modifiers) const {
  for (int i = 0; i < len; i++) {
    if ((key == kmap[i].key) && (modifiers == kmap[i].modifiers))
      return kmap[i].msg;
  }
  return 0;
}

namespace {
constexpr int NORM = JARNEL_MOD_NORM;
constexpr int SHIFT = JARNEL_MOD_SHIFT;
constexpr int CTRL = JARNEL_MOD_CTRL;
constexpr int ALT = JARNEL_MOD_ALT;
constexpr int CSHIFT = JARNEL_MOD_CTRL | JARNEL_MOD_SHIFT;
constexpr int ASHIFT = JARNEL_MOD_ALT | JARNEL_MOD_SHIFT;
} // namespace

const KeyBinding KeyMap::MapDefault[] = {
    {JARNEL_KEY_DOWN, NORM, 2300},
    {JARNEL_KEY_DOWN, SHIFT, 2301},
    {JARNEL_KEY_DOWN, CTRL, 2342},
    {JARNEL_KEY_DOWN, ASHIFT, 2426},
    {JARNEL_KEY_UP, NORM, 2302},
    {JARNEL_KEY_UP, SHIFT, 2303},
    {JARNEL_KEY_UP, CTRL, 2343},
    {JARNEL_KEY_UP, ASHIFT, 2427},
    {'[', CTRL, 2415},
    {'[', CSHIFT, 2416},
    {']', CTRL, 2413},
    {']', CSHIFT, 2414},
    {JARNEL_KEY_LEFT, NORM, 2304},
    {JARNEL_KEY_LEFT, SHIFT, 2305},
    {JARNEL_KEY_LEFT, CTRL, 2308},
    {JARNEL_KEY_LEFT, CSHIFT, 2309},
    {JARNEL_KEY_LEFT, ASHIFT, 2428},
    {JARNEL_KEY_RIGHT, NORM, 2306},
    {JARNEL_KEY_RIGHT, SHIFT, 2307},
    {JARNEL_KEY_RIGHT, CTRL, 2310},
    {JARNEL_KEY_RIGHT, CSHIFT, 2311},
    {JARNEL_KEY_RIGHT, ASHIFT, 2429},
    {'/', CTRL, 2390},
    {'/', CSHIFT, 2391},
    {'\\', CTRL, 2392},
    {'\\', CSHIFT, 2393},
    {JARNEL_KEY_HOME, NORM, 2331},
    {JARNEL_KEY_HOME, SHIFT, 2332},
    {JARNEL_KEY_HOME, CTRL, 2316},
    {JARNEL_KEY_HOME, CSHIFT, 2317},
    {JARNEL_KEY_HOME, ALT, 2345},
    {JARNEL_KEY_HOME, ASHIFT, 2431},
    {JARNEL_KEY_END, NORM, 2314},
    {JARNEL_KEY_END, SHIFT, 2315},
    {JARNEL_KEY_END, CTRL, 2318},
    {JARNEL_KEY_END, CSHIFT, 2319},
    {JARNEL_KEY_END, ALT, 2347},
    {JARNEL_KEY_END, ASHIFT, 2432},
    {JARNEL_KEY_PRIOR, NORM, 2320},
    {JARNEL_KEY_PRIOR, SHIFT, 2321},
    {JARNEL_KEY_PRIOR, ASHIFT, 2433},
    {JARNEL_KEY_NEXT, NORM, 2322},
    {JARNEL_KEY_NEXT, SHIFT, 2323},
    {JARNEL_KEY_NEXT, ASHIFT, 2434},
    {JARNEL_KEY_DELETE, NORM, 2180},
    {JARNEL_KEY_DELETE, SHIFT, 2177},
    {JARNEL_KEY_DELETE, CTRL, 2336},
    {JARNEL_KEY_DELETE, CSHIFT, 2396},
    {JARNEL_KEY_INSERT, NORM, 2324},
    {JARNEL_KEY_INSERT, SHIFT, 2179},
    {JARNEL_KEY_INSERT, CTRL, 2178},
    {JARNEL_KEY_ESCAPE, NORM, 2325},
    {JARNEL_KEY_BACK, NORM, 2326},
    {JARNEL_KEY_BACK, SHIFT, 2326},
    {JARNEL_KEY_BACK, CTRL, 2335},
    {JARNEL_KEY_BACK, ALT, 2176},
    {JARNEL_KEY_BACK, CSHIFT, 2395},
    {'Z', CTRL, 2176},
    {'Y', CTRL, 2011},
    {'X', CTRL, 2177},
    {'C', CTRL, 2178},
    {'V', CTRL, 2179},
    {'A', CTRL, 2013},
    {JARNEL_KEY_TAB, NORM, 2327},
    {JARNEL_KEY_TAB, SHIFT, 2328},
    {JARNEL_KEY_RETURN, NORM, 2329},
    {JARNEL_KEY_RETURN, SHIFT, 2329},
    {JARNEL_KEY_ADD, CTRL, 2333},
    {JARNEL_KEY_SUBTRACT, CTRL, 2334},
    {JARNEL_KEY_DIVIDE, CTRL, 2373},
    {'L', CTRL, 2337},
    {'L', CSHIFT, 2338},
    {'T', CSHIFT, 2455},
    {'T', CTRL, 2339},
    {'D', CTRL, 2469},
    {'U', CTRL, 2340},
    {'U', CSHIFT, 2341},
    {0, 0, 0},
};
