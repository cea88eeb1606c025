/*
 * Saves and loads whole files in the data folder so that an interrupted save leaves a complete
 * earlier version. SaveAtomic writes a temporary file, flushes it, keeps the current file as the
 * backup and then renames the new one into place. LoadWithBackup reads in the matching order, main
 * file first and then backup, and moves rejected files aside. The folder and the fault hook are
 * process-wide state.
 */
#include "engine/core/storage.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/log.hpp"

namespace eng {
namespace fs = std::filesystem;
namespace {
fs::path g_dir;
std::function<void(Storage::SaveStep)> g_hook;

// Runs the hook inside SaveAtomic's try block, so a std::exception thrown by it takes the same
// path as a real write error.
void Step(Storage::SaveStep s) {
    if (g_hook) g_hook(s);
}

void WriteAll(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        // write may accept fewer bytes than asked: if 60 of 100 are taken, the loop goes on with
        // the other 40.
        ssize_t w = ::write(fd, p, n);
        if (w < 0) throw std::runtime_error("write failed");
        p += w;
        n -= static_cast<std::size_t>(w);
    }
}

// A rename changes the folder, so the folder itself is flushed for the new name to survive a power
// loss. Failure is ignored because the file is already in place.
void SyncDir(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

fs::path AsideName(const fs::path& p) {
    std::time_t t = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&t));
    std::string suffix = ".broken-";
    suffix.append(stamp);
    fs::path base = p;
    base += suffix;
    fs::path out = base;
    // Names carry whole seconds, so a second file set aside within the same second gets "-1". Each
    // try restarts from base, which gives "-2" next and not "-1-2".
    for (int i = 1; fs::exists(out); ++i) {
        out = base;
        out += "-" + std::to_string(i);
    }
    return out;
}
}  // namespace

void Storage::SetDataDir(const fs::path& dir) { g_dir = dir; }

fs::path Storage::DataDir() {
    // An explicitly set folder wins over the environment, which is otherwise read again on each
    // call. Variables that are set but empty count as unset.
    fs::path dir = g_dir;
    if (dir.empty()) {
        if (const char* e = std::getenv("JIANGHU_DATA_DIR"); e && *e) {
            dir = e;
        } else if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
            dir = fs::path(x) / "jianghu";
        } else if (const char* h = std::getenv("HOME"); h && *h) {
            dir = fs::path(h) / ".local" / "share" / "jianghu";
        } else {
            dir = fs::current_path() / "jianghu-data";
        }
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

fs::path Storage::PathOf(std::string_view relative) { return DataDir() / fs::path(relative); }

void Storage::SetFaultHook(std::function<void(SaveStep)> hook) { g_hook = std::move(hook); }

fs::path Storage::BackupPath(const fs::path& main) {
    fs::path b = main;
    b += ".bak";
    return b;
}

// Returns nullopt if the file cannot be opened, but an empty string for an empty file;
// LoadWithBackup moves only the latter aside.
std::optional<std::string> Storage::ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool Storage::SaveAtomic(std::string_view relative, std::string_view contents) {
    fs::path main = PathOf(relative);
    fs::path tmp = main;
    // Placed beside the target, so the final rename stays within one folder.
    tmp += ".tmp";
    int fd = -1;
    try {
        std::error_code ec;
        fs::create_directories(main.parent_path(), ec);
        Step(SaveStep::BeforeWrite);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) throw std::runtime_error("cannot open " + tmp.string());
        // Split only to give the hook a point with a partly written file: 5 bytes go out as 2 and
        // 3.
        std::size_t half = contents.size() / 2;
        WriteAll(fd, contents.data(), half);
        Step(SaveStep::MidWrite);
        WriteAll(fd, contents.data() + half, contents.size() - half);
        // Flushed before the rename; otherwise a crash could leave the main name on data that
        // never reached the disk.
        if (::fsync(fd) != 0) throw std::runtime_error("cannot flush " + tmp.string());
        ::close(fd);
        // Keeps the catch block from closing the descriptor a second time.
        fd = -1;
        // The file being replaced becomes the backup: link it under the backup name, then
        // move the new file over the main name. Both steps are atomic renames.
        if (fs::exists(main)) {
            fs::path bakTmp = BackupPath(main);
            bakTmp += ".tmp";
            // A leftover from an interrupted save would make create_hard_link fail.
            fs::remove(bakTmp, ec);
            fs::create_hard_link(main, bakTmp, ec);
            // Falls back to a copy where the file system refuses hard links.
            if (ec) fs::copy_file(main, bakTmp, fs::copy_options::overwrite_existing);
            fs::rename(bakTmp, BackupPath(main));
        }
        Step(SaveStep::BeforeRename);
        fs::rename(tmp, main);
        SyncDir(main.parent_path());
        return true;
    } catch (const std::exception& e) {
        // The rename over the main name is the last step that can throw, so on failure the main
        // file still has its old contents.
        if (fd >= 0) ::close(fd);
        std::error_code ec;
        fs::remove(tmp, ec);
        Log::Error("storage", "save of ", main.string(), " failed: ", e.what());
        return false;
    }
}

Storage::LoadResult Storage::LoadWithBackup(std::string_view relative,
                                            const std::function<bool(std::string_view)>& valid) {
    LoadResult result;
    fs::path main = PathOf(relative);
    fs::path bak = BackupPath(main);
    auto good = [&](const std::optional<std::string>& t) {
        return t && !t->empty() && (!valid || valid(*t));
    };
    auto putAside = [&](const fs::path& p) {
        fs::path aside = AsideName(p);
        std::error_code ec;
        fs::rename(p, aside, ec);
        if (ec) {
            Log::Error("storage", "could not move aside unreadable ", p.string(), ": ", ec.message());
        } else {
            Log::Warn("storage", "unreadable ", p.string(), " kept as ", aside.string());
            result.keptAside.push_back(aside);
        }
    };

    auto mainText = ReadFile(main);
    if (good(mainText)) {
        result.source = Source::Main;
        result.text = std::move(*mainText);
        return result;
    }
    // Moving the bad file away also protects the backup: the next SaveAtomic finds no main file
    // and so does not replace the backup with unreadable data.
    if (mainText) putAside(main);

    auto bakText = ReadFile(bak);
    if (good(bakText)) {
        Log::Warn("storage", "loaded ", main.filename().string(), " from its backup");
        result.source = Source::Backup;
        result.text = std::move(*bakText);
        return result;
    }
    if (bakText) putAside(bak);
    return result;
}

}  // namespace eng
