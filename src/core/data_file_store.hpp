#pragma once
// Reads and writes the player's save file in the data folder. A write replaces the file
// atomically and keeps the previous good file as a backup; a load falls back to that backup
// when the main file is missing or unreadable, and keeps unreadable files aside.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/data.hpp"
#include "engine/core/storage.hpp"

class PlayerData;

class DataFileStore {
  public:
    static constexpr const char* kSubFolder = "save";
    static constexpr const char* kFileName = "player.json";

    // The data folder, taken once when the store is created.
    std::filesystem::path dataDir;

    static DataFileStore& GetInstance();
    // Drops the store (tests that switch the data folder).
    static void ResetInstance();

    // Loads the save (or its backup) into a new PlayerData instance; defaults when neither
    // file can be read.
    std::shared_ptr<PlayerData> LoadGameData();
    // The text of the save file with `suffix` appended to its name, line breaks dropped;
    // none when there is no such file.
    std::optional<std::string> ReadSaveText(std::string_view suffix = "") const;
    bool SaveTable(const eng::Data& table);
    // Writes `text` as the new save file; returns the text. `lastWriteOk` tells whether it
    // reached the disk (on failure the previous file is untouched).
    std::string WriteSaveText(const std::string& text);
    bool lastWriteOk = false;

    // Where the save file lives, and where the last load took it from.
    std::filesystem::path SavePath() const;
    eng::Storage::Source lastLoadSource = eng::Storage::Source::None;
    // The unreadable files the last load moved aside (the hub names them to the player).
    std::vector<std::filesystem::path> lastKeptAside;

    // Whether a text is a save this game can read: one JSON object whose bag entry, when
    // present, is the text of a JSON array.
    static bool IsReadableSave(std::string_view text);

  private:
    DataFileStore();
};
