#pragma once

/// @brief The process's heap.
namespace memori {

/// Gives the pages the allocator holds free back to the system. Takes a moment on a big heap:
/// called on a worker, after tens of megabytes were let go of (a big answer read, a list replaced).
void kembalikan();

/// Gives the calling thread (the UI thread) a heap of its own, apart from the one the workers
/// share: no worker then holds a lock that it waits for, and a list they free leaves no holes
/// among its memory. Does nothing on an allocator without heaps to choose.
void heapSendiri();

/// The allocator the process runs on: "jemalloc" (the program's own, under Linux), "glibc" or
/// "sistem".
[[nodiscard]] const char *pengalokasi();

} // namespace memori
