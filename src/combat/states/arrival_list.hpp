#pragma once
// Units in order of arrival, where a departure from the middle costs what one from the end
// does: a unit that leaves leaves an empty place, and the places are closed up in one go once
// they outnumber the units listed. An index by identity finds a unit's entries without a search
// (a unit gone while listed keeps its entry, empty handle and all, until it is dropped, and a
// new unit at its address gets an entry of its own). Each entry carries `Extra` beside it.
//
// Walking it (begin/end) gives the listed units' handles in order of arrival; size() counts
// the listed entries, as a plain list would.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/lifetime.hpp"

template <class T, class Extra>
class ArrivalList {
  public:
    static constexpr std::uint32_t kNone = ~std::uint32_t{0};
    struct Entry {
        eng::Handle<T> unit;
        const void* id = nullptr;          // the unit it was made for, gone or not
        std::uint32_t sameBefore = kNone;  // the earlier entry of the same identity
        bool listed = false;               // false: an empty place
        Extra extra{};
    };

    class Iterator {
      public:
        Iterator(const std::vector<Entry>* all, std::size_t i) : all_(all), i_(i) { Skip(); }
        const eng::Handle<T>& operator*() const { return (*all_)[i_].unit; }
        const eng::Handle<T>* operator->() const { return &(*all_)[i_].unit; }
        Iterator& operator++() {
            ++i_;
            Skip();
            return *this;
        }
        bool operator==(const Iterator& o) const { return i_ == o.i_; }

      private:
        void Skip() {
            while (i_ < all_->size() && !(*all_)[i_].listed) ++i_;
        }
        const std::vector<Entry>* all_;
        std::size_t i_;
    };
    Iterator begin() const { return Iterator(&entries_, 0); }
    Iterator end() const { return Iterator(&entries_, entries_.size()); }
    std::size_t size() const { return listed_; }
    bool empty() const { return listed_ == 0; }
    // The listed handles, compact, in order of arrival.
    std::vector<eng::Handle<T>> ToVector() const {
        std::vector<eng::Handle<T>> out;
        out.reserve(listed_);
        for (const Entry& e : entries_)
            if (e.listed) out.push_back(e.unit);
        return out;
    }

    // The places, empty ones included, for walks that drop entries as they go (see Hold).
    std::size_t places() const { return entries_.size(); }
    Entry& place(std::size_t i) { return entries_[i]; }

    void Add(T* unit, Extra extra = {}) {
        const auto at = static_cast<std::uint32_t>(entries_.size());
        Entry e;
        e.unit = unit;
        e.id = unit;
        e.listed = true;
        e.extra = extra;
        const std::size_t pos = Find(e.id);
        if (pos != kNoPos) {
            e.sameBefore = slots_[pos];
            slots_[pos] = at;
            entries_.push_back(std::move(e));
        } else {
            entries_.push_back(std::move(e));
            Insert(at);
        }
        ++listed_;
    }

    // Whether an entry of that identity is listed whose unit still exists.
    bool HasLiving(const void* id) const {
        const std::size_t pos = Find(id);
        if (pos == kNoPos) return false;
        for (std::uint32_t i = slots_[pos]; i != kNone; i = entries_[i].sameBefore)
            if (entries_[i].listed && entries_[i].unit) return true;
        return false;
    }

    // Drops every entry of that identity, handing each one's extra to `dropped` first.
    template <class F>
    void RemoveAll(const void* id, F&& dropped) {
        const std::size_t pos = Find(id);
        if (pos == kNoPos) return;
        for (std::uint32_t i = slots_[pos]; i != kNone; i = entries_[i].sameBefore)
            if (entries_[i].listed) {
                dropped(entries_[i].extra);
                Unlist(i);
            }
        Erase(pos);
        MaybeCompact();
    }
    void RemoveAll(const void* id) {
        RemoveAll(id, [](const Extra&) {});
    }
    // Drops the entry at place i (its identity's other entries stay).
    void RemoveAt(std::size_t i) {
        if (!entries_[i].listed) return;
        Unlist(static_cast<std::uint32_t>(i));
        MaybeCompact();
    }
    // Drops the entries whose unit is gone.
    void RemoveGone() {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].listed && !entries_[i].unit) Unlist(static_cast<std::uint32_t>(i));
        MaybeCompact();
    }

    void Clear() {
        entries_.clear();
        slots_.clear();
        indexed_ = 0;
        listed_ = 0;
    }

    // While held, places keep their numbers (a walk by place may drop entries, its own or
    // through a callback); the closing up waits for the release.
    void Hold() { ++held_; }
    void Release() {
        --held_;
        MaybeCompact();
    }

  private:
    void Unlist(std::uint32_t i) {
        entries_[i].listed = false;
        entries_[i].unit.reset();
        --listed_;
    }
    void MaybeCompact() {
        const std::size_t empty = entries_.size() - listed_;
        if (held_ > 0 || empty <= 32 || empty <= listed_) return;
        std::size_t n = 0;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (!entries_[i].listed) continue;
            if (i != n) entries_[n] = std::move(entries_[i]);
            ++n;
        }
        entries_.resize(n);
        std::fill(slots_.begin(), slots_.end(), kNone);
        indexed_ = 0;
        for (std::size_t i = 0; i < n; ++i) {
            Entry& e = entries_[i];
            e.sameBefore = kNone;
            const std::size_t pos = Find(e.id);
            if (pos != kNoPos) {
                e.sameBefore = slots_[pos];
                slots_[pos] = static_cast<std::uint32_t>(i);
            } else {
                Insert(static_cast<std::uint32_t>(i));
            }
        }
    }

    // The index by identity: open addressing over the latest entry of each identity (the
    // identity read from the entry), so that it holds no more than a number a slot.
    static constexpr std::size_t kNoPos = ~std::size_t{0};
    static std::size_t Hash(const void* id) {
        auto k = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(id));
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdULL;
        k ^= k >> 33;
        return static_cast<std::size_t>(k);
    }
    std::size_t Find(const void* id) const {
        if (slots_.empty()) return kNoPos;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = Hash(id) & mask; slots_[i] != kNone; i = (i + 1) & mask)
            if (entries_[slots_[i]].id == id) return i;
        return kNoPos;
    }
    // The entry's identity must not be in the index yet.
    void Insert(std::uint32_t entry) {
        if ((indexed_ + 1) * 2 > slots_.size()) {
            std::vector<std::uint32_t> old;
            old.swap(slots_);
            slots_.assign(std::max<std::size_t>(16, old.size() * 2), kNone);
            indexed_ = 0;
            for (std::uint32_t v : old)
                if (v != kNone) Insert(v);
        }
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = Hash(entries_[entry].id) & mask;
        while (slots_[i] != kNone) i = (i + 1) & mask;
        slots_[i] = entry;
        ++indexed_;
    }
    void Erase(std::size_t i) {
        const std::size_t mask = slots_.size() - 1;
        // Shift later slots of the run back so that no probe stops short of them.
        for (std::size_t j = (i + 1) & mask; slots_[j] != kNone; j = (j + 1) & mask) {
            const std::size_t home = Hash(entries_[slots_[j]].id) & mask;
            if (((j - home) & mask) >= ((j - i) & mask)) {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i] = kNone;
        --indexed_;
    }

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> slots_;  // entries by identity, see Find
    std::size_t indexed_ = 0;
    std::size_t listed_ = 0;
    int held_ = 0;
};
