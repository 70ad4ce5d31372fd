// For the test shims, which wrap C library calls: finding the C library's own function.
#pragma once

#include <dlfcn.h>
#include <string.h>

// Sets pointer to the C library's own function of that name (dlsym gives an object pointer; ISO C
// has no cast from it to a function pointer, so the bits are copied).
#define FIND(pointer, name)                       \
    do {                                          \
        void* found = dlsym(RTLD_NEXT, name);     \
        memcpy(&(pointer), &found, sizeof found); \
    } while (0)
