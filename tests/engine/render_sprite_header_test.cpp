// Sprite headers: the size, pivot and borders read from each picture's <svg> element, by a
// plain scan. Every shipped picture keeps the values the earlier pattern-matching reader gave
// (kept here as the reference), and odd but valid headers read as it read them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/render/sprite_asset.hpp"

using eng::SpriteAsset;

namespace {

// The reader as it was: one pattern per attribute.
struct Reference {
    // Zero means no size was found. The lists keep however many numbers the attribute held, and
    // ExpectSame decides whether that count is usable.
    int width = 0, height = 0;
    std::vector<float> border, pivot;
};

std::string PatternAttribute(const std::string& tag, const std::string& name) {
    // The name must follow white space, so "width" does not match inside stroke-width="3". The
    // first match wins even inside another value: data-note="a width='3'" width="9" gives 3. The
    // name goes into the pattern unescaped, so it must hold no special pattern characters.
    std::regex re("[\\s]" + name + "\\s*=\\s*[\"']([^\"']*)[\"']");
    std::smatch m;
    if (std::regex_search(tag, m, re)) return m[1].str();
    return {};
}

std::vector<float> Numbers(std::string s) {
    // Commas become spaces, so "0,0,64,32" and "0 0 64 32" both give four numbers. Reading stops
    // at the first piece that is not a number.
    for (char& c : s)
        if (c == ',') c = ' ';
    std::istringstream in(s);
    std::vector<float> out;
    float f;
    while (in >> f) out.push_back(f);
    return out;
}

float Length(const std::string& v) {
    // A missing or percent length counts as zero, which sends ReadByPattern to the viewBox.
    // Otherwise strtof reads the leading number and ignores the unit, so "250px" gives 250.
    if (v.empty() || v.find('%') != std::string::npos) return 0;
    return std::strtof(v.c_str(), nullptr);
}

Reference ReadByPattern(const std::string& text) {
    // The text must contain "<svg", or substr throws std::out_of_range. The tag ends at the first
    // '>', which keeps the attributes of child elements such as <g width="99"/> out of the search.
    auto start = text.find("<svg");
    auto end = text.find('>', start);
    std::string tag =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    float w = Length(PatternAttribute(tag, "width"));
    float h = Length(PatternAttribute(tag, "height"));
    std::vector<float> box = Numbers(PatternAttribute(tag, "viewBox"));
    // If either length is unusable, both are replaced. With width="50%" height="20" viewBox="0 0
    // 10 30" the size is 10 × 30, and the given height of 20 is not kept.
    if ((w <= 0 || h <= 0) && box.size() == 4) {
        w = box[2];
        h = box[3];
    }
    Reference r;
    // Sizes round to the nearest whole pixel, so a height of 7.6 becomes 8.
    r.width = static_cast<int>(std::lround(w));
    r.height = static_cast<int>(std::lround(h));
    r.border = Numbers(PatternAttribute(tag, "data-border"));
    r.pivot = Numbers(PatternAttribute(tag, "data-pivot"));
    return r;
}

void ExpectSame(const SpriteAsset& s, const Reference& r) {
    EXPECT_EQ(s.pixelWidth, r.width);
    EXPECT_EQ(s.pixelHeight, r.height);
    // Borders are listed left, bottom, right, top. Any count other than four means no border, so
    // "1 2 3" expects zeros.
    if (r.border.size() == 4) {
        EXPECT_EQ(s.borderLeft, r.border[0]);
        EXPECT_EQ(s.borderBottom, r.border[1]);
        EXPECT_EQ(s.borderRight, r.border[2]);
        EXPECT_EQ(s.borderTop, r.border[3]);
    } else {
        EXPECT_EQ(s.borderLeft + s.borderBottom + s.borderRight + s.borderTop, 0);
    }
    if (r.pivot.size() == 2) {
        EXPECT_EQ(s.pivot, eng::Vec2(r.pivot[0], r.pivot[1]));
    } else {
        // Without exactly two pivot numbers the pivot is the centre of the picture.
        EXPECT_EQ(s.pivot, eng::Vec2(0.5f, 0.5f));
    }
}

TEST(SpriteHeader, EveryShippedPictureKeepsItsSizePivotAndBorders) {
    int pictures = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(eng::Assets::Root() / "sprites")) {
        if (entry.path().extension() != ".svg") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        SCOPED_TRACE(entry.path().string());
        ExpectSame(SpriteAsset::Parse(text.str(), entry.path().string()),
                   ReadByPattern(text.str()));
        ++pictures;
    }
    // Without this check an empty folder would pass, since nothing would have been compared.
    EXPECT_GE(pictures, 50);  // the folder was found and read
}

TEST(SpriteHeader, OddButValidHeadersReadAsBefore) {
    const char* headers[] = {
        R"(<svg width="250px" height="50" data-border="1 2 3 4">)",
        R"(<svg xmlns="x" viewBox="0 0 64 32">)",
        R"(<svg viewBox='0,0,64,32' data-pivot='0.5,0'>)",
        "<svg\n\twidth = \"12\"\theight=\n'7.6' >",
        R"(<svg stroke-width="3" width="40" data-height="9" height="20">)",
        R"(<svg width="50%" height="20" viewBox="0 0 10 30">)",
        R"(<svg width height="5" width="8" >)",
        R"(<svg data-note="a width='3'" width="9" height="4">)",
        R"(<svg width="9" height="4" data-border="1 2 3">)",
        R"(<?xml version="1.0"?><!-- a picture --><svg height="3" width="6"><g width="99"/></svg>)",
    };
    for (const char* h : headers) {
        SCOPED_TRACE(h);
        ExpectSame(SpriteAsset::Parse(h, "inline"), ReadByPattern(h));
    }
    // These three are checked against Parse alone: an unquoted value, a tag cut off inside a
    // value, and text with no svg element. The reference cannot stand beside them, as it reads the
    // first two leniently and its substr throws a different error on the third.
    EXPECT_THROW(SpriteAsset::Parse(R"(<svg width="4" height=5>)", "inline"), eng::AssetError);
    EXPECT_THROW(SpriteAsset::Parse("<svg width='4' height='5", "cut"), eng::AssetError);
    EXPECT_THROW(SpriteAsset::Parse("no picture here", "text"), eng::AssetError);
}

}  // namespace
