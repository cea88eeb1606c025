/*
 * Joins any streamable arguments into one message and hands it to Write, with a wrapper for each
 * level from Debug to Error.
 */
#pragma once
// The game's one logger: a level, a subsystem and a message.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace eng {

// The numeric order drives the filtering: a message passes when its level is at least the current
// one.
enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3, Off = 4 };

class Log {
public:
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    static void Write(LogLevel level, std::string_view subsystem, std::string_view message);
    // Tests can capture what is logged.
    using Sink = std::function<void(LogLevel, std::string_view, std::string_view)>;
    // Setting an empty sink restores output to stderr.
    static void SetSink(Sink sink);

    template <class... Args>
    static void Debug(std::string_view sub, const Args&... a) { Emit(LogLevel::Debug, sub, a...); }
    template <class... Args>
    static void Info(std::string_view sub, const Args&... a) { Emit(LogLevel::Info, sub, a...); }
    template <class... Args>
    static void Warn(std::string_view sub, const Args&... a) { Emit(LogLevel::Warn, sub, a...); }
    template <class... Args>
    static void Error(std::string_view sub, const Args&... a) { Emit(LogLevel::Error, sub, a...); }

private:
    template <class... Args>
    static void Emit(LogLevel level, std::string_view sub, const Args&... a) {
        // Write repeats this test; doing it here first spares a dropped message the formatting.
        if (level < Level()) return;
        // The arguments are joined without separators: "x=" and 3 give "x=3".
        std::ostringstream os;
        (os << ... << a);
        Write(level, sub, os.str());
    }
};

}  // namespace eng
