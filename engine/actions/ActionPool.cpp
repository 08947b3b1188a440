#include "engine/actions/ActionPool.h"

#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_ACTION_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_ACTION_POOL 0
#endif
#endif
#ifndef ENGINE_ACTION_POOL
#define ENGINE_ACTION_POOL 1
#endif

namespace engine {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 16; // sizes up to 256 bytes; larger ones use the heap
constexpr std::size_t kBlockBytes = 64 * 1024;

struct FreeChunk {
    FreeChunk* next;
};

// One carving cursor for every size, so that the actions made together (a node's
// sequence and its parts) lie together; a freed chunk goes on its size's list.
struct Arena {
    FreeChunk* free[kClasses] = {};
    std::vector<char*> blocks;
    std::size_t block = 0;  // the block being carved
    char* cursor = nullptr; // its unused rest
    char* end = nullptr;
    std::size_t live = 0;
};

// Never destroyed: actions may be released after every static object is gone.
Arena& arena()
{
    static Arena* pool = new Arena();
    return *pool;
}

std::size_t classOf(std::size_t size)
{
    return (size + kGranule - 1) / kGranule - 1;
}

void carveFrom(Arena& pool, std::size_t block)
{
    if (block == pool.blocks.size()) {
        pool.blocks.push_back(static_cast<char*>(::operator new(kBlockBytes)));
    }
    pool.block = block;
    pool.cursor = pool.blocks[block];
    pool.end = pool.cursor + kBlockBytes;
}

} // namespace

void* ActionPool::allocate(std::size_t size)
{
    const std::size_t index = classOf(size);
    if (ENGINE_ACTION_POOL == 0 || size == 0 || index >= kClasses) {
        return ::operator new(size);
    }
    Arena& pool = arena();
    ++pool.live;
    if (FreeChunk* chunk = pool.free[index]) {
        pool.free[index] = chunk->next;
        return chunk;
    }
    const std::size_t chunkBytes = (index + 1) * kGranule;
    if (pool.cursor == nullptr) {
        carveFrom(pool, 0);
    } else if (static_cast<std::size_t>(pool.end - pool.cursor) < chunkBytes) {
        carveFrom(pool, pool.block + 1);
    }
    void* memory = pool.cursor;
    pool.cursor += chunkBytes;
    return memory;
}

void ActionPool::deallocate(void* memory, std::size_t size) noexcept
{
    if (memory == nullptr) {
        return;
    }
    const std::size_t index = classOf(size);
    if (ENGINE_ACTION_POOL == 0 || size == 0 || index >= kClasses) {
        ::operator delete(memory);
        return;
    }
    Arena& pool = arena();
    if (--pool.live == 0) {
        // All gone (a scene torn down): the next ones are carved in address order
        // again instead of in the order the last ones were freed.
        for (FreeChunk*& list : pool.free) {
            list = nullptr;
        }
        carveFrom(pool, 0);
        return;
    }
    auto* chunk = static_cast<FreeChunk*>(memory);
    chunk->next = pool.free[index];
    pool.free[index] = chunk;
}

} // namespace engine
