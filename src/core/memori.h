#pragma once

/// @brief The process's heap.
namespace memori {

/// Gives the pages the allocator holds free back to the system. Walks every heap, which takes a
/// moment on a big one: called on a worker, after tens of megabytes were let go of (a big answer
/// read, a list replaced, the screens of a session closed).
void kembalikan();

/// The same on a worker below the UI thread; nothing at all where there is nothing to give back.
void kembalikanDiLatar();

} // namespace memori
