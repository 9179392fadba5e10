// Sparse storage for the string grid: a list indexed from 0 that keeps only
// the entries that were written, in sections of 16 (small) or 256 (large)
// entries found through a directory in constant time, with the last section
// looked up cached. Reading a slot that was never written makes nothing.
//
// A slot holds a value whose default is "empty" (a null pointer, an empty
// cell); IsEmptySlot tells. Moving items shifts only entries, never copies
// texts.
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace TnGrids {

enum class TSPAQuantum { SPASmall = 16, SPALarge = 256 };

template <typename T>
bool IsEmptySlot(const std::unique_ptr<T> &slot)
{
    return !slot;
}

template <typename T>
class TSparseList {
public:
    explicit TSparseList(TSPAQuantum quantum) : sectionSize(static_cast<int>(quantum)) {}

    // Null when the slot was never written.
    const T *Find(int index) const
    {
        Section *section = sectionOf(index);
        return section ? &section->entries[slotOf(index)] : nullptr;
    }
    T *Find(int index)
    {
        Section *section = sectionOf(index);
        return section ? &section->entries[slotOf(index)] : nullptr;
    }

    // The slot, made on first need.
    T &Ensure(int index)
    {
        const size_t number = static_cast<size_t>(index / sectionSize);
        if (number >= directory.size())
            directory.resize(number + 1);
        if (!directory[number])
            directory[number] = std::make_unique<Section>(sectionSize);
        return directory[number]->entries[slotOf(index)];
    }

    // The item at from lands at to; the items between shift one place towards from.
    void MoveItem(int from, int to)
    {
        if (from == to)
            return;
        T moving = take(from);
        if (from < to) {
            for (int i = from; i < to; ++i)
                put(i, take(i + 1));
        } else {
            for (int i = from; i > to; --i)
                put(i, take(i - 1));
        }
        put(to, std::move(moving));
    }

    // Empties every slot from index on.
    void ClearFrom(int index)
    {
        const size_t first = static_cast<size_t>(index / sectionSize);
        for (size_t number = first; number < directory.size(); ++number) {
            if (!directory[number])
                continue;
            if (number == first && index % sectionSize != 0) {
                auto &entries = directory[number]->entries;
                for (size_t slot = slotOf(index); slot < entries.size(); ++slot)
                    entries[slot] = T();
            } else {
                directory[number].reset();
            }
        }
        cachedNumber = -1;
        cachedSection = nullptr;
    }

    // f(index, slot) for every slot that is not empty, in index order.
    template <typename F>
    void ForAll(F f)
    {
        for (size_t number = 0; number < directory.size(); ++number) {
            if (!directory[number])
                continue;
            auto &entries = directory[number]->entries;
            for (size_t slot = 0; slot < entries.size(); ++slot) {
                if (!IsEmptySlot(entries[slot]))
                    f(static_cast<int>(number * static_cast<size_t>(sectionSize) + slot), entries[slot]);
            }
        }
    }

private:
    struct Section {
        explicit Section(int size) : entries(static_cast<size_t>(size)) {}
        std::vector<T> entries;
    };

    size_t slotOf(int index) const { return static_cast<size_t>(index % sectionSize); }

    Section *sectionOf(int index) const
    {
        if (index < 0)
            return nullptr;
        const int number = index / sectionSize;
        if (number == cachedNumber)
            return cachedSection;
        Section *section =
            static_cast<size_t>(number) < directory.size() ? directory[static_cast<size_t>(number)].get() : nullptr;
        // Only sections that exist are cached: one made later must be found.
        if (section) {
            cachedNumber = number;
            cachedSection = section;
        }
        return section;
    }

    T take(int index)
    {
        T *slot = Find(index);
        return slot ? std::exchange(*slot, T()) : T();
    }

    void put(int index, T &&value)
    {
        if (IsEmptySlot(value) && !Find(index))
            return;
        Ensure(index) = std::move(value);
    }

    int sectionSize;
    std::vector<std::unique_ptr<Section>> directory;
    mutable int cachedNumber = -1;
    mutable Section *cachedSection = nullptr;
};

} // namespace TnGrids
