#pragma once
// The trigger pass's pair index by pair key, open addressing: the pass looks pairs up only when
// boxes newly meet.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng::physics_internal {

class PairTable {
  public:
    static constexpr std::uint32_t kNone = ~std::uint32_t{0};

    std::uint32_t Find(std::uint64_t key) const {
        if (slots_.empty()) return kNone;
        for (std::size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
            if (slots_[i].key == key) return slots_[i].value;
            if (slots_[i].key == 0) return kNone;
        }
    }
    // The key must not be in the table yet (keys are never 0: ids start at 1).
    void Insert(std::uint64_t key, std::uint32_t value) {
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        std::size_t i = Hash(key) & mask_;
        while (slots_[i].key != 0) i = (i + 1) & mask_;
        slots_[i] = {key, value};
        ++count_;
    }
    void Erase(std::uint64_t key) {
        if (slots_.empty()) return;
        std::size_t i = Hash(key) & mask_;
        while (slots_[i].key != key) {
            if (slots_[i].key == 0) return;
            i = (i + 1) & mask_;
        }
        // Shift later keys of the run back so that no probe stops short of them.
        for (std::size_t j = (i + 1) & mask_; slots_[j].key != 0; j = (j + 1) & mask_) {
            std::size_t home = Hash(slots_[j].key) & mask_;
            if (((j - home) & mask_) >= ((j - i) & mask_)) {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i].key = 0;
        --count_;
    }

  private:
    struct Slot {
        std::uint64_t key = 0;
        std::uint32_t value = 0;
    };
    static std::size_t Hash(std::uint64_t k) {
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdULL;
        k ^= k >> 33;
        return static_cast<std::size_t>(k);
    }
    void Grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(std::max<std::size_t>(64, old.size() * 2), Slot{});
        mask_ = slots_.size() - 1;
        count_ = 0;
        for (const Slot& s : old)
            if (s.key != 0) Insert(s.key, s.value);
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0, count_ = 0;
};

}  // namespace eng::physics_internal
