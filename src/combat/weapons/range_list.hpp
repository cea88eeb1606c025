#pragma once
// The units a weapon's range trigger reported, in order of arrival. A unit that entered
// through two colliders stands in it twice and leaves one entry per leaving collider. In a
// crowd these lists hold hundreds of units and take thousands of contacts a frame, so a
// leaving unit finds its entry through an index instead of a walk over the list.
#include <cstddef>
#include <deque>
#include <unordered_map>
#include <vector>

#include "engine/core/lifetime.hpp"

class Unit;

class RangeList {
  public:
    // Appends the unit, listed already or not.
    void Add(Unit* unit);
    // Takes out the unit's oldest entry; false when it had none.
    bool RemoveFirst(const Unit* unit);
    void Clear();

    // Entries of destroyed units leave wherever the list is read.
    bool empty();
    std::size_t size();
    // The oldest entry; none when the list is empty.
    Unit* First();
    // The entries from the last to the first, as handles: what the caller does with one unit
    // (a hit that kills it, say) may change the list.
    std::vector<eng::Handle<Unit>> FromLast();
    // How often the unit is listed.
    int Count(const Unit* unit);

  private:
    struct Entry {
        eng::Handle<Unit> unit;
        bool gone = false;
    };
    // Marks an entry taken out; compacts once most of the list is taken out.
    void Drop(std::size_t at);
    void MarkGone(std::size_t at);
    void Tidy();
    void DropDestroyed();
    void Compact();

    std::vector<Entry> entries_;
    std::size_t head_ = 0;  // entries before it are all gone
    std::size_t live_ = 0;
    // Each unit's entries, oldest first, by position in `entries_` (stale ones are skipped).
    std::unordered_map<const void*, std::deque<std::size_t>> where_;
};
