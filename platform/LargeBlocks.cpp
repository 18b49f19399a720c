#include "platform/LargeBlocks.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform {

namespace {

constexpr size_t LargePage = size_t{2} << 20;
static_assert(OwnPagesFrom >= LargePage);

size_t RoundedToLargePages(size_t bytes) {
    return (bytes + LargePage - 1) / LargePage * LargePage;
}

}  // namespace

void* AllocateZeroed(size_t bytes, size_t alignment) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= OwnPagesFrom && bytes <= SIZE_MAX - 2 * LargePage) {
        // Mapped with a large page's worth to spare, then cut to a block that starts on a large page.
        const size_t length = RoundedToLargePages(bytes);
        void* mapped =
            mmap(nullptr, length + LargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) {
            throw std::bad_alloc();
        }
        const auto start = reinterpret_cast<uintptr_t>(mapped);
        const uintptr_t aligned = (start + LargePage - 1) / LargePage * LargePage;
        if (aligned > start) {
            munmap(mapped, aligned - start);
        }
        const uintptr_t end = start + length + LargePage;
        if (end > aligned + length) {
            munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
        }
        madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
        return reinterpret_cast<void*>(aligned);
    }
#endif
    if (alignment > alignof(std::max_align_t)) {
        void* block = ::operator new (bytes == 0 ? 1 : bytes, std::align_val_t{alignment});
        std::memset(block, 0, bytes);
        return block;
    }
    void* block = std::calloc(bytes == 0 ? 1 : bytes, 1);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void ReleaseZeroed(void* block, size_t bytes, size_t alignment) {
    if (block == nullptr) {
        return;
    }
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= OwnPagesFrom && bytes <= SIZE_MAX - 2 * LargePage) {
        munmap(block, RoundedToLargePages(bytes));
        return;
    }
#endif
    if (alignment > alignof(std::max_align_t)) {
        ::operator delete (block, std::align_val_t{alignment});
        return;
    }
    std::free(block);
}

}  // namespace platform
