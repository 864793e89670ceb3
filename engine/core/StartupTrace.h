#pragma once
#include <cstdint>

namespace sip {

// Where a launch's time goes until its first presented frame, for the start-up benchmark. Off
// unless the environment's SIP_STARTUP_TRACE_FD names an open descriptor; then the first presented
// frame writes one report there (see bench/startup.cpp). Process-wide like the log: it spans the
// launch, engines and all. Safe to add to from any thread.
class StartupTrace {
  public:
    enum class Part {
        Video,      // SDL's video and the renderer (Display::Open)
        Systems,    // the engine's systems (the mixer opens here)
        Content,    // catalogue, art manifest, texts, fonts
        Fonts,      // part of Content: the fonts' lookup
        Scenes,     // building scenes
        Sounds,     // decoding sounds, wherever it happens
        ArtParse,   // reading SVG files
        ArtRaster,  // rasterising pictures
        Text,       // rendering texts
        Draw,       // drawing frames (rasterising and text included)
        Count
    };

    static bool on();
    // The moment main() began, so the report can tell loading the program from starting the game.
    static void Started();
    static void Add(Part part, int64_t nanoseconds);
    // Once: the moment now, every part's total and the peak resident memory so far.
    static void FirstFrame();
    // Nanoseconds on CLOCK_MONOTONIC, the clock the benchmark reads before it starts the game.
    static int64_t Now();
    static const char* Name(Part part);

    // Times a scope into a part (nothing when the trace is off).
    class Scope {
      public:
        explicit Scope(Part part) : part_(part), start_(on() ? Now() : -1) {}
        ~Scope() {
            if (start_ >= 0) Add(part_, Now() - start_);
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        Part part_;
        int64_t start_;
    };
};

}  // namespace sip
