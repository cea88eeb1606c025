/*
 * Keeps process-wide screen state: size, quit flag, clipboard text and queued screenshots.
 * CaptureScreenshot only queues a path; WritePendingCaptures later saves the frame to every queued
 * path, or FailPendingCaptures gives them up. Both empty the queue and add failures to one running
 * count, which lasts until Reset.
 */
#include "engine/render/screen.hpp"

#include <SDL.h>

#include "engine/core/log.hpp"
#include "engine/render/renderer.hpp"
#include "engine/core/storage.hpp"

namespace eng {

namespace {
int g_width = 1280, g_height = 720;
bool g_quit = false;
std::string g_clipboard;
std::vector<std::filesystem::path> g_pending;
int g_failed = 0;
}  // namespace

int Screen::width() {
    return g_width;
}
int Screen::height() {
    return g_height;
}
void Screen::SetSize(int w, int h) {
    // A size with a zero or negative side is ignored and the last good one stays.
    if (w > 0 && h > 0) {
        g_width = w;
        g_height = h;
    }
}

std::filesystem::path Screen::CaptureScreenshot(const std::string& fileName,
                                               const std::string& folder) {
    // Only plain names: the capture must land inside the data folder.
    std::filesystem::path name = std::filesystem::path(fileName).filename();
    if (name.empty()) name = "screenshot.png";
    // The ending is added, not swapped: "a/shot.jpg" becomes "shot.jpg.png".
    if (name.extension() != ".png") name += ".png";
    std::filesystem::path dir = Storage::DataDir();
    std::filesystem::path sub = std::filesystem::path(folder).filename();
    if (!sub.empty() && sub != "." && sub != "..") {
        dir /= sub;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        // Only a warning; the capture stays queued, and a failed save is counted later.
        if (ec) Log::Warn("screen", "cannot make ", dir.string(), ": ", ec.message());
    }
    std::filesystem::path path = dir / name;
    // The returned path names a file that is not written yet.
    g_pending.push_back(path);
    return path;
}

bool Screen::HasPendingCaptures() {
    return !g_pending.empty();
}

std::vector<std::filesystem::path> Screen::WritePendingCaptures(Renderer& r) {
    std::vector<std::filesystem::path> written;
    if (g_pending.empty()) return written;
    // The queue is emptied before anything can fail, so a failed capture is not tried again at the
    // next frame.
    std::vector<std::filesystem::path> pending = std::move(g_pending);
    g_pending.clear();
    Image img;
    // One read serves all queued paths, so they all get the same picture.
    if (!r.ReadPixels(img)) {
        g_failed += static_cast<int>(pending.size());
        return written;
    }
    for (const auto& p : pending) {
        if (SavePng(img, p)) {
            Log::Info("screen", "screenshot saved to ", p.string());
            written.push_back(p);
        } else {
            ++g_failed;
        }
    }
    return written;
}

void Screen::FailPendingCaptures(const std::string& why) {
    for (const auto& p : g_pending) Log::Error("screen", "cannot save ", p.string(), ": ", why);
    g_failed += static_cast<int>(g_pending.size());
    g_pending.clear();
}

int Screen::failedCaptures() {
    return g_failed;
}

void Screen::SetClipboard(const std::string& text) {
    // Our own copy is kept first, so copy and paste work within the program even without SDL
    // video.
    g_clipboard = text;
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) != 0)
        Log::Debug("screen", "system clipboard refused: ", SDL_GetError());
}

std::string Screen::Clipboard() {
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_HasClipboardText()) {
        char* t = SDL_GetClipboardText();
        std::string s = t ? t : "";
        // SDL allocates the text, so it must be released with SDL_free, even when empty.
        SDL_free(t);
        if (!s.empty()) return s;
    }
    return g_clipboard;
}

void Screen::Quit() {
    g_quit = true;
}
bool Screen::QuitRequested() {
    return g_quit;
}
// The screen size and the clipboard text are kept.
void Screen::Reset() {
    g_quit = false;
    g_pending.clear();
    g_failed = 0;
}

}  // namespace eng
