#pragma once
// The screen and the application: its size in pixels, screen captures into the data folder,
// the system clipboard and quitting.
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

class Renderer;

class Screen {
  public:
    // The drawing size in pixels (the window's, 1280×720 headless until a window says else).
    static int width();
    static int height();
    static void SetSize(int w, int h);

    // Asks for a PNG of this frame, written into the data folder under `fileName` once the frame
    // is drawn; a plain `folder` name puts it in that sub-folder of the data folder (made when
    // missing). Returns the path it will be written to.
    static std::filesystem::path CaptureScreenshot(const std::string& fileName,
                                                   const std::string& folder = "");
    // Writes the captures asked for from what `r` has drawn (the frame draw calls this).
    // Returns the files written.
    static std::vector<std::filesystem::path> WritePendingCaptures(Renderer& r);
    static bool HasPendingCaptures();
    // Gives up the captures asked for, logging `why` for each (nothing can draw them).
    static void FailPendingCaptures(const std::string& why);
    // Captures that could not be written since the last Reset (each logged with its cause).
    static int failedCaptures();

    // The system clipboard; headless (or when the system refuses) a process-local one.
    static void SetClipboard(const std::string& text);
    static std::string Clipboard();

    // Ends the game after the current frame.
    static void Quit();
    static bool QuitRequested();
    // Tests reset the flags between cases.
    static void Reset();
};

}  // namespace eng
