/*
 * Paints a gradient pixel by pixel into an image in memory, stores it as a runtime sprite under a
 * fixed name and hands that name to the UI image. BuildTexture turns each pixel's place into a
 * position along the fill and asks Evaluate for its colour. Evaluate walks the stops in list
 * order, which is why Read insists on ascending ratios.
 */
#include "battle/ui/bg_gradient_mult.hpp"

#include <cmath>
#include <cstdint>

#include "engine/core/input.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/runtime_sprite.hpp"
#include "engine/render/screen.hpp"

JIANGHU_COMPONENT(BgGradientMult);

void BgGradientMult::Awake() {
    image_ = GetComponent<eng::UiImage>();
}

void BgGradientMult::Start() {
    BuildTexture();
}

void BgGradientMult::Update() {
    static constexpr std::pair<eng::Key, GradientFill> kKeys[] = {
        {eng::Key::Num1, GradientFill::None},
        {eng::Key::Num2, GradientFill::Vertical},
        {eng::Key::Num3, GradientFill::Horizontal},
        {eng::Key::Num4, GradientFill::Diagonal},
    };
    for (const auto& [key, fill] : kKeys)
        if (eng::Input::GetKeyDown(key)) {
            gradientType = fill;
            BuildTexture();
        }
}

eng::Color BgGradientMult::Evaluate(float position) const {
    const auto& stops = gradientColorNodeList;
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        const GradientColorNode& a = stops[i];
        const GradientColorNode& b = stops[i + 1];
        // The first pair whose upper stop lies beyond the position is used. With stops at 0, 0.5
        // and 1, position 0.6 passes over the first pair and gives the curve (0.6 - 0.5) / 0.5 =
        // 0.2 in the second.
        if (!(position < b.ratio)) continue;
        float u = eng::mathf::Clamp01(gradientCurve.Evaluate((position - a.ratio) / (b.ratio - a.ratio)));
        // Two stops at one ratio leave nothing to ease across: the later colour holds.
        if (std::isnan(u)) u = 1;
        return eng::Color::Lerp(a.color, b.color, u);
    }
    // Reached with fewer than two stops, or with a position at or past the last ratio.
    return eng::Color::White();
}

void BgGradientMult::BuildTexture() {
    // At least one pixel each way keeps the divisions by width and height below valid.
    const int w = std::max(1, eng::Screen::width());
    const int h = std::max(1, eng::Screen::height());
    eng::Image pixels;
    pixels.Resize(w, h);
    // Image rows are stored from the top while y counts from the bottom, so the row is flipped: at
    // height 4, y 0 lands in row 3. Each pixel takes four bytes.
    auto put = [&pixels, w, h](int x, int yFromBottom, const std::uint8_t rgba[4]) {
        std::uint8_t* p = &pixels.rgba[(static_cast<std::size_t>(h - 1 - yFromBottom) *
                                            static_cast<std::size_t>(w) +
                                        static_cast<std::size_t>(x)) *
                                       4];
        p[0] = rgba[0];
        p[1] = rgba[1];
        p[2] = rgba[2];
        p[3] = rgba[3];
    };
    auto bytes = [](eng::Color c, std::uint8_t out[4]) {
        out[0] = eng::ColorChannelByte(c.r);
        out[1] = eng::ColorChannelByte(c.g);
        out[2] = eng::ColorChannelByte(c.b);
        out[3] = eng::ColorChannelByte(c.a);
    };
    std::uint8_t c[4];
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    switch (gradientType) {
        case GradientFill::Vertical:
            for (int y = 0; y < h; ++y) {
                // The position starts at 0 and stays below 1: a height of 4 samples 0, 0.25, 0.5
                // and 0.75. The last stop's exact colour is therefore approached but not reached
                // when its ratio is 1.
                bytes(Evaluate(static_cast<float>(y) / fh), c);
                for (int x = 0; x < w; ++x) put(x, y, c);
            }
            break;
        case GradientFill::Horizontal: {
            // Holds one colour for each x, worked out once and copied into every row, so Evaluate
            // runs once per x and not once per pixel.
            std::vector<std::uint8_t> column(static_cast<std::size_t>(w) * 4);
            for (int x = 0; x < w; ++x) bytes(Evaluate(static_cast<float>(x) / fw), &column[static_cast<std::size_t>(x) * 4]);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) put(x, y, &column[static_cast<std::size_t>(x) * 4]);
            break;
        }
        case GradientFill::Diagonal:
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // Each axis gives half of the position: in a 100 by 100 picture, pixel (50,
                    // 50) gets 0.25 + 0.25 = 0.5.
                    bytes(Evaluate(static_cast<float>(x) * 0.5f / fw + static_cast<float>(y) * 0.5f / fh), c);
                    put(x, y, c);
                }
            break;
        case GradientFill::None:
            // Without a stop the picture stays as new (clear).
            if (!gradientColorNodeList.empty()) {
                bytes(gradientColorNodeList.front().color, c);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) put(x, y, c);
            }
            break;
    }
    // The pixels are moved into the sprite and must not be used after this call. Every repaint
    // goes under the same name.
    eng::RuntimeSprite::Create(kSpriteName, std::move(pixels), {0.5f, 0.5f});
    ++builds_;
    if (eng::UiImage* img = image_.get()) img->SetSprite(kSpriteName);
}

void BgGradientMult::Read(eng::FieldReader& f) {
    if (f.Has("gradientType")) {
        const eng::Data& d = f.Raw("gradientType");
        // The order must match the values of GradientFill, because the index found is cast
        // straight to it: "Horizontal" gives 2.
        static const char* kNames[4] = {"None", "Vertical", "Horizontal", "Diagonal"};
        int found = -1;
        if (d.IsString()) {
            for (int i = 0; i < 4; ++i)
                if (d.AsString() == kNames[i]) found = i;
        } else if (d.IsNumber() && d.AsInt() >= 0 && d.AsInt() <= 3) {
            found = d.AsInt();
        }
        if (found < 0) f.Fail("gradientType", "must be None, Vertical, Horizontal or Diagonal");
        gradientType = static_cast<GradientFill>(found);
    }
    eng::AnimationCurve::Read(f, "gradientCurve", gradientCurve);
    if (f.Has("gradientColorNodeList")) {
        // Stops are gathered apart and then replace the whole list, so the default stops do not
        // mix with those read.
        std::vector<GradientColorNode> stops;
        f.Records("gradientColorNodeList", [&stops](eng::FieldReader& r) {
            GradientColorNode n;
            r.Field("ratio", n.ratio);
            r.Field("color", n.color);
            // Written as a negated range test so that NaN is refused too. Equal ratios pass the
            // order test below, which allows a hard edge between two colours.
            if (!(n.ratio >= 0 && n.ratio <= 1)) r.Fail("ratio", "must lie within 0..1");
            if (!stops.empty() && n.ratio < stops.back().ratio)
                r.Fail("ratio", "stops must come in ascending ratio");
            stops.push_back(n);
        });
        gradientColorNodeList = std::move(stops);
    }
}
