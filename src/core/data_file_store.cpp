/*
 * Loads and saves the player's data as one text file, through a single store created on first use.
 * Loading accepts a file or its backup only if IsReadableSave passes it, and falls back to default
 * data otherwise. The outcome of the last load and write stays in the store's members for callers
 * to query.
 */
#include "core/data_file_store.hpp"

#include <memory>

#include "core/player_data.hpp"
#include "engine/core/log.hpp"

namespace {
std::unique_ptr<DataFileStore>& Instance() {
    static std::unique_ptr<DataFileStore> instance;
    return instance;
}
}  // namespace

DataFileStore::DataFileStore() : dataDir(eng::Storage::DataDir()) {}

DataFileStore& DataFileStore::GetInstance() {
    auto& instance = Instance();
    if (!instance) instance.reset(new DataFileStore());
    return *instance;
}

// References obtained from GetInstance dangle after this; the next GetInstance builds a new store
// and reads the data folder again.
void DataFileStore::ResetInstance() {
    Instance().reset();
}

std::filesystem::path DataFileStore::SavePath() const {
    return dataDir / kSubFolder / kFileName;
}

// The bag is serialised text inside the table, so it is parsed a second time and must give an
// array. A missing or empty bag passes; a bag of any other type than string fails the whole save.
bool DataFileStore::IsReadableSave(std::string_view text) {
    eng::Data table;
    if (!eng::Data::TryParse(text, table) || !table.IsObject()) return false;
    const eng::Data& bag = table[PlayerData::kBagKey];
    if (bag.IsNull()) return true;
    if (!bag.IsString()) return false;
    if (bag.AsString().empty()) return true;
    eng::Data items;
    return eng::Data::TryParse(bag.AsString(), items) && items.IsArray();
}

std::optional<std::string> DataFileStore::ReadSaveText(std::string_view suffix) const {
    std::filesystem::path path = SavePath();
    // This appends to the file name itself and adds no folder level.
    path += std::string(suffix);
    auto text = eng::Storage::ReadFile(path);
    if (!text) return std::nullopt;
    std::string joined;
    joined.reserve(text->size());
    for (char c : *text) {
        if (c != '\n' && c != '\r') joined += c;
    }
    return joined;
}

std::shared_ptr<PlayerData> DataFileStore::LoadGameData() {
    // Storage joins a relative name with the data folder; an absolute path stands alone, so
    // the folder taken at creation is the one used.
    auto result = eng::Storage::LoadWithBackup(SavePath().string(), IsReadableSave);
    lastLoadSource = result.source;
    lastKeptAside = result.keptAside;
    for (const auto& aside : result.keptAside) {
        eng::Log::Error("save", "unreadable save kept as ", aside.string());
    }
    if (result.source == eng::Storage::Source::None) {
        // With nothing kept aside, the defaults are used without an error being logged.
        if (!result.keptAside.empty()) {
            eng::Log::Error("save", "no readable save or backup; starting from defaults");
        }
        return PlayerData::LoadFromTable(eng::Data());
    }
    eng::Data table;
    eng::Data::TryParse(result.text, table);  // checked by IsReadableSave already
    return PlayerData::LoadFromTable(table);
}

bool DataFileStore::SaveTable(const eng::Data& table) {
    // The call returns the text it was given, so success is read from lastWriteOk.
    WriteSaveText(table.Dump());
    return lastWriteOk;
}

std::string DataFileStore::WriteSaveText(const std::string& text) {
    lastWriteOk = eng::Storage::SaveAtomic(SavePath().string(), text + "\n");
    return text;
}
