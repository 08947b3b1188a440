#pragma once

#include <cstddef>

namespace engine {

// Memory for action objects. Scenes start and drop actions by the thousand; carved in
// large blocks in the order they are made, the actions made together sit together in
// memory, and a freed one goes back on its size's list at once, without the general
// heap's merging of neighbours, which made the teardown of a big scene mostly cache
// misses. Blocks are never given back.
// Main thread only, as every engine object. Sanitizer builds use the ordinary heap
// so that the use of a freed action is still caught.
class ActionPool {
public:
    static void* allocate(std::size_t size);
    static void deallocate(void* memory, std::size_t size) noexcept;
};

} // namespace engine
