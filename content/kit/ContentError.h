#pragma once
#include <stdexcept>
#include <string>

namespace content {

// A content file that is missing or does not say what the game needs. The text is one line naming
// the file and the field: "content error: FILE: field 'cups.1.inner': missing". Thrown while content
// is read at start and turned into the start's error there; never thrown while the game runs.
class ContentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace content
