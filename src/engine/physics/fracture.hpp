#pragma once
// Shatters a picture into pieces that fly apart (a unit breaking on death).
//
// The picture's outline (the `outline` field, else the object's PolygonCollider or BoxCollider,
// else its sprite's rectangle) is cut into Voronoi cells around random seeds, each clipped to
// the outline, so the pieces cover it exactly. Each piece becomes a small dynamic body: a child
// object with a PolygonCollider and a Rigidbody on the "Fragment" layer; when the object carries
// a SpriteRenderer, a FragmentRenderer too, drawing the part of the picture the piece was cut
// from in the picture's colour and sorting.
//
//   Prepare()            build the pieces, hidden, riding along with the picture
//   Shatter()            the pieces come alive where the picture is, looking as it does now,
//                        and the picture hides
//   Explode(point, f)    push every piece away from the point (shatters first if needed)
//   DeleteFragments()    remove the pieces now (they also go by themselves after `lifetime`)
//
// Fields: cells (8), lifetime (seconds of scaled time, 2; 0 keeps them), density (mass per
// square unit, 1), outline ([[x, y]…] in the object's space).
#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace eng {

class Fracture : public Component {
  public:
    // Cuts a simple outline into about `cells` Voronoi cells clipped to it (random seeds from
    // eng::Random). Each cell is an outline of its own; together they cover the outline.
    static std::vector<std::vector<Vec2>> Split(const std::vector<Vec2>& outline, int cells);
    static float Area(const std::vector<Vec2>& polygon);  // unsigned

    void Prepare();
    bool prepared() const { return static_cast<bool>(holder_); }
    void Shatter();
    bool shattered() const { return shattered_; }
    // An impulse of `force` along the line from the point to each piece; with a radius, it
    // falls off to nothing at that distance.
    void Explode(Vec2 point, float force, float radius = 0);
    void DeleteFragments();
    // The pieces still in the scene.
    std::vector<Object*> fragments() const;

    int cells() const { return cells_; }
    void SetCells(int n) { cells_ = n; }
    float lifetime() const { return lifetime_; }
    void SetLifetime(float s) { lifetime_ = s; }
    void SetOutline(std::vector<Vec2> outline) { outline_ = std::move(outline); }
    // The outline used: the field, else the colliders, else the sprite's rectangle.
    std::vector<Vec2> Outline() const;

    void Read(FieldReader& f) override;

  private:
    int cells_ = 8;
    float lifetime_ = 2;
    float density_ = 1;
    std::vector<Vec2> outline_;
    Handle<Object> holder_;
    std::vector<Handle<Object>> fragments_;
    bool shattered_ = false;
};

}  // namespace eng
