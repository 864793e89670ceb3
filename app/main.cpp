/*
 * Prints one fixed line to standard output, then exits with status 0.
 */
#include <cstdio>

int main() { std::puts("sipstudio"); return 0; }
