/*
 * Each cut is applied to an attribute record and summed in one entry for that record, so giving
 * back is a single addition. Entries are found by the record's address and hold it weakly, which
 * lets the ledger outlast a record without keeping it alive.
 */
#include "effects/entities/slow_ledger.hpp"

#include <algorithm>

#include "core/unit.hpp"

void SlowLedger::Apply(Unit& unit, int cut) {
    const std::shared_ptr<UnitAttributes>& record = unit.attributes;
    if (!record) return;
    record->AddMoveSpeedBonus(-cut);
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.key == record.get(); });
    // Cuts of 30 and 20 on one record become a single entry of 50, returned in one go.
    if (it != entries_.end())
        it->cut += cut;
    else
        entries_.push_back({record.get(), record, cut});
}

void SlowLedger::GiveBack(Unit& unit) {
    const UnitAttributes* key = unit.attributes.get();
    if (!key) return;
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [key](const Entry& e) { return e.key == key; });
    if (it == entries_.end()) return;
    // If the record is already gone there is nothing to repay, and the entry is simply dropped.
    if (auto record = it->record.lock()) record->AddMoveSpeedBonus(it->cut);
    entries_.erase(it);
}

void SlowLedger::GiveBackAll() {
    // The player's record outlives the battle unit, so it is given back even then.
    for (const Entry& e : entries_)
        if (auto record = e.record.lock()) record->AddMoveSpeedBonus(e.cut);
    // Clearing makes a second call harmless to the pace: no cut is returned twice.
    entries_.clear();
}

int SlowLedger::CutOf(const Unit& unit) const {
    const UnitAttributes* key = unit.attributes.get();
    for (const Entry& e : entries_)
        if (e.key == key) return e.cut;
    return 0;
}
