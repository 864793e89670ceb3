/*
 * Escapes control characters so that a message stays on one line, and writes such lines to
 * standard error.
 */
#include "app/ErrorLine.h"

#include <cstdio>

namespace app {

std::string OneLine(const std::string& text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up are negative; unsigned, they miss the control
        // range and UTF-8 passes unchanged.
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\0')
            out += "\\0";
        else if (u < 0x20 && c != '\t') {
            // Byte 0x1b gives "\x1b": high half 1, low half b.
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else if (u == 0x7f)
            out += "\\x7f";
        else
            out += c;
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
    return out;
}

void PrintErrorLine(const std::string& text) {
    std::string line = OneLine(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace app
