#pragma once
// The pace cuts a field has put on the units inside it, by attribute record, so that each unit
// gets back exactly what it lost, once, however the field ends.
#include <memory>
#include <vector>

class Unit;
class UnitAttributes;

class SlowLedger {
  public:
    // Cuts the unit's pace by the amount and notes it.
    void Apply(Unit& unit, int cut);
    // Gives the unit back what was noted for its record; nothing when nothing was.
    void GiveBack(Unit& unit);
    // Gives back every cut still noted (the field is going away).
    void GiveBackAll();
    // What is noted for the unit's record (0 when nothing).
    int CutOf(const Unit& unit) const;
    bool empty() const { return entries_.empty(); }

  private:
    struct Entry {
        const UnitAttributes* key;
        std::weak_ptr<UnitAttributes> record;
        int cut;
    };
    std::vector<Entry> entries_;
};
