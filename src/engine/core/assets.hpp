#pragma once
// Assets by name: templates, scenes, clips, sprites, sounds and text tables under assets/.
// A missing name is an AssetError naming what was asked for and by whom.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/data.hpp"

namespace eng {

class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A parsed template or scene file.
struct Template {
    std::string name;
    std::string source;  // the file it came from (or "code" for templates made in code)
    Data data;
};

class Assets {
public:
    // The asset folder: $JIANGHU_ASSETS when set, else the build's asset folder.
    static std::filesystem::path Root();
    static void SetRoot(const std::filesystem::path& root);

    // assets/templates/<name>.json, parsed once and kept.
    static const Template& GetTemplate(std::string_view name, std::string_view askedBy = "");
    static bool HasTemplate(std::string_view name);
    // Registers a template made in code (tests and generated content); replaces one of that name.
    static void AddTemplate(std::string name, Data data);
    // assets/scenes/<name>.json.
    static const Template& GetScene(std::string_view name, std::string_view askedBy = "");
    static bool HasScene(std::string_view name);
    static void AddScene(std::string name, Data data);

    // The path of assets/<folder>/<name><ext>; throws AssetError when it does not exist.
    static std::filesystem::path Find(std::string_view folder, std::string_view name,
                                      std::string_view ext, std::string_view askedBy = "");
    static bool Exists(std::string_view folder, std::string_view name, std::string_view ext);
    // The text of a data asset, and the same parsed as JSON.
    static std::string ReadText(std::string_view folder, std::string_view name,
                                std::string_view ext, std::string_view askedBy = "");
    static Data ReadData(std::string_view folder, std::string_view name,
                         std::string_view askedBy = "");
    // Drops everything cached (tests that swap the asset folder).
    static void ClearCache();
};

}  // namespace eng
