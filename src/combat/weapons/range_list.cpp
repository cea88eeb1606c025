/*
 * Holds units in order of arrival, duplicates included, with a map from each unit's address to its
 * positions for quick removal. Removed entries are marked gone and stay in place, so the positions
 * in the map remain valid. Queries first discard units destroyed meanwhile, which is why even
 * reading may change the list. Compaction is the step that moves entries, and it rebuilds the map.
 */
#include "combat/weapons/range_list.hpp"

#include "core/unit.hpp"

void RangeList::Add(Unit* unit) {
    if (!unit) return;
    where_[unit].push_back(entries_.size());
    entries_.push_back({unit, false});
    ++live_;
}

bool RangeList::RemoveFirst(const Unit* unit) {
    if (!unit) return false;
    auto it = where_.find(unit);
    if (it == where_.end()) return false;
    std::deque<std::size_t>& at = it->second;
    bool removed = false;
    while (!at.empty() && !removed) {
        const std::size_t i = at.front();
        at.pop_front();
        Entry& e = entries_[i];
        // Entries dropped elsewhere leave their positions in the map; they are skipped here.
        if (e.gone) continue;
        // An entry whose unit is gone may carry the same address as a newer unit.
        removed = e.unit.get() == unit;
        MarkGone(i);
    }
    // Must precede Tidy, which may clear or rebuild the map and invalidate the iterator.
    if (at.empty()) where_.erase(it);
    Tidy();
    return removed;
}

void RangeList::Clear() {
    entries_.clear();
    where_.clear();
    head_ = live_ = 0;
}

bool RangeList::empty() {
    return First() == nullptr;
}

std::size_t RangeList::size() {
    DropDestroyed();
    return live_;
}

Unit* RangeList::First() {
    while (head_ < entries_.size()) {
        Entry& e = entries_[head_];
        if (!e.gone) {
            if (Unit* u = e.unit.get()) return u;
            Drop(head_);
            // Drop may have cleared or compacted the list, so the bounds are checked and the entry
            // fetched anew.
            if (head_ >= entries_.size()) break;
            continue;
        }
        ++head_;
    }
    return nullptr;
}

std::vector<eng::Handle<Unit>> RangeList::FromLast() {
    DropDestroyed();
    std::vector<eng::Handle<Unit>> out;
    out.reserve(live_);
    // Newest first; handles are copied out, so the caller can walk them while the list changes.
    for (std::size_t i = entries_.size(); i-- > head_;)
        if (!entries_[i].gone) out.push_back(entries_[i].unit);
    return out;
}

int RangeList::Count(const Unit* unit) {
    DropDestroyed();
    auto it = where_.find(unit);
    if (it == where_.end()) return 0;
    int n = 0;
    for (std::size_t i : it->second)
        if (!entries_[i].gone && entries_[i].unit.get() == unit) ++n;
    return n;
}

void RangeList::Drop(std::size_t at) {
    MarkGone(at);
    Tidy();
}

void RangeList::MarkGone(std::size_t at) {
    Entry& e = entries_[at];
    if (e.gone) return;
    e.gone = true;
    e.unit.reset();
    --live_;
}

void RangeList::Tidy() {
    // Nothing live: dropping everything also resets the head and the stale positions.
    if (live_ == 0) {
        Clear();
        return;
    }
    while (head_ < entries_.size() && entries_[head_].gone) ++head_;
    // With 33 entries, 16 live ones trigger compaction (32 < 33) and 17 do not (34).
    if (entries_.size() > 32 && live_ * 2 < entries_.size()) Compact();
}

void RangeList::DropDestroyed() {
    bool any = false;
    for (std::size_t i = head_; i < entries_.size(); ++i)
        if (!entries_[i].gone && !entries_[i].unit) {
            MarkGone(i);
            any = true;
        }
    // Tidied after the loop, because compacting inside it would shift the positions being walked.
    if (any) Tidy();
}

void RangeList::Compact() {
    std::vector<Entry> kept;
    kept.reserve(live_);
    where_.clear();
    for (std::size_t i = head_; i < entries_.size(); ++i) {
        if (entries_[i].gone) continue;
        // The new position is the count kept so far, so order of arrival survives.
        where_[entries_[i].unit.key()].push_back(kept.size());
        kept.push_back(std::move(entries_[i]));
    }
    entries_ = std::move(kept);
    head_ = 0;
}
