/*
 * Turns a text script of timed commands into input steps grouped by frame, then plays them into
 * the input layer as the game runs. Parsing checks each line in full before play starts and
 * expands the compound commands (tap, click at a point, drag) into plain key and mouse steps, so
 * playback needs only one simple action for most kinds. A click on a UI path is the exception: it
 * stays a path until its frame comes. Both stages report trouble by throwing ScriptError with the
 * script's name and line.
 */
#include "app/input_script.hpp"

#include <fstream>
#include <sstream>

#include "engine/core/object.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/ui_canvas.hpp"
#include "engine/ui/ui_rect.hpp"

namespace {

// Script points are top-left pixels, like the screenshots; the input layer counts from the
// bottom.
eng::Vec2 ToInput(eng::Vec2 p) {
    // On a screen 720 high, a script y of 20 becomes 700. The height is read when the step plays,
    // not when the script is parsed.
    return {p.x, float(eng::Screen::height()) - p.y};
}

// The whole word must be a number: "12px" stops after two characters and is refused, though out is
// already 12 by then. The finite check turns away "nan" and "inf", which stof accepts.
bool ReadNumber(const std::string& word, float& out) {
    try {
        std::size_t used = 0;
        out = std::stof(word, &used);
        return used == word.size() && std::isfinite(out);
    } catch (const std::exception&) {
        return false;
    }
}

// Digits only, so signs are refused. Nine digits at most keep stol from overflowing even a 32-bit
// long, and a drag's frame plus its length (under 2,000,000,000) still fits as well.
bool ReadCount(const std::string& word, long& out) {
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos ||
        word.size() > 9)
        return false;
    out = std::stol(word);
    return true;
}

}  // namespace

// Must never return: the parser goes on to index words and use values that its checks have just
// refused.
void InputScript::Fail(int line, const std::string& message) const {
    throw ScriptError(file_ + ":" + std::to_string(line) + ": " + message);
}

InputScript InputScript::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw ScriptError(path + ": cannot read the script");
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

InputScript InputScript::Parse(const std::string& text, const std::string& fileName) {
    InputScript script;
    script.file_ = fileName;
    std::istringstream lines(text);
    std::string raw;
    int n = 0;
    while (std::getline(lines, raw)) {
        // Counted before blank and comment lines are skipped, so messages give the line as an
        // editor shows it.
        ++n;
        // A '#' cuts the line wherever it stands, so no key name, path or file name can contain
        // one.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        long frame = 0;
        if (!ReadCount(w[0], frame)) script.Fail(n, "a line starts with its frame number");
        if (w.size() < 2) script.Fail(n, "a command follows the frame number");
        const std::string& cmd = w[1];
        auto args = w.size() - 2;
        auto key = [&](const std::string& name) {
            try {
                return eng::Input::KeyFromName(name);
            } catch (const std::exception&) {
                script.Fail(n, "unknown key '" + name + "'");
            }
        };
        // Reads words i and i + 1 unchecked, so callers test the argument count first.
        auto point = [&](std::size_t i) {
            float x = 0, y = 0;
            if (!ReadNumber(w[i], x) || !ReadNumber(w[i + 1], y))
                script.Fail(n, "'" + w[i] + " " + w[i + 1] + "' is not a screen point");
            return eng::Vec2{x, y};
        };
        Step s;
        s.line = n;
        if (cmd == "key") {
            if (args != 2 || (w[3] != "down" && w[3] != "up"))
                script.Fail(n, "usage: FRAME key NAME down|up");
            s.key = key(w[2]);
            s.kind = w[3] == "down" ? Step::Kind::KeyDown : Step::Kind::KeyUp;
            script.Add(frame, s);
        } else if (cmd == "tap") {
            if (args != 1) script.Fail(n, "usage: FRAME tap NAME");
            s.key = key(w[2]);
            s.kind = Step::Kind::KeyDown;
            script.Add(frame, s);
            s.kind = Step::Kind::KeyUp;
            script.Add(frame, s);  // the input layer lets the release land a frame later
        } else if (cmd == "click") {
            float half = 0;
            // A lone number fails both branches and ends in the usage error; "click 12px" is taken
            // as a path.
            if (args == 1 && !ReadNumber(w[2], half)) {  // a lone number is half a point
                s.kind = Step::Kind::ClickPath;
                s.text = w[2];
                script.Add(frame, s);
            } else if (args == 2) {
                s.point = point(2);
                for (Step::Kind k :
                     {Step::Kind::MouseMove, Step::Kind::MouseDown, Step::Kind::MouseUp}) {
                    s.kind = k;
                    script.Add(frame, s);
                }
            } else {
                script.Fail(n, "usage: FRAME click X Y, or FRAME click PATH");
            }
        } else if (cmd == "drag") {
            long steps = 0;
            if (args != 5 || !ReadCount(w[6], steps) || steps < 1)
                script.Fail(n, "usage: FRAME drag X Y X2 Y2 FRAMES (FRAMES at least 1)");
            eng::Vec2 a = point(2), b = point(4);
            s.point = a;
            s.kind = Step::Kind::MouseMove;
            script.Add(frame, s);
            s.kind = Step::Kind::MouseDown;
            script.Add(frame, s);
            for (long i = 1; i <= steps; ++i) {
                // With 0 to 100 in 4 frames from frame 10, the press is at 0 on frame 10 and the
                // moves reach 25, 50, 75 and 100 on frames 11 to 14.
                float t = float(i) / float(steps);
                s.point = a + (b - a) * t;
                s.kind = Step::Kind::MouseMove;
                script.Add(frame + i, s);
            }
            // The point is still the last move's, so the release lands on the drag's end, in the
            // same frame as that move.
            s.kind = Step::Kind::MouseUp;
            script.Add(frame + steps, s);
        } else if (cmd == "shot") {
            if (args != 1) script.Fail(n, "usage: FRAME shot FILE");
            s.kind = Step::Kind::Shot;
            s.text = w[2];
            script.Add(frame, s);
        } else if (cmd == "quit") {
            if (args != 0) script.Fail(n, "usage: FRAME quit");
            s.kind = Step::Kind::Quit;
            script.Add(frame, s);
        } else {
            script.Fail(n, "unknown command '" + cmd + "'");
        }
    }
    return script;
}

// Matches the frame exactly, so the caller must pass every frame number once: a skipped one loses
// its steps, a repeated one plays them again. Returns true only when the frame holds a quit.
bool InputScript::Apply(long frame, eng::Scene& scene) {
    auto it = steps_.find(frame);
    if (it == steps_.end()) return false;
    bool quit = false;
    for (const Step& s : it->second) {
        switch (s.kind) {
            case Step::Kind::KeyDown:
                eng::Input::InjectKey(s.key, true);
                break;
            case Step::Kind::KeyUp:
                eng::Input::InjectKey(s.key, false);
                break;
            case Step::Kind::MouseMove:
                eng::Input::InjectMouseMove(ToInput(s.point));
                break;
            case Step::Kind::MouseDown:
                eng::Input::InjectMouseButton(0, true, ToInput(s.point));
                break;
            case Step::Kind::MouseUp:
                eng::Input::InjectMouseButton(0, false, ToInput(s.point));
                break;
            case Step::Kind::ClickPath: {
                // Looked up at play time, since the object may appear only during the run; a
                // missing one throws in mid-run.
                eng::Object* o = scene.Find(s.text);
                eng::UiRect* rect = o ? o->GetComponent<eng::UiRect>() : nullptr;
                if (!rect) Fail(s.line, "no UI object '" + s.text + "' in the scene");
                eng::Vec2 centre = rect->LocalToCanvas(rect->LocalRect().center());
                // Canvas units become pixels: at scale 2, (100, 50) becomes (200, 100). The result
                // skips ToInput, which would flip it.
                if (eng::UiCanvas* c = rect->canvas()) centre = centre * c->scaleFactor();
                eng::Input::InjectMouseMove(centre);
                eng::Input::InjectMouseButton(0, true, centre);
                eng::Input::InjectMouseButton(0, false, centre);
                break;
            }
            case Step::Kind::Shot:
                eng::Screen::CaptureScreenshot(s.text);
                break;
            case Step::Kind::Quit:
                // Only noted here, so the frame's remaining steps still play.
                quit = true;
                break;
        }
    }
    return quit;
}
