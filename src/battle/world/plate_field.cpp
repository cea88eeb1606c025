/*
 * Lays an r by c grid of randomly chosen slabs under one container in Start. Zero or negative
 * counts return before any check, so an unused field needs neither container nor templates.
 */
#include "battle/world/plate_field.hpp"

#include <stdexcept>

#include "engine/core/random.hpp"

JIANGHU_COMPONENT(PlateField);

void PlateField::Start() {
    if (r <= 0 || c <= 0) return;
    eng::Object* root = scene().Find(kRootName);
    eng::Object* container = root ? root->FindChild(kContainerName) : nullptr;
    if (!container)
        throw std::runtime_error("PlateField '" + name() + "': no object '" + kRootName + "/" +
                                 kContainerName + "' to put the slabs under");
    // All three templates are checked before the first slab, so a missing one cannot leave the
    // field half paved.
    for (const eng::TemplateRef* t : {&plate1, &plate2, &plate3})
        if (t->empty())
            throw std::runtime_error("PlateField '" + name() + "': a slab template is not set");
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < c; ++j) {
            const int n = eng::Random::Range(0, 10);
            // The draw is 0 to 9: 0 and 1 give plate1 (20%), 2 to 5 plate2 (40%), 6 to 9 plate3
            // (40%).
            const eng::TemplateRef& t = n <= 1 ? plate1 : n <= 5 ? plate2 : plate3;
            eng::Object* plate = scene().Instantiate(t.name, container);
            // The offsets are half a step, so the first slab sits at (2.5, 2); column 2, row 1
            // sits at (12.5, 6).
            plate->transform().SetPosition(
                {5.0f * static_cast<float>(i) + 2.5f, 4.0f * static_cast<float>(j) + 2.0f, 0});
        }
}

void PlateField::Read(eng::FieldReader& f) {
    f.Field("plate1", plate1);
    f.Field("plate2", plate2);
    f.Field("plate3", plate3);
    f.Field("r", r);
    f.Field("c", c);
}
