/*
 * Turns a type into a short readable name for log messages, falling back to the raw typeid name if
 * demangling fails.
 */
#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace game {

// The plain class name of T, without namespaces ("AudioManager").
template <class T>
std::string ClassNameOf() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
    // Bounding the search keeps template arguments whole: "game::Box<game::Item>" gives
    // "Box<game::Item>", not "Item>".
    size_t template_start = name.find('<');
    size_t colons = name.rfind("::", template_start);
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

}  // namespace game
