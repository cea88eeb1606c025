#pragma once
// The preference store: a small key-value JSON file in the data folder. Every change is
// written at once (atomically), so options survive a crash.
#include <filesystem>
#include <string>
#include <vector>
#include <string_view>

namespace eng {

class Prefs {
public:
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0);
    static std::string GetString(std::string_view key, const std::string& fallback = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, const std::string& value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Drops what is in memory so the next read comes from the file (after a data-folder change).
    static void Reload();
    // The unreadable preference files moved aside since the last call (empty when the file was
    // sound or missing); the store then started from defaults or from its backup. Each file is
    // reported once, so a notice about it is given once.
    static std::vector<std::filesystem::path> TakeKeptAside();
    static constexpr const char* kFileName = "prefs.json";
};

}  // namespace eng
