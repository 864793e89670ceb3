// The browser build's entry: the same launch as the desktop's (flags from the page's address), its
// frames driven by the browser's animation frames.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>

#include "app/AppOptions.h"
#include "app/ErrorLine.h"
#include "app/GameRun.h"
#include "app/web/WebPage.h"
#include "engine/core/StartupTrace.h"

namespace {

app::GameRun* g_run = nullptr;
bool g_firstFrame = true;

void End(int status) {
    EM_ASM(
        {
            if (Module.sipEnded) Module.sipEnded($0);
        },
        status);
}

void Finish() {
    const int status = g_run->Finish();
    sip::WebPage::Uninstall();
    delete g_run;
    g_run = nullptr;
    End(status);
}

void Frame() {
    if (!g_run) return;
    if (!g_run->Frame()) {
        emscripten_cancel_main_loop();
        Finish();
        return;
    }
    sip::WebPage::AfterFrame();
    if (g_firstFrame) {
        g_firstFrame = false;
        EM_ASM({
            if (Module.sipFirstFrame) Module.sipFirstFrame();
        });
    }
}

}  // namespace

int main(int argc, char** argv) {
    sip::StartupTrace::Started();
    app::ParsedCommandLine parsed = app::ParseCommandLine(argc, argv);
    if (!parsed.out.empty()) std::fputs(parsed.out.c_str(), stdout);
    if (!parsed.err.empty()) app::PrintErrorLine(parsed.err);
    if (!parsed.run) {
        End(parsed.exitCode);
        return parsed.exitCode;
    }
    // The page is the display; its data folder is the one page.js keeps in persistent storage.
    setenv("SDL_VIDEODRIVER", "emscripten", 0);
    if (parsed.options.dataDir.empty()) parsed.options.dataDir = "/data";

    sip::WebPage::FollowStreamedContent();
    g_run = new app::GameRun;
    if (!g_run->Start(parsed.options)) {
        Finish();
        return 1;
    }
    sip::WebPage::Install(*g_run->engine(), *g_run->display());
    // Returns to the browser at once; the game lives on in the animation frames.
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}
