// What a command, a series item or a task says when memory ran out.
//
// An allocation that cannot be served throws std::bad_alloc (the private
// heaps do so for every allocation that asks for it, as the standard
// allocator does). The command, item or task that met it is given up as a
// whole: its working heap is dropped, which returns the memory, and this
// reason is said in its place. Everything finished before it stands.
#pragma once

inline constexpr const char* kNotEnoughMemoryReason = "not enough memory";
