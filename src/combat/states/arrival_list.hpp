#pragma once
// Units in order of arrival, where a departure from the middle costs what one from the end
// does: a unit that leaves leaves an empty place, and the places are closed up in one go once
// they outnumber the units listed. An index by identity finds a unit's entries without a search
// (a unit gone while listed keeps its entry, empty handle and all, until it is dropped, and a
// new unit at its address gets an entry of its own). Each entry carries `Extra` beside it.
//
// Walking it (begin/end) gives the listed units' handles in order of arrival; size() counts
// the listed entries, as a plain list would.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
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
        auto [it, added] = index_.try_emplace(e.id, at);
        if (!added) {
            e.sameBefore = it->second;
            it->second = at;
        }
        entries_.push_back(std::move(e));
        ++listed_;
    }

    // Whether an entry of that identity is listed whose unit still exists.
    bool HasLiving(const void* id) const {
        auto it = index_.find(id);
        if (it == index_.end()) return false;
        for (std::uint32_t i = it->second; i != kNone; i = entries_[i].sameBefore)
            if (entries_[i].listed && entries_[i].unit) return true;
        return false;
    }

    // Drops every entry of that identity, handing each one's extra to `dropped` first.
    template <class F>
    void RemoveAll(const void* id, F&& dropped) {
        auto it = index_.find(id);
        if (it == index_.end()) return;
        for (std::uint32_t i = it->second; i != kNone; i = entries_[i].sameBefore)
            if (entries_[i].listed) {
                dropped(entries_[i].extra);
                Unlist(i);
            }
        index_.erase(it);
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
        index_.clear();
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
        index_.clear();
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (!entries_[i].listed) continue;
            if (i != n) entries_[n] = std::move(entries_[i]);
            Entry& e = entries_[n];
            e.sameBefore = kNone;
            auto [it, added] = index_.try_emplace(e.id, static_cast<std::uint32_t>(n));
            if (!added) {
                e.sameBefore = it->second;
                it->second = static_cast<std::uint32_t>(n);
            }
            ++n;
        }
        entries_.resize(n);
    }

    std::vector<Entry> entries_;
    std::unordered_map<const void*, std::uint32_t> index_;  // the latest entry of each identity
    std::size_t listed_ = 0;
    int held_ = 0;
};
