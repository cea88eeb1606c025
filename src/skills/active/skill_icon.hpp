#pragma once
// The icon of a weapon skill: a picture of the running scene's library. Skills are made when a
// weapon is bound, also in scenes without a library or without that picture (a bare test, a
// fixture): they then carry no icon, and a library that lacks the picture says so in the log.
#include <exception>
#include <string>

#include "core/template_library.hpp"
#include "engine/core/log.hpp"

inline std::string LibraryImage(int slot) {
    TemplateLibrary* library = TemplateLibrary::instance;
    if (!library) return {};
    try {
        return library->GetImage(slot);
    } catch (const std::exception& e) {
        eng::Log::Error("skills", e.what());
        return {};
    }
}
