#pragma once
#include <string>

namespace app {

// `text` made fit for one line of a terminal: a line feed reads "\n", a carriage return "\r", a NUL
// byte "\0", any other control character "\xNN"; trailing blanks go. Paths and script words reach
// error messages as given, and a message must stay one whole line.
std::string OneLine(const std::string& text);

// Writes OneLine(text) and a line feed to standard error.
void PrintErrorLine(const std::string& text);

}  // namespace app
