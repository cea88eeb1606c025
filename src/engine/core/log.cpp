/*
 * Keeps one process-wide level and sink, and sends each message that passes the level to the sink
 * if one is set, otherwise to stderr.
 */
#include "engine/core/log.hpp"

#include <cstdio>

namespace eng {
namespace {
LogLevel g_level = LogLevel::Info;
Log::Sink g_sink;
const char* Name(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warn: return "warn";
        case LogLevel::Error: return "error";
        default: return "";
    }
}
}  // namespace

void Log::SetLevel(LogLevel level) { g_level = level; }
LogLevel Log::Level() { return g_level; }
void Log::SetSink(Sink sink) { g_sink = std::move(sink); }

void Log::Write(LogLevel level, std::string_view subsystem, std::string_view message) {
    // With Off (4) as the level, Error (3) is dropped too.
    if (level < g_level) return;
    if (g_sink) {
        g_sink(level, subsystem, message);
        return;
    }
    // A string_view need not end in a null character, so the lengths are passed.
    std::fprintf(stderr, "[%s] %.*s: %.*s\n", Name(level), static_cast<int>(subsystem.size()),
                 subsystem.data(), static_cast<int>(message.size()), message.data());
}

}  // namespace eng
