#pragma once
// Builds scene objects from template and scene files.
//
// An object entry: {"name", "tag", "layer" (name or number), "active", "position" [x,y,z],
// "rotation" (degrees), "scale" [x,y,z] or a number, "components": [{"type": "Kind", field…}],
// "children": [entries]}. An entry with "template": "Name" instantiates that template and then
// applies the entry's own name, tag, layer, active, position, rotation, scale and children.
#include "engine/core/assets.hpp"
#include "engine/core/object.hpp"

namespace eng {

class Instantiator {
public:
    explicit Instantiator(Scene& scene) : scene_(scene) {}
    // Builds a template under `parent`; Awake runs for the new objects before it returns.
    Object* Build(const Template& t, Object* parent, const Vec3* position, const float* rotation);
    // Builds the objects of a scene file.
    void BuildScene(const Template& scene);

private:
    Object* BuildEntry(const Data& entry, Object* parent, const std::string& source, int depth);
    void Finish(Object* top);

    Scene& scene_;
    std::vector<std::function<void()>> resolvers_;
    std::vector<std::pair<Component*, std::string>> built_;
};

// Layers by name: the 32 physics layers, named in assets/physics/layers.json.
class Layers {
public:
    static int FromName(std::string_view name);  // throws AssetError for an unknown name
    static const std::string& Name(int layer);
    static int Count() { return 32; }
    static int Mask(std::initializer_list<std::string_view> names);
};

}  // namespace eng
