#include <cstdlib>

namespace {

// A first launch follows the system's locale: every test program, and every game it starts, begins
// from a neutral one, so a developer's or a machine's language cannot change what the tests see.
// Tests of the locale rule set LANG themselves.
[[maybe_unused]] const bool kNeutralLocale = (::setenv("LANG", "C.UTF-8", 1), true);

}  // namespace
