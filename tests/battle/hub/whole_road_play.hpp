#pragma once
// The player of the whole road: from the hub's mode button through the battle to its end
// panel, frame by frame, the way a player would and no faster. The hero walks to and fro and
// jumps now and then; every boss is ended through Unit::ChangeHp as it appears (the hero's last
// blow); key 1 takes the first card of every level-up and option list; the guide's steps are
// dismissed with their own buttons. The whole-road tests and the window driver of the reward
// screen share it, so that the shot is taken of the very road the tests check.
#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "battle/battle_controller.hpp"
#include "battle/ui/base_layout.hpp"
#include "battle/ui/guide_panel.hpp"
#include "battle/ui/slmt_layout.hpp"
#include "combat/states/fsm.hpp"
#include "combat/states/unit_state.hpp"
#include "core/attack_distance.hpp"
#include "core/damage_flags.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "engine/core/input.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/ui_button.hpp"

namespace whole_road {

constexpr float kStep = 1.0f / 60.0f;

// How the battle is played.
struct RoadOptions {
    // When above 0, each boss countdown is cut to this many real seconds once it runs (the
    // controller's own countdown field, set between bosses): the same road, shorter waits.
    float countdownSeconds = 0;
    // When 0 or more: the hero is ended at this battle frame (counted once control began).
    int heroDiesAtControlFrame = -1;
    // A state hash of the live units every this many battle frames (0: none).
    int hashEvery = 600;
    // The battle frames allowed before the road counts as stuck.
    int frameLimit = 60 * 60 * 8;
    // A frame's wall time counts toward the figures once the unit container holds this many.
    int nearCap = BattleController::kUnitCap - 10;
    // Called after each battle frame with its number (a window driver takes its shots here).
    std::function<void(int, BattleController&)> afterFrame = nullptr;
};

// What a played battle leaves for the checks.
struct RoadLog {
    int battleFrames = 0;         // frames from the battle's load to its end panel
    int controlFrame = -1;        // the battle frame the player got control
    int guideFrame = -1;          // the battle frame the guide's first step showed
    int deathFrame = -1;          // the battle frame the hero was ended
    int failureFrame = -1;        // the battle frame the failure panel showed
    std::vector<int> bossFrames;  // the battle frame each boss appeared
    int cardsTaken = 0;           // level-up cards and options taken with key 1
    int bossesEnded = 0;
    float heroLeftmost = 1e9f, heroRightmost = -1e9f;  // where the walking hero went
    int maxUnits = 0;                                  // the most units the unit container held
    std::vector<std::uint64_t> hashes;  // at battle frames hashEvery, 2·hashEvery, ...
    // Wall time of the frames stepped near the unit cap.
    int capFrames = 0;
    double capMeanMs = 0, capWorstMs = 0;
    int capWorstFrame = -1;  // the battle frame of the worst
    // The worst of them but the last, which opens the end panel and writes the save to the
    // disk (a sync that can take tens of milliseconds, behind the panel's pause).
    double capWorstPlayMs = 0;
    bool ended = false;  // the end panel showed
    std::string stuck;   // why the road stopped short, when it did
};

inline void PrintTo(const RoadLog& log, std::ostream* os) {
    *os << log.battleFrames << " battle frames, control at " << log.controlFrame << ", "
        << log.bossesEnded << " bosses, " << log.cardsTaken << " cards, up to " << log.maxUnits
        << " units" << (log.stuck.empty() ? "" : ", stuck: " + log.stuck);
}

inline void Mix(std::uint64_t& h, std::uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
}

inline std::uint64_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

// Everything a frame leaves behind that the battle is about: each live unit under the unit
// container, in container order, with its place, hit points, action, facing and states.
inline std::uint64_t StateHash(const BattleController& bc) {
    std::uint64_t h = 1469598103934665603ull;
    eng::Object* units = bc.unitTr.get();
    if (!units) return h;
    for (eng::Object* o : units->children()) {
        Unit* u = o->GetComponent<Unit>();
        if (!u || !u->attributes || o->IsDestroying()) continue;
        const eng::Vec3 p = u->transform().position();
        Mix(h, Bits(p.x));
        Mix(h, Bits(p.y));
        Mix(h, std::uint64_t(std::int64_t(u->attributes->GetHp())));
        Mix(h, std::uint64_t(u->currentAction));
        Mix(h, std::uint64_t(u->faceX + 2));
        if (FSM* f = u->GetFSM()) {
            Mix(h, f->stateList.size());
            for (UnitState* s : f->stateList)
                Mix(h, std::uint64_t(s->stateId) * 2 + (s->ended ? 1 : 0));
        }
    }
    Mix(h, std::uint64_t(bc.hksVal));
    Mix(h, std::uint64_t(bc.bossIndex));
    return h;
}

inline bool Shown(const eng::Component* c) {
    return c && c->object().activeInHierarchy();
}
inline bool Shown(const eng::Object* o) {
    return o && o->activeInHierarchy();
}

// Plays the battle of the scene, one frame per Step.
class RoadPlayer {
  public:
    // `beforeFrame` turns the injected input into the frame's input; a window's event poll
    // does this in a window.
    RoadPlayer(
        eng::Scene& scene, RoadOptions options,
        std::function<void()> beforeFrame = [] { eng::Input::NewFrame(); })
        : scene_(scene), options_(options), beforeFrame_(std::move(beforeFrame)) {}

    // Plays until the end panel (victory or failure) shows, or the frame limit.
    RoadLog PlayBattle() {
        RoadLog log;
        double total = 0;
        for (int frame = 1; frame <= options_.frameLimit; ++frame) {
            BattleController* bc = BattleController::instance;
            if (!bc) {
                log.stuck = "no battle controller";
                break;
            }
            if (Shown(bc->slmtLayout.get()) && !Shown(bc->slmtLayout->btnCancel.get())) {
                log.ended = true;
                if (Shown(bc->slmtLayout->textF.get())) log.failureFrame = log.battleFrames;
                break;
            }
            Act(*bc, log);
            beforeFrame_();
            const int units = UnitCount(*bc);
            const auto start = std::chrono::steady_clock::now();
            scene_.Step(kStep);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            log.battleFrames = frame;
            log.maxUnits = std::max(log.maxUnits, std::max(units, UnitCount(*bc)));
            if (units >= options_.nearCap) {
                ++log.capFrames;
                total += ms;
                if (ms > log.capWorstMs) {
                    log.capWorstMs = ms;
                    log.capWorstFrame = frame;
                }
                if (BattleController* now = BattleController::instance;
                    now && !Shown(now->slmtLayout.get()))
                    log.capWorstPlayMs = std::max(log.capWorstPlayMs, ms);
            }
            if (options_.hashEvery > 0 && frame % options_.hashEvery == 0)
                log.hashes.push_back(StateHash(*bc));
            if (options_.afterFrame && BattleController::instance)
                options_.afterFrame(frame, *BattleController::instance);
        }
        if (log.capFrames > 0) log.capMeanMs = total / log.capFrames;
        if (!log.ended && log.stuck.empty()) log.stuck = "the frame limit";
        ReleaseKeys();
        return log;
    }

    static int UnitCount(const BattleController& bc) {
        eng::Object* units = bc.unitTr.get();
        return units ? int(units->children().size()) : 0;
    }

  private:
    // The player's part of one frame, before it runs.
    void Act(BattleController& bc, RoadLog& log) {
        const int frame = log.battleFrames;
        if (bc.canControl && log.controlFrame < 0) log.controlFrame = frame;
        if (Unit* hero = bc.btlUnit.get(); hero && bc.canControl) {
            const float x = hero->transform().position().x;
            log.heroLeftmost = std::min(log.heroLeftmost, x);
            log.heroRightmost = std::max(log.heroRightmost, x);
        }
        DismissGuide(bc, log, frame);
        TakeFirstChoice(bc, log);
        EndBosses(bc, log, frame);
        Walk(bc, log, frame);
        if (options_.countdownSeconds > 0 && bc.bossRest < 0 &&
            bc.bossCountdown > options_.countdownSeconds)
            bc.bossCountdown = options_.countdownSeconds;
        if (options_.heroDiesAtControlFrame >= 0 && log.deathFrame < 0 && log.controlFrame >= 0 &&
            frame - log.controlFrame >= options_.heroDiesAtControlFrame)
            EndHero(bc, log, frame);
    }

    void DismissGuide(BattleController& bc, RoadLog& log, int frame) {
        GuidePanel* guide = bc.guidePanel.get();
        if (!Shown(guide)) return;
        if (Shown(guide->obj1.get())) {
            if (log.guideFrame < 0) log.guideFrame = frame;
            if (eng::UiButton* b = guide->btnBS.get()) b->Click();
        } else if (eng::UiButton* b = guide->btnXWR.get()) {
            b->Click();
        }
    }

    // Key 1, pressed on one frame and let go on the next, while a choice panel shows.
    void TakeFirstChoice(BattleController& bc, RoadLog& log) {
        const bool choosing = Shown(bc.lvUpLayout.get()) || Shown(bc.hksLayout.get());
        if (key1Held_) {
            eng::Input::InjectKey(eng::Key::Num1, false);
            key1Held_ = false;
        } else if (choosing) {
            eng::Input::InjectKey(eng::Key::Num1, true);
            key1Held_ = true;
            ++log.cardsTaken;
        }
    }

    // A boss is ended a second after it appears, as the hero's last blow: the hero is its
    // killer, and the whole loss of hit points goes through ChangeHp.
    void EndBosses(BattleController& bc, RoadLog& log, int frame) {
        eng::Object* units = bc.unitTr.get();
        Unit* hero = bc.btlUnit.get();
        if (!units) return;
        for (eng::Object* o : units->children()) {
            Unit* u = o->GetComponent<Unit>();
            if (!u || !u->attributes || u->attributes->category != UnitCategory::Boss) continue;
            if (u->IsDead() || o->IsDestroying()) continue;
            auto seen = std::find_if(seenBosses_.begin(), seenBosses_.end(),
                                     [u](const eng::Handle<Unit>& b) { return b.get() == u; });
            if (seen == seenBosses_.end()) {
                seenBosses_.push_back(eng::Handle<Unit>(u));
                seenAt_.push_back(frame);
                log.bossFrames.push_back(frame);
                continue;
            }
            if (frame - seenAt_[std::size_t(seen - seenBosses_.begin())] < 60) continue;
            if (u->invincibleTime > 0) continue;
            if (hero) u->killer = hero;
            u->ChangeHp(-u->attributes->GetHp(), hero, nullptr, true, DamageFlags::WaiGong,
                        AttackDistance::Short);
            if (u->IsDead()) ++log.bossesEnded;
        }
    }

    void EndHero(BattleController& bc, RoadLog& log, int frame) {
        Unit* hero = bc.btlUnit.get();
        if (!hero || !hero->attributes || hero->IsDead()) return;
        hero->invincibleTime = 0;
        hero->ChangeHp(-hero->attributes->GetHp(), nullptr, nullptr, true, DamageFlags::WaiGong,
                       AttackDistance::None);
        if (hero->IsDead()) log.deathFrame = frame;
    }

    // Three seconds right, three seconds left, a jump every four seconds.
    void Walk(BattleController& bc, RoadLog& log, int frame) {
        if (!bc.canControl || log.controlFrame < 0) return;
        const int t = frame - log.controlFrame;
        const eng::Key want = (t / 180) % 2 == 0 ? eng::Key::D : eng::Key::A;
        if (want != walking_) {
            if (walking_ != eng::Key::Unknown) eng::Input::InjectKey(walking_, false);
            eng::Input::InjectKey(want, true);
            walking_ = want;
        }
        if (jumpHeld_) {
            eng::Input::InjectKey(eng::Key::Space, false);
            jumpHeld_ = false;
        } else if (t % 240 == 120) {
            eng::Input::InjectKey(eng::Key::Space, true);
            jumpHeld_ = true;
        }
    }

    void ReleaseKeys() {
        if (walking_ != eng::Key::Unknown) eng::Input::InjectKey(walking_, false);
        if (jumpHeld_) eng::Input::InjectKey(eng::Key::Space, false);
        if (key1Held_) eng::Input::InjectKey(eng::Key::Num1, false);
        walking_ = eng::Key::Unknown;
        jumpHeld_ = key1Held_ = false;
        beforeFrame_();
    }

    eng::Scene& scene_;
    RoadOptions options_;
    std::function<void()> beforeFrame_;
    std::vector<eng::Handle<Unit>> seenBosses_;
    std::vector<int> seenAt_;
    eng::Key walking_ = eng::Key::Unknown;
    bool jumpHeld_ = false;
    bool key1Held_ = false;
};

}  // namespace whole_road
