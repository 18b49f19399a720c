#include "platform/LargeBlocks.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#endif

namespace platform {

namespace {

constexpr size_t LargePage = size_t{2} << 20;
static_assert(OwnPagesFrom >= LargePage);

size_t RoundedToLargePages(size_t bytes) {
    return (bytes + LargePage - 1) / LargePage * LargePage;
}

#if defined(__linux__) && defined(MADV_HUGEPAGE)
// Large blocks given back are kept for the next ones, up to KeptLimit in all: a processing frees tables of
// the same sizes the next one asks for, and memory the program has written once costs far less to zero
// again than fresh pages from the system do. Kept ranges that meet are joined, and a block is cut from the
// smallest range that holds it.
struct KeptRange {
    uintptr_t start;
    size_t length;
};

// A fresh range of `length` bytes that starts on a large page, in large pages where the system offers them;
// nullptr when the system has none.
void* MapAligned(size_t length) {
    // Mapped with a large page's worth to spare, then cut to a block that starts on a large page.
    void* mapped =
        mmap(nullptr, length + LargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        return nullptr;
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

class KeptBlocks {
  public:
    // A block of `length` bytes (whole large pages) whose first `reused` bytes are pages kept before, the
    // rest fresh; nullptr when nothing is kept. One kept range that holds it is cut; failing that, the
    // kept ranges are moved into one fresh range, largest first, by remapping their pages rather than
    // copying them, and what they do not cover stays fresh. Pages the program already has cost a zeroing
    // at most, where fresh ones cost a first touch each, many times that on a virtual machine.
    void* Take(size_t length, size_t& reused) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (void* block = Cut(length)) {
            reused = length;
            return block;
        }
        reused = 0;
        if (ranges_.empty()) {
            return nullptr;
        }
        void* block = MapAligned(length);
        if (block == nullptr) {
            return nullptr;
        }
        const auto start = reinterpret_cast<uintptr_t>(block);
        while (reused < length && !ranges_.empty()) {
            const auto largest =
                std::max_element(ranges_.begin(), ranges_.end(),
                                 [](const KeptRange& a, const KeptRange& b) { return a.length < b.length; });
            const size_t piece = std::min(length - reused, largest->length);
            if (mremap(reinterpret_cast<void*>(largest->start), piece, piece, MREMAP_MAYMOVE | MREMAP_FIXED,
                       reinterpret_cast<void*>(start + reused)) == MAP_FAILED) {
                break;  // the rest stays fresh
            }
            largest->start += piece;
            largest->length -= piece;
            kept_ -= piece;
            reused += piece;
            if (largest->length == 0) {
                ranges_.erase(largest);
            }
        }
        return block;
    }

  private:
    // From the smallest kept range that holds `length` bytes; nullptr when none does.
    void* Cut(size_t length) {
        size_t best = ranges_.size();
        for (size_t k = 0; k < ranges_.size(); ++k) {
            if (ranges_[k].length >= length &&
                (best == ranges_.size() || ranges_[k].length < ranges_[best].length)) {
                best = k;
            }
        }
        if (best == ranges_.size()) {
            return nullptr;
        }
        KeptRange& range = ranges_[best];
        const uintptr_t start = range.start;
        range.start += length;
        range.length -= length;
        if (range.length == 0) {
            ranges_.erase(ranges_.begin() + static_cast<ptrdiff_t>(best));
        }
        kept_ -= length;
        return reinterpret_cast<void*>(start);
    }

  public:
    // False when keeping the block would go beyond the limit: it goes back to the system.
    bool Keep(void* block, size_t length) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (length > KeptLimit - kept_) {
            return false;
        }
        const auto start = reinterpret_cast<uintptr_t>(block);
        size_t at = 0;
        while (at < ranges_.size() && ranges_[at].start < start) {
            ++at;
        }
        ranges_.insert(ranges_.begin() + static_cast<ptrdiff_t>(at), KeptRange{start, length});
        kept_ += length;
        // Joined with the range after it, then with the one before.
        if (at + 1 < ranges_.size() && ranges_[at].start + ranges_[at].length == ranges_[at + 1].start) {
            ranges_[at].length += ranges_[at + 1].length;
            ranges_.erase(ranges_.begin() + static_cast<ptrdiff_t>(at) + 1);
        }
        if (at > 0 && ranges_[at - 1].start + ranges_[at - 1].length == ranges_[at].start) {
            ranges_[at - 1].length += ranges_[at].length;
            ranges_.erase(ranges_.begin() + static_cast<ptrdiff_t>(at));
        }
        return true;
    }

    size_t Bytes() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return kept_;
    }

    void ReleaseAll() {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (const KeptRange& range : ranges_) {
            munmap(reinterpret_cast<void*>(range.start), range.length);
        }
        ranges_.clear();
        kept_ = 0;
    }

  private:
    std::mutex mutex_;
    std::vector<KeptRange> ranges_;  // in ascending addresses, none meeting the next
    size_t kept_ = 0;
};

KeptBlocks& Kept() {
    static KeptBlocks* kept = new KeptBlocks;  // never destroyed: blocks may be given back at exit
    return *kept;
}
#endif

#if defined(MADV_POPULATE_WRITE)
// The fresh pages of blocks asked for unset, whose callers write every byte, are taken from the system by a
// thread of their own ahead of the caller's first touches, when the process may use more than one core: a
// first touch costs the caller a fault, many times a write's cost on a virtual machine. The system fills
// the pages in as they would be on a touch, contents untouched, so the caller and the helper need no
// order between them; a block goes back only after its helper has stopped.
constexpr size_t HelpedFrom = size_t{16} << 20;
constexpr size_t HelpedStep = size_t{8} << 20;  // the helper asks whether to stop between steps

bool SeveralCores() {
    static const bool several = [] {
        cpu_set_t allowed;
        return sched_getaffinity(0, sizeof(allowed), &allowed) == 0 && CPU_COUNT(&allowed) > 1;
    }();
    return several;
}

class Prefaulting {
  public:
    void Start(void* block, size_t length, size_t from) {
        if (length < from + HelpedFrom || !SeveralCores()) {
            return;
        }
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto start = reinterpret_cast<uintptr_t>(block);
        // Everything that can fail is done before the thread starts: a running helper that could not be
        // listed would end the program when it is destroyed, and a failure here must not lose the block.
        std::unique_ptr<Helper> helper;
        try {
            helper = std::make_unique<Helper>();
            helpers_.reserve(helpers_.size() + 1);
            helper->block = block;
            std::atomic<bool>& stop = helper->stop;
            helper->thread = std::thread([&stop, start, length, from] {
                for (size_t at = from; at < length && !stop.load(std::memory_order_relaxed);
                     at += HelpedStep) {
                    if (madvise(reinterpret_cast<void*>(start + at), std::min(HelpedStep, length - at),
                                MADV_POPULATE_WRITE) != 0) {
                        return;  // no memory for it now: the caller's touches find out for themselves
                    }
                }
            });
        } catch (const std::exception&) {
            return;  // no helper: the caller touches its pages itself
        }
        helpers_.push_back(std::move(helper));  // within the room reserved: cannot fail
    }

    // Before `block` goes back: its helper stopped, if it has one.
    void Stop(void* block) {
        std::unique_ptr<Helper> helper;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            const auto found = std::find_if(helpers_.begin(), helpers_.end(),
                                            [block](const auto& h) { return h->block == block; });
            if (found == helpers_.end()) {
                return;
            }
            helper = std::move(*found);
            helpers_.erase(found);
        }
        helper->stop.store(true, std::memory_order_relaxed);
        helper->thread.join();
    }

  private:
    struct Helper {
        void* block = nullptr;
        std::atomic<bool> stop{false};
        std::thread thread;
    };
    std::mutex mutex_;
    std::vector<std::unique_ptr<Helper>> helpers_;
};

Prefaulting& Prefaults() {
    static auto* prefaults = new Prefaulting;  // never destroyed: blocks may be given back at exit
    return *prefaults;
}
#endif

}  // namespace

namespace {

// Unset blocks' fresh pages from `from` on, fetched ahead where that pays.
void FetchAhead([[maybe_unused]] void* block, [[maybe_unused]] size_t length, [[maybe_unused]] size_t from,
                [[maybe_unused]] bool zeroed) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    if (!zeroed) {
        Prefaults().Start(block, length, from);
    }
#endif
}

void* Allocate(size_t bytes, size_t alignment, bool zeroed) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= OwnPagesFrom && bytes <= SIZE_MAX - 2 * LargePage) {
        const size_t length = RoundedToLargePages(bytes);
        size_t reused = 0;
        if (void* kept = Kept().Take(length, reused)) {
            // Fresh pages come zero: only the kept ones are zeroed.
            if (zeroed) {
                std::memset(kept, 0, std::min(bytes, reused));
            }
            FetchAhead(kept, length, reused, zeroed);
            return kept;
        }
        void* fresh = MapAligned(length);
        if (fresh == nullptr) {
            throw std::bad_alloc();
        }
        FetchAhead(fresh, length, 0, zeroed);
        return fresh;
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

}  // namespace

void* AllocateZeroed(size_t bytes, size_t alignment) {
    return Allocate(bytes, alignment, true);
}

void* AllocateUnset(size_t bytes, size_t alignment) {
    return Allocate(bytes, alignment, false);
}

void ReleaseZeroed(void* block, size_t bytes, size_t alignment) {
    if (block == nullptr) {
        return;
    }
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= OwnPagesFrom && bytes <= SIZE_MAX - 2 * LargePage) {
        const size_t length = RoundedToLargePages(bytes);
#if defined(MADV_POPULATE_WRITE)
        Prefaults().Stop(block);
#endif
        if (!Kept().Keep(block, length)) {
            munmap(block, length);
        }
        return;
    }
#endif
    if (alignment > alignof(std::max_align_t)) {
        ::operator delete (block, std::align_val_t{alignment});
        return;
    }
    std::free(block);
}

size_t KeptBlockBytes() {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    return Kept().Bytes();
#else
    return 0;
#endif
}

namespace {

std::atomic<size_t> memoryCeiling{0};

#if defined(__linux__)
// "MemAvailable:" of /proc/meminfo, in bytes; SIZE_MAX when the system does not report it.
size_t AvailableWithoutSwapping() {
    std::ifstream meminfo("/proc/meminfo");
    const std::string key = "MemAvailable:";
    std::string line;
    while (std::getline(meminfo, line)) {
        if (line.compare(0, key.size(), key) == 0) {
            const unsigned long long kilobytes = std::strtoull(line.c_str() + key.size(), nullptr, 10);
            return kilobytes <= SIZE_MAX / 1024 ? static_cast<size_t>(kilobytes) * 1024 : SIZE_MAX;
        }
    }
    return SIZE_MAX;
}

size_t Limit(int resource) {
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > SIZE_MAX) {
        return SIZE_MAX;
    }
    return static_cast<size_t>(limit.rlim_cur);
}
#endif

}  // namespace

size_t MemoryToGive() {
    size_t bytes = SIZE_MAX;
#if defined(__linux__)
    bytes = std::min({AvailableWithoutSwapping(), Limit(RLIMIT_AS), Limit(RLIMIT_DATA)});
#endif
    const size_t ceiling = memoryCeiling.load();
    return ceiling != 0 ? std::min(bytes, ceiling) : bytes;
}

void SetMemoryCeiling(size_t bytes) {
    memoryCeiling.store(bytes);
}

void ReleaseKeptBlocks() {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    Kept().ReleaseAll();
#endif
}

}  // namespace platform
