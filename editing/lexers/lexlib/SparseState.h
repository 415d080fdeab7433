// Lexer states kept at positions, so that a lexer can resume mid-document.
#ifndef JARNEL_SPARSESTATE_H
#define JARNEL_SPARSESTATE_H

#include <algorithm>
#include <vector>

// Keeps a value per text position as a sorted list of changes, so a value holds from its position
// until the next entry. Set drops everything from its position on before adding, which suits a
// pass that runs forward and may restart further back. ValueAt reads the value in force at a
// position, and Merge splices in the results of a partial pass and tells whether they differ.
template <typename T> class SparseState {
  struct State {
    int position;
    T value;
    State(int position_, T value_) : position(position_), value(value_) {}
    bool operator<(const State &other) const { return position < other.position; }
    bool operator==(const State &other) const { return position == other.position && value == other.value; }
  };
  int positionFirst;
  typedef std::vector<State> stateVector;
  stateVector states;

  // Gives the first entry at or after position; the binary search relies on the entries being in
  // position order.
  typename stateVector::iterator Find(int position) {
    const State searchValue(position, T());
    return std::lower_bound(states.begin(), states.end(), searchValue);
  }

public:
  explicit SparseState(int positionFirst_ = -1) : positionFirst(positionFirst_) {}
  void Set(int position, T value) {
    Delete(position);
    // A repeated value adds no entry: after Set(5, 1) and Set(9, 1) only position 5 is stored, and
    // ValueAt(12) still gives 1.
    if (states.empty() || !(value == states.back().value))
      states.push_back(State(position, value));
  }
  T ValueAt(int position) {
    if (states.empty() || position < states.front().position)
      return T();
    typename stateVector::iterator low = Find(position);
    if (low == states.end())
      return states.back().value;
    // Stepping back is valid because the first entry is known to be at or before position.
    if (low->position > position)
      --low;
    return low->value;
  }
  // Removes every entry from position on, not just the one there.
  bool Delete(int position) {
    typename stateVector::iterator low = Find(position);
    if (low != states.end()) {
      states.erase(low, states.end());
      return true;
    }
    return false;
  }
  size_t size() const { return states.size(); }
  // Takes the states another object computed from its first position on;
  // true when that changed anything up to ignoreAfter.
  bool Merge(const SparseState<T> &other, int ignoreAfter) {
    // Changes beyond ignoreAfter do not count.
    Delete(ignoreAfter + 1);
    bool different = true;
    bool changed = false;
    typename stateVector::iterator low = Find(other.positionFirst);
    // The counts must match before std::equal runs, as it reads as many entries from other as this
    // tail has.
    if (static_cast<size_t>(states.end() - low) == other.states.size()) {
      different = !std::equal(low, states.end(), other.states.begin());
    }
    if (different) {
      if (low != states.end()) {
        states.erase(low, states.end());
        changed = true;
      }
      typename stateVector::const_iterator startOther = other.states.begin();
      // Skips an opening entry that repeats the last kept value, so that neighbouring entries
      // still differ across the join. If it was the sole entry and nothing was erased, the merge
      // reports no change.
      if (!states.empty() && !other.states.empty() && states.back().value == startOther->value)
        ++startOther;
      if (startOther != other.states.end()) {
        states.insert(states.end(), startOther, other.states.end());
        changed = true;
      }
    }
    return changed;
  }
};

#endif
