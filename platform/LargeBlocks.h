#pragma once

#include <cstddef>

namespace platform {

// Blocks of memory that start all zero. Small ones come from the heap. Large ones are cut from large blocks
// given back before, and zeroed (when no one kept block holds one, the kept blocks' pages are moved together
// into it, and only the rest is fresh); failing those, they come straight from the system as fresh pages, in
// pages of 2 MiB where the system offers them: a page is zeroed only when first touched, so the part of a
// block nobody uses costs nothing, and one touch of a large page stands for 512 touches of small ones.
// First touches are what a large table costs most on many machines, several times what zeroing memory
// already written costs. From this size a block has pages of its own, and starts on a 2 MiB boundary.
inline constexpr size_t OwnPagesFrom = size_t{4} << 20;

// Aligned to `alignment` (a power of two up to 2 MiB); raises std::bad_alloc when there is no memory.
void* AllocateZeroed(size_t bytes, size_t alignment = alignof(std::max_align_t));
// The same, for a caller that writes every byte before it reads it: a block cut from those given back is
// left as it was, not zeroed, and where the process may use several cores, a large block's fresh pages are
// taken from the system ahead of the caller's touches by a helper thread (so every byte of it becomes
// resident, whether written or not). Given back with ReleaseZeroed.
void* AllocateUnset(size_t bytes, size_t alignment = alignof(std::max_align_t));
// With the size and alignment the block was asked for. A block with pages of its own is kept for later
// blocks, as long as all kept come to at most KeptLimit; the next large block is cut from them and zeroed.
void ReleaseZeroed(void* block, size_t bytes, size_t alignment = alignof(std::max_align_t));

// The memory the machine should give this process now, in bytes: what the system reports it can give
// without swapping, within the process's address-space and data limits and the ceiling set below. A task
// that would need more is refused before it allocates rather than left to exhaust the machine. Without a
// system report, the limits and the ceiling alone (SIZE_MAX when there are none).
size_t MemoryToGive();
// A ceiling of the program's own on MemoryToGive; 0 for none.
void SetMemoryCeiling(size_t bytes);

inline constexpr size_t KeptLimit = size_t{512} << 20;
// What is kept now, in bytes; and every kept block back to the system.
size_t KeptBlockBytes();
void ReleaseKeptBlocks();

}  // namespace platform
