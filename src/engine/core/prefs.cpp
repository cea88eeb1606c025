/*
 * Keeps one Data object in memory, which getters read and setters change. Store loads it on first
 * use and hands out the same object until it is replaced or Reload drops it; Persist writes the
 * whole object through Storage after a change. A failed save is only logged, so the new value
 * still holds in memory.
 */
#include "engine/core/prefs.hpp"

#include <cmath>
#include <optional>
#include <utility>

#include "engine/core/data.hpp"
#include "engine/core/log.hpp"
#include "engine/core/storage.hpp"

namespace eng {
namespace {
std::optional<Data> g_prefs;
std::vector<std::filesystem::path> g_keptAside;

Data& Store() {
    if (!g_prefs) {
        // The check also demands an object, so a file that parses as an array, such as [1, 2],
        // counts as unreadable and the backup is tried.
        auto loaded = Storage::LoadWithBackup(Prefs::kFileName, [](std::string_view t) {
            Data d;
            return Data::TryParse(t, d) && d.IsObject();
        });
        g_keptAside = loaded.keptAside;
        if (loaded.source != Storage::Source::None) {
            g_prefs = Data::Parse(loaded.text, Prefs::kFileName);
        } else {
            g_prefs = Data::MakeObject();
        }
    }
    return *g_prefs;
}

void Persist() {
    if (!Storage::SaveAtomic(Prefs::kFileName, Store().Dump(2))) {
        Log::Warn("prefs", "preferences could not be saved");
    }
}
}  // namespace

int Prefs::GetInt(std::string_view key, int fallback) {
    const Data& v = Store()[key];
    if (!v.IsNumber()) return fallback;
    double n = v.AsNumber();
    // Checked before the narrowing cast: a stored 3000000000 gives the fallback, not a wrapped
    // int.
    if (!std::isfinite(n) || n < -2147483648.0 || n > 2147483647.0) return fallback;
    return static_cast<int>(v.AsInt64());
}
float Prefs::GetFloat(std::string_view key, float fallback) {
    const Data& v = Store()[key];
    // A hand-edited file may hold a number no float holds.
    if (!v.IsNumber() || !std::isfinite(v.AsFloat())) return fallback;
    return v.AsFloat();
}
std::string Prefs::GetString(std::string_view key, const std::string& fallback) {
    return Store()[key].GetString(fallback);
}
void Prefs::SetInt(std::string_view key, int value) {
    Store()[key] = Data(value);
    Persist();
}
void Prefs::SetFloat(std::string_view key, float value) {
    Store()[key] = Data(static_cast<double>(value));
    Persist();
}
void Prefs::SetString(std::string_view key, const std::string& value) {
    Store()[key] = Data(value);
    Persist();
}
bool Prefs::HasKey(std::string_view key) { return Store().Has(key); }
void Prefs::DeleteKey(std::string_view key) {
    if (Store().Erase(key)) Persist();
}
void Prefs::DeleteAll() {
    g_prefs = Data::MakeObject();
    Persist();
}
void Prefs::Reload() {
    g_prefs.reset();
    g_keptAside.clear();
}
std::vector<std::filesystem::path> Prefs::TakeKeptAside() {
    // Forces the load, so files moved aside are reported even if no preference was read before.
    Store();
    return std::exchange(g_keptAside, {});
}

}  // namespace eng
