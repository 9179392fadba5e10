// The blocks of the per-cell lists: small ones from the heap, 2 MB ones
// mapped from the kernel.
#include "workbook/RC_BifBlocks.h"

#include <algorithm>

#include <sys/mman.h>

namespace RC_BifBlocks {

namespace {

constexpr size_t firstBlockBytes = 4096;
constexpr size_t largeBlockBytes = size_t(2) << 20;

void *mapLargeBlock()
{
    void *mapped = mmap(nullptr, largeBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    return mapped;
}

} // namespace

size_t NextBlockBytes(size_t previous)
{
    return previous == 0 ? firstBlockBytes : std::min(largeBlockBytes, 2 * previous);
}

void *AllocateBlock(size_t bytes, std::align_val_t alignment)
{
    return bytes == largeBlockBytes ? mapLargeBlock() : ::operator new(bytes, alignment);
}

void ReleaseBlock(void *memory, size_t bytes, std::align_val_t alignment)
{
    if (bytes == largeBlockBytes)
        munmap(memory, bytes);
    else
        ::operator delete(memory, bytes, alignment);
}

} // namespace RC_BifBlocks
