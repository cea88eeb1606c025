#pragma once
// Paves a rectangle of the map with slabs when the scene starts: `r` columns 5 units apart by
// `c` rows 4 units apart, each slab one of three templates at random.
#include "engine/core/fields.hpp"
#include "engine/core/object.hpp"

class PlateField : public eng::Component {
  public:
    // The slabs go under this object of the scene.
    static constexpr const char* kRootName = "World";
    static constexpr const char* kContainerName = "Plates";

    eng::TemplateRef plate1, plate2, plate3;
    int r = 0;  // columns, along x
    int c = 0;  // rows, along y

    void Start() override;
    void Read(eng::FieldReader& f) override;
};
