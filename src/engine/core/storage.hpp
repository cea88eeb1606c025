#pragma once
// The data folder and safe saving: a save is written beside the old file, flushed and
// renamed over it, and the previous good file stays as a backup that loading falls back to.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Storage {
public:
    // The data folder: the one set here (command line), else $JIANGHU_DATA_DIR, else
    // $XDG_DATA_HOME/jianghu, else ~/.local/share/jianghu. Created on first use.
    static void SetDataDir(const std::filesystem::path& dir);
    static std::filesystem::path DataDir();
    static std::filesystem::path PathOf(std::string_view relative);

    // Steps of a save where tests may inject a failure (the hook throws).
    enum class SaveStep { BeforeWrite, MidWrite, BeforeRename };
    static void SetFaultHook(std::function<void(SaveStep)> hook);

    // Writes `contents` to the data-folder file `relative`. On any failure the old file and
    // its backup are untouched, the failure is logged, and false is returned.
    static bool SaveAtomic(std::string_view relative, std::string_view contents);

    enum class Source { None, Main, Backup };
    struct LoadResult {
        Source source = Source::None;
        std::string text;
        std::vector<std::filesystem::path> keptAside;  // unreadable files moved out of the way
    };
    // Reads `relative`, falling back to its backup when the main file is missing, empty or
    // fails `valid`. An unreadable file is renamed aside (never overwritten) and logged.
    static LoadResult LoadWithBackup(std::string_view relative,
                                     const std::function<bool(std::string_view)>& valid);

    static std::filesystem::path BackupPath(const std::filesystem::path& main);
    static std::optional<std::string> ReadFile(const std::filesystem::path& path);
};

}  // namespace eng
