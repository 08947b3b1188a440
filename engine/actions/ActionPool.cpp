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

struct SizeClass {
    FreeChunk* free = nullptr;
    std::vector<char*> blocks;
    std::size_t block = 0;  // the block being carved
    char* cursor = nullptr; // its unused rest
    char* end = nullptr;
    std::size_t live = 0;
};

// Never destroyed: actions may be released after every static object is gone.
SizeClass* sizeClasses()
{
    static SizeClass* classes = new SizeClass[kClasses];
    return classes;
}

std::size_t classOf(std::size_t size)
{
    return (size + kGranule - 1) / kGranule - 1;
}

void carveFrom(SizeClass& sc, std::size_t block)
{
    if (block == sc.blocks.size()) {
        sc.blocks.push_back(static_cast<char*>(::operator new(kBlockBytes)));
    }
    sc.block = block;
    sc.cursor = sc.blocks[block];
    sc.end = sc.cursor + kBlockBytes;
}

} // namespace

void* ActionPool::allocate(std::size_t size)
{
    const std::size_t index = classOf(size);
    if (ENGINE_ACTION_POOL == 0 || size == 0 || index >= kClasses) {
        return ::operator new(size);
    }
    SizeClass& sc = sizeClasses()[index];
    ++sc.live;
    if (sc.free != nullptr) {
        FreeChunk* chunk = sc.free;
        sc.free = chunk->next;
        return chunk;
    }
    const std::size_t chunkBytes = (index + 1) * kGranule;
    if (sc.cursor == nullptr) {
        carveFrom(sc, 0);
    } else if (static_cast<std::size_t>(sc.end - sc.cursor) < chunkBytes) {
        carveFrom(sc, sc.block + 1);
    }
    void* memory = sc.cursor;
    sc.cursor += chunkBytes;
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
    SizeClass& sc = sizeClasses()[index];
    if (--sc.live == 0) {
        // All gone (a scene torn down): the next ones are carved in address order
        // again instead of in the order the last ones were freed.
        sc.free = nullptr;
        carveFrom(sc, 0);
        return;
    }
    auto* chunk = static_cast<FreeChunk*>(memory);
    chunk->next = sc.free;
    sc.free = chunk;
}

} // namespace engine
