/*
 * Adds up nanoseconds per part in one process-wide object and writes the totals once, as lines of
 * text, to a descriptor named in the environment. The first call that reaches State() settles
 * whether tracing is on, so Started() has to run before other code opens files. Add() accumulates
 * from then on. FirstFrame() formats the totals, writes them and closes the descriptor, after
 * which on() is false.
 */
#include "engine/core/StartupTrace.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace sip {
namespace {

constexpr int kParts = int(StartupTrace::Part::Count);

struct Trace {
    int fd = -1;
    std::atomic<int64_t> parts[kParts] = {};
    std::atomic<int64_t> started{0};
    std::atomic<bool> written{false};

    Trace() {
        const char* v = std::getenv("SIP_STARTUP_TRACE_FD");
        if (!v || !*v) return;
        char* end = nullptr;
        long n = std::strtol(v, &end, 10);
        // Numbers up to 2 are refused, which keeps the report out of standard input, output and
        // error. Text such as "7x" fails on its leftover character.
        if (*end != '\0' || n <= 2 || n >= 1 << 20) return;
        // Only a descriptor open now: a number the game's own files take later must never be written.
        if (fcntl(int(n), F_SETFD, FD_CLOEXEC) == 0) fd = int(n);
    }
};

Trace& State() {
    // Built on the first call; the language runs this once even when threads race for it.
    static Trace trace;
    return trace;
}

// The peak resident set so far in KiB, from /proc (0 where it cannot be read).
long PeakResidentKb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    // strtol skips the blanks after the six-character label and stops at the unit, so "VmHWM:
    // 5120 kB" gives 5120.
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
    std::fclose(f);
    return kb;
}

}  // namespace

bool StartupTrace::on() {
    return State().fd >= 0;
}

int64_t StartupTrace::Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void StartupTrace::Started() {
    // Also the first look at the environment, before the game opens any file.
    if (on()) State().started = Now();
}

void StartupTrace::Add(Part part, int64_t nanoseconds) {
    // Relaxed order is enough because each total stands alone. Part::Count is turned away, as it
    // would index past the array.
    if (part < Part::Count) State().parts[int(part)].fetch_add(nanoseconds, std::memory_order_relaxed);
}

const char* StartupTrace::Name(Part part) {
    static const char* const names[kParts] = {"video",  "systems",   "content",    "fonts", "scenes",
                                              "sounds", "art_parse", "art_raster", "text",  "draw"};
    return part < Part::Count ? names[int(part)] : "?";
}

void StartupTrace::FirstFrame() {
    Trace& t = State();
    // The exchange lets one caller through; a later one gets true back and returns.
    if (t.fd < 0 || t.written.exchange(true)) return;
    const int64_t now = Now();
    std::string report =
        "main_ns " + std::to_string(t.started.load()) + "\nfirst_frame_ns " + std::to_string(now) + "\n";
    for (int i = 0; i < kParts; ++i)
        report += std::string("part ") + Name(Part(i)) + " " +
                  std::to_string(t.parts[i].load(std::memory_order_relaxed)) + "\n";
    report += "peak_rss_kb " + std::to_string(PeakResidentKb()) + "\nend\n";
    const char* p = report.data();
    size_t left = report.size();
    while (left > 0) {
        // write() may take only a part: if 200 of 300 bytes go out, p moves on by 200 and 100 are
        // left. An interrupted call is repeated, while another error cuts the report short.
        ssize_t n = write(t.fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        p += n;
        left -= size_t(n);
    }
    close(t.fd);
    t.fd = -1;
}

}  // namespace sip
