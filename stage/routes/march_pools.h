// The two program-wide pools of fixed-size march objects. The march logic sizes and fills them
// (it hands out the blocks and grows the tables); here are the pool record, its reset at
// start-up and the release of one object by its index, which puts the object's block at the
// head of the pool's free list.
//
// The pool holds no addresses: blocks and objects are named by ids counted from 1, 0 being none.
// Index i of the pool names the block that holds its object and the object itself; a free
// block's object keeps, in its link field, the block that was the head before it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct SMarchPool {
    std::array<std::uint32_t, 2> leading{};  // kept by the march logic
    std::vector<std::uint32_t> slots;        // the block of each index, 0 = free; empty: no table
    std::vector<std::uint32_t> objects;      // the object of each index, parallel to the slots
    std::uint32_t freeHead = 0;              // the first block of the free list
    std::vector<std::uint32_t> sizes;        // the size of each index, parallel to the slots
    std::uint32_t totalSize = 0;             // the sum of the sizes of the indices in use
    std::uint32_t middle = 0;                // kept by the march logic
    std::uint32_t slotCount = 0;             // the number of indices
    std::array<std::uint32_t, 6> trailing{}; // kept by the march logic
    // The link field of every object (object id n at n - 1): the free block that follows the
    // object's own block on the free list. Each pool's object class keeps it in a field of its
    // own; by id they are one table.
    std::vector<std::uint32_t> links;

    bool operator==(const SMarchPool&) const = default;
};

// The pools, zero until the march logic sizes them.
[[nodiscard]] SMarchPool& GetMarchPoolA();
[[nodiscard]] SMarchPool& GetMarchPoolB();

// Zero every member of the pool but its total size and its slot count; the pool.
SMarchPool& ResetMarchPool(SMarchPool& pool);
SMarchPool& ResetPoolA();
SMarchPool& ResetPoolB();

// Frees index i: its object takes the free head in its link field, its block becomes the free
// head, its slot, object and size are cleared and the total size loses its size. Nothing when
// the pool has no slot table, i is not below the slot count (nor within the tables), the index
// is already free or its object has no link field in the table (the free list would break).
void ReleaseMarchPoolIndex(SMarchPool& pool, std::uint32_t i);
void ReleasePoolA(std::uint32_t i);
void ReleasePoolB(std::uint32_t i);

// The record of seven words that the army tree manager starts from.
struct SArmyTreeRecord {
    std::array<std::uint32_t, 7> words{};
};
// Sets its seven words to 0; the record.
SArmyTreeRecord& ClearArmyTreeRecord(SArmyTreeRecord& record);
