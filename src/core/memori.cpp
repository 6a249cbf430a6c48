#include "memori.h"

#include <cstdlib> // tells __GLIBC__

#ifdef __GLIBC__
#include <dlfcn.h>
#include <malloc.h>
#endif

namespace memori {

namespace {

#ifdef __GLIBC__
// jemalloc's control call, when the program runs on it; the libraries do not link it themselves,
// so that a test or a tool on the C library's allocator works the same.
using Mallctl = int (*)(const char *, void *, size_t *, void *, size_t);

Mallctl mallctl()
{
    static const auto f = reinterpret_cast<Mallctl>(dlsym(RTLD_DEFAULT, "mallctl"));
    return f;
}
#endif

} // namespace

void kembalikan()
{
#ifdef __GLIBC__
    if (const Mallctl f = mallctl())
        // Every arena's unused pages ("4096" is jemalloc's name for all arenas at once).
        f("arena.4096.purge", nullptr, nullptr, nullptr, 0);
    else
        malloc_trim(0);
#endif
}

void heapSendiri()
{
#ifdef __GLIBC__
    if (const Mallctl f = mallctl()) {
        unsigned arena = 0;
        size_t besar = sizeof arena;
        if (f("arenas.create", &arena, &besar, nullptr, 0) == 0)
            f("thread.arena", nullptr, nullptr, &arena, sizeof arena);
    }
#endif
}

const char *pengalokasi()
{
#ifdef __GLIBC__
    return mallctl() ? "jemalloc" : "glibc";
#else
    return "sistem";
#endif
}

} // namespace memori
