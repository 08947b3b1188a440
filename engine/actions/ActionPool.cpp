#include "engine/actions/ActionPool.h"

#include <new>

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
    char* cursor = nullptr; // the unused rest of the newest block
    char* end = nullptr;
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

} // namespace

void* ActionPool::allocate(std::size_t size)
{
    const std::size_t index = classOf(size);
    if (ENGINE_ACTION_POOL == 0 || size == 0 || index >= kClasses) {
        return ::operator new(size);
    }
    SizeClass& sc = sizeClasses()[index];
    if (sc.free != nullptr) {
        FreeChunk* chunk = sc.free;
        sc.free = chunk->next;
        return chunk;
    }
    const std::size_t chunkBytes = (index + 1) * kGranule;
    if (static_cast<std::size_t>(sc.end - sc.cursor) < chunkBytes) {
        sc.cursor = static_cast<char*>(::operator new(kBlockBytes));
        sc.end = sc.cursor + kBlockBytes;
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
    auto* chunk = static_cast<FreeChunk*>(memory);
    chunk->next = sc.free;
    sc.free = chunk;
}

} // namespace engine
