#pragma once
// The bit flags that travel with every hit, and the tests on them.
class DamageFlags {
  public:
    static constexpr int WaiGong = 2;          // external hit: external defence applies
    static constexpr int NeiGong = 4;          // inner hit: inner defence applies
    static constexpr int NeiGongAlt = 8;       // also counts as an inner hit
    static constexpr int PassiveCat1 = 32;     // dealt by a passive skill of category 1
    static constexpr int PassiveCat2 = 64;     // dealt by a passive skill of category 2
    static constexpr int Crit = 128;           // the critical roll succeeded
    static constexpr int Probe = 256;          // the damage step stops before hit points change
    static constexpr int NoDodge = 512;        // the target does not roll to dodge
    static constexpr int IgnoreShield = 1024;  // the shield does not absorb the hit

    static constexpr bool HasAllFlags(int flags, int mask) { return (flags & mask) == mask; }
    static constexpr bool IsInnerHit(int flags) { return (flags & (NeiGong | NeiGongAlt)) != 0; }
    // Whether a hit carries the mark of a passive skill's category (1 or 2; any other
    // category matches nothing). Passive skills of that category do not react to it.
    static constexpr bool MatchesSkillCategory(int flags, int skillCategory) {
        if (skillCategory == 1) return HasAllFlags(flags, PassiveCat1);
        if (skillCategory == 2) return HasAllFlags(flags, PassiveCat2);
        return false;
    }
};
