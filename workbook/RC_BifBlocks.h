// Storage for the per-cell lists of a sheet (its ranges, its compact cells
// and their texts). A large export puts a million entries into them; one
// allocation each, a list that moves to fresh memory at every doubling,
// and memory faulted in page by page, cost more than filling them.
//
// Promises:
// - An element stays at its address until the list is destroyed; lists
//   only grow at the end.
// - Blocks double in size from 4 KB up to 2 MB. The 2 MB blocks are mapped
//   from the kernel, so a large list gives its memory back as soon as it
//   goes. They are not offered for huge pages: the kernel compacted memory
//   to fault them in, which cost more than the small page faults saved.
// - Destroying the list destroys every element in it; a list moved from is
//   empty.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace RC_BifBlocks {

// The size of the block after one of `previous` bytes (0: the first).
size_t NextBlockBytes(size_t previous);
void *AllocateBlock(size_t bytes, std::align_val_t alignment);
void ReleaseBlock(void *memory, size_t bytes, std::align_val_t alignment);

} // namespace RC_BifBlocks

template <typename T>
class TBifBlockList {
    struct Block {
        T *items;
        size_t capacity, used, bytes;
    };

public:
    // Walks the elements in order.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T *;
        using reference = const T &;

        const_iterator() = default;
        const T &operator*() const { return block->items[index]; }
        const T *operator->() const { return block->items + index; }
        const_iterator &operator++()
        {
            // Every block but the last is full, so the end is the block
            // after the last one, at index 0.
            if (++index == block->used) {
                ++block;
                index = 0;
            }
            return *this;
        }
        const_iterator operator++(int)
        {
            const const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator &) const = default;

    private:
        friend class TBifBlockList;
        const_iterator(const Block *block, size_t index) : block(block), index(index) {}

        const Block *block = nullptr;
        size_t index = 0;
    };

    TBifBlockList() = default;
    TBifBlockList(const TBifBlockList &) = delete;
    TBifBlockList &operator=(const TBifBlockList &) = delete;
    TBifBlockList(TBifBlockList &&other) noexcept
        : blocks(std::exchange(other.blocks, {})), count(std::exchange(other.count, 0))
    {
    }
    ~TBifBlockList()
    {
        for (const Block &block : blocks) {
            std::destroy_n(block.items, block.used);
            RC_BifBlocks::ReleaseBlock(block.items, block.bytes, std::align_val_t(alignof(T)));
        }
    }

    template <typename... Arguments>
    T &emplace_back(Arguments &&...arguments)
    {
        static_assert(sizeof(T) <= 4096, "the first block holds at least one element");
        if (blocks.empty() || blocks.back().used == blocks.back().capacity) {
            const size_t bytes = RC_BifBlocks::NextBlockBytes(blocks.empty() ? 0 : blocks.back().bytes);
            blocks.reserve(blocks.size() + 1);
            void *memory = RC_BifBlocks::AllocateBlock(bytes, std::align_val_t(alignof(T)));
            blocks.push_back({static_cast<T *>(memory), bytes / sizeof(T), 0, bytes});
        }
        Block &block = blocks.back();
        T *item = new (block.items + block.used) T(std::forward<Arguments>(arguments)...);
        ++block.used;
        ++count;
        return *item;
    }

    bool empty() const { return count == 0; }
    size_t size() const { return count; }
    const T &back() const { return blocks.back().items[blocks.back().used - 1]; }
    const_iterator begin() const { return const_iterator(blocks.data(), 0); }
    const_iterator end() const { return const_iterator(blocks.data() + blocks.size(), 0); }

private:
    std::vector<Block> blocks;
    size_t count = 0;
};
