#include <iostream>

#include "inkpress/driver.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return inkpress::runDriver(args, std::cout, std::cerr);
}
