#include "memori.h"

#include <cstdlib> // tells __GLIBC__

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace memori {

void kembalikan()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace memori
