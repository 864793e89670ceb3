/*
 * Builds the run's one shared options object on first use.
 */
#include "content/LaunchOptions.h"

namespace content {

LaunchOptions& LaunchOptions::Current() {
    static LaunchOptions options;
    return options;
}

}  // namespace content
