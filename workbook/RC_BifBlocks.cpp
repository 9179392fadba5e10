// The blocks of the per-cell lists: small ones from the heap, 2 MB ones
// mapped from the kernel on a 2 MB boundary.
#include "workbook/RC_BifBlocks.h"

#include <QtGlobal>

#include <algorithm>

#include <sys/mman.h>

namespace RC_BifBlocks {

namespace {

constexpr size_t firstBlockBytes = 4096;
constexpr size_t hugeBlockBytes = size_t(2) << 20;

void *mapHugeBlock()
{
    // Twice the size is mapped and cut down to the aligned block inside.
    void *mapped = mmap(nullptr, 2 * hugeBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    char *start = static_cast<char *>(mapped);
    char *block = reinterpret_cast<char *>((quintptr(start) + hugeBlockBytes - 1) & ~quintptr(hugeBlockBytes - 1));
    if (block > start)
        munmap(start, size_t(block - start));
    munmap(block + hugeBlockBytes, hugeBlockBytes - size_t(block - start));
#ifdef MADV_HUGEPAGE
    // Only advice: with small pages the block works the same.
    madvise(block, hugeBlockBytes, MADV_HUGEPAGE);
#endif
    return block;
}

} // namespace

size_t NextBlockBytes(size_t previous)
{
    return previous == 0 ? firstBlockBytes : std::min(hugeBlockBytes, 2 * previous);
}

void *AllocateBlock(size_t bytes, std::align_val_t alignment)
{
    return bytes == hugeBlockBytes ? mapHugeBlock() : ::operator new(bytes, alignment);
}

void ReleaseBlock(void *memory, size_t bytes, std::align_val_t alignment)
{
    if (bytes == hugeBlockBytes)
        munmap(memory, bytes);
    else
        ::operator delete(memory, bytes, alignment);
}

} // namespace RC_BifBlocks
