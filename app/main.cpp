#include "app/GameApp.h"

namespace {

// Ahead of the program's other constructors: a signal in the first milliseconds (libraries
// starting, the command line read) ends the game as a later one does, not by its default action.
__attribute__((constructor(101))) void CatchEndingSignalsAtLoad() {
    app::CatchEndingSignalsFromTheStart();
}

}  // namespace

int main(int argc, char** argv) {
    return app::Main(argc, argv);
}
