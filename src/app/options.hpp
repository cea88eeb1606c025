#pragma once
// The game's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
    bool headless = false;
    std::optional<long> frames;  // run this many frames, then exit 0
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    std::string scene;
    std::string screenshot;  // a picture of the last frame, saved in the data folder
    std::string script;      // input played frame by frame from this file
    bool help = false;
};

// Parses argv; on a bad option it throws std::invalid_argument with a message for the user.
Options ParseOptions(const std::vector<std::string>& args);
const char* UsageText();
