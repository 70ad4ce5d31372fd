#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "inkpress/driver.hpp"

int main(int argc, char** argv) {
    // The progress log of a large font runs to megabytes; written to a pipe or a file it goes out
    // in large pieces instead of one system call per few kilobytes. A terminal stays line-buffered.
    static char outputBuffer[1 << 16];
    if (!isatty(STDOUT_FILENO)) std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return inkpress::runDriver(args, std::cout, std::cerr);
}
