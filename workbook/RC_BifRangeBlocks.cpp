// Storage for the ranges of one sheet: blocks that double in size up to
// 2 MB, each filled in order and never moved. The 2 MB blocks are mapped
// from the kernel on a 2 MB boundary and offered for huge pages, so a large
// export takes one page fault per block instead of one per 4 KB, and gives
// the memory back as soon as the sheet goes.
#include "workbook/RC_BifRangeBlocks.h"

#include "workbook/RC_BifExcel.h"

#include <algorithm>
#include <memory>
#include <new>

#include <sys/mman.h>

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

void *allocateBlock(size_t bytes)
{
    return bytes == hugeBlockBytes ? mapHugeBlock() : ::operator new(bytes, std::align_val_t(alignof(TBifXLSRange)));
}

void releaseBlock(void *memory, size_t bytes)
{
    if (bytes == hugeBlockBytes)
        munmap(memory, bytes);
    else
        ::operator delete(memory, bytes, std::align_val_t(alignof(TBifXLSRange)));
}

} // namespace

TBifRangeBlocks::~TBifRangeBlocks()
{
    for (const Block &block : blocks) {
        std::destroy_n(block.ranges, block.used);
        releaseBlock(block.ranges, block.bytes);
    }
}

TBifXLSRange *TBifRangeBlocks::New(TBifXLSWorksheet *sheet, qint32 left, qint32 top, qint32 right, qint32 bottom)
{
    if (!freed.empty()) {
        TBifXLSRange *range = freed.back();
        freed.pop_back();
        *range = TBifXLSRange(sheet, left, top, right, bottom);
        return range;
    }
    if (blocks.empty() || blocks.back().used == blocks.back().capacity) {
        const size_t bytes = blocks.empty() ? firstBlockBytes : std::min(hugeBlockBytes, 2 * blocks.back().bytes);
        blocks.reserve(blocks.size() + 1);
        blocks.push_back({static_cast<TBifXLSRange *>(allocateBlock(bytes)), bytes / sizeof(TBifXLSRange), 0, bytes});
    }
    Block &block = blocks.back();
    TBifXLSRange *range = new (block.ranges + block.used) TBifXLSRange(sheet, left, top, right, bottom);
    ++block.used;
    return range;
}

void TBifRangeBlocks::Free(TBifXLSRange *range)
{
    *range = TBifXLSRange(range->Sheet, 0, 0, 0, 0);
    freed.push_back(range);
}
