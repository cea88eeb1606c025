/*
 * Checks how a polygon is cut into cells and how a Fracture component takes its pieces from
 * cutting to removal. Prepare() cuts the outline into inactive objects that follow the picture,
 * Shatter() hides the picture and activates them, and Explode() drives them away from a point.
 * They go when their lifetime ends or when DeleteFragments() is called. Area is the common
 * measure: whatever the cut looks like, the pieces must add up to the outline, and their mass
 * follows from it. Frames() moves the scene on between these steps, and movement and removal are
 * checked after it.
 */
#include "engine/physics/fracture.hpp"

#include <gtest/gtest.h>

#include "engine/core/assets.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/core/data.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/physics/polygon_collider.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "support/test_scene.hpp"

using eng::Fracture;
using eng::Object;
using eng::Vec2;
using testing_support::SceneTest;

namespace {
class Fractures : public SceneTest {};

// Two units a side and centred on the origin, so its area is 4 and no coordinate exceeds 1 in
// size.
const std::vector<Vec2> kSquare{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
}  // namespace

TEST_F(Fractures, CellsOfASquareCoverItsAreaAndStayInsideIt) {
    for (int cells : {1, 5, 12}) {
        auto pieces = Fracture::Split(kSquare, cells);
        ASSERT_EQ(pieces.size(), static_cast<std::size_t>(cells));
        float sum = 0;
        for (const auto& p : pieces) {
            sum += Fracture::Area(p);
            for (Vec2 v : p) {
                EXPECT_LE(std::fabs(v.x), 1.0005f);
                EXPECT_LE(std::fabs(v.y), 1.0005f);
            }
        }
        // Equal area rules out gaps, and with the bounds check above it also shows that nothing
        // was cut outside the square.
        EXPECT_NEAR(sum, 4, 1e-3) << cells << " cells";
    }
    // A concave outline too: an L of area 3.
    std::vector<Vec2> ell{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    float sum = 0;
    for (const auto& p : Fracture::Split(ell, 9)) sum += Fracture::Area(p);
    EXPECT_NEAR(sum, 3, 1e-3);
}

TEST_F(Fractures, ShatteredPiecesFlyAwayFromTheBlastAndGoAfterTheirTime) {
    Object* picture = scene.CreateObject("Rock");
    picture->transform().SetPosition({5, 3, 0});
    auto& sprite = picture->AddComponent<eng::SpriteRenderer>();
    auto& fracture = picture->AddComponent<Fracture>();
    fracture.SetOutline(kSquare);
    fracture.SetCells(10);
    fracture.SetLifetime(1);
    fracture.Prepare();
    ASSERT_EQ(fracture.fragments().size(), 10u);
    EXPECT_FALSE(fracture.fragments()[0]->activeInHierarchy());  // hidden until shattered
    // The pieces together have the picture's area.
    float sum = 0;
    for (Object* f : fracture.fragments()) {
        EXPECT_EQ(f->layer(), eng::Layers::FromName("Fragment"));
        sum += Fracture::Area(f->GetComponent<eng::PolygonCollider>()->points());
    }
    EXPECT_NEAR(sum, 4, 1e-3);
    // Moved after the cut on purpose: pieces left at the old place would be 3 units off and fail
    // the distance check below.
    picture->transform().SetPosition({8, 3, 0});  // they ride along until the shatter
    Frames(1);
    fracture.Shatter();
    EXPECT_FALSE(sprite.visible());
    const Vec2 blast{8, 3};
    std::vector<Vec2> start;
    for (Object* f : fracture.fragments()) {
        EXPECT_TRUE(f->activeInHierarchy());
        start.push_back(f->transform().position().xy());
        // The square's corners are √2, about 1.41, from its centre, so a piece within 1.5 has
        // moved along with the picture.
        EXPECT_LT(Vec2::Distance(start.back(), blast), 1.5f);
    }
    fracture.Explode(blast, 3);
    Frames(6);
    auto now = fracture.fragments();
    // Pieces are compared with their start by index, so the count must be unchanged before the
    // loop runs.
    ASSERT_EQ(now.size(), start.size());
    for (std::size_t i = 0; i < now.size(); ++i) {
        Vec2 moved = now[i]->transform().position().xy() - start[i];
        Vec2 out = (start[i] - blast).Normalized();
        // Projects the movement on the direction from the blast to where the piece began; a
        // positive result means outward, whatever sideways drift there is.
        EXPECT_GT(Vec2::Dot(moved, out), 0.05f) << "piece " << i;
        EXPECT_GT(Vec2::Dot(now[i]->GetComponent<eng::Rigidbody>()->velocity(), out), 1) << i;
    }
    Frames(60);  // a second after the shatter they are gone
    EXPECT_TRUE(fracture.fragments().empty());
    // The lifetime removes the pieces, not the object they were cut from.
    EXPECT_NE(scene.Find("Rock"), nullptr);
}

TEST_F(Fractures, ATemplatePictureBreaksAlongItsColliderAndDeletesOnRequest) {
    eng::Assets::AddTemplate("FractureTplCrate", eng::Data::Parse(R"({
        "name": "Crate", "components": [
          {"type": "BoxCollider", "size": [3, 1]},
          {"type": "Fracture", "cells": 6, "lifetime": 0, "density": 2}]})",
                                                                  "test"));
    Object* o = scene.Instantiate("FractureTplCrate");
    auto* fracture = o->GetComponent<Fracture>();
    ASSERT_NE(fracture, nullptr);
    // No outline is set and there is no sprite, so the four corners come from the box collider.
    EXPECT_EQ(fracture->Outline().size(), 4u);
    // Neither Prepare() nor Shatter() was called, so this one call has to cut the pieces and
    // release them as well.
    fracture->Explode({0, -2}, 1);  // shatters first
    EXPECT_TRUE(fracture->shattered());
    auto pieces = fracture->fragments();
    ASSERT_EQ(pieces.size(), 6u);
    float mass = 0;
    for (Object* f : pieces) mass += f->GetComponent<eng::Rigidbody>()->mass();
    // The 3 × 1 box has area 3, and at density 2 the pieces weigh 6 together.
    EXPECT_NEAR(mass, 3 * 1 * 2, 1e-2);  // density × area
    Frames(120);
    EXPECT_EQ(fracture->fragments().size(), 6u);  // lifetime 0 keeps them
    fracture->DeleteFragments();
    Frames(1);
    EXPECT_TRUE(fracture->fragments().empty());
    // The object that groups the pieces must go with them, or empty ones would pile up in the
    // scene.
    EXPECT_EQ(scene.Find("Crate fragments"), nullptr);
}
