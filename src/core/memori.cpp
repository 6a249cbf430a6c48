/*
 * Hands free heap pages back to the system with glibc's malloc_trim, directly or from a lowered
 * thread-pool worker.
 */
#include "memori.h"

#include "latar.h"

#include <QThreadPool>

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

void kembalikanDiLatar()
{
#ifdef __GLIBC__
    QThreadPool::globalInstance()->start([] {
        latar::rendahkan();
        kembalikan();
    });
#endif
}

} // namespace memori
