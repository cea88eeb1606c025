#pragma once
// A scripted player for checks and recordings: input events by frame, read from a text file.
//
//   # frame  command
//   30  key a down        hold a key (key names as the input layer names them)
//   90  key a up
//   100 tap c             press and release (the release lands one frame later)
//   120 click 640 360     a left click at a screen pixel, origin top-left like a screenshot
//   130 click Battle/Canvas/Hud/BtnJump   a click at the centre of that UI object
//   140 drag 170 550 260 550 20           press, move over 20 frames, release
//   200 shot after.png    a screenshot of that frame, saved in the data folder
//   260 quit
//
// Lines run in frame order, several on one frame in file order. A line that cannot be read,
// or a click on an object that does not exist when its frame comes, is a ScriptError naming
// file and line.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/input.hpp"
#include "engine/core/math.hpp"

namespace eng {
class Scene;
}

class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class InputScript {
  public:
    struct Step {
        enum class Kind { KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, ClickPath, Shot, Quit };
        Kind kind = Kind::Quit;
        eng::Key key = eng::Key::Unknown;
        eng::Vec2 point;   // screen pixels, origin top-left
        std::string text;  // the object path or the screenshot name
        int line = 0;
    };

    static InputScript Load(const std::string& path);
    static InputScript Parse(const std::string& text, const std::string& fileName);

    // Injects the steps of the frame; true once a quit step ran.
    bool Apply(long frame, eng::Scene& scene);
    // The last frame with a step.
    long lastFrame() const { return steps_.empty() ? -1 : steps_.rbegin()->first; }
    const std::map<long, std::vector<Step>>& steps() const { return steps_; }

  private:
    void Add(long frame, Step step) { steps_[frame].push_back(std::move(step)); }
    [[noreturn]] void Fail(int line, const std::string& message) const;
    std::string file_;
    std::map<long, std::vector<Step>> steps_;
};
