#pragma once

/// @brief Work that runs behind the UI.
namespace latar {

/// Lowers the calling thread's scheduling priority below the UI thread's, once per thread, so
/// that on a machine with few cores the UI thread is given the processor first while big answers
/// are read, lists built or freed and files written.
void rendahkan();

} // namespace latar
