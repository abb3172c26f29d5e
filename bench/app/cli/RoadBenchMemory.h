#pragma once

#include <cstdint>

namespace roadbench {

// Starts a new peak of the process's resident memory (the kernel's high-water mark is reset).
void ResetPeakMemory();
// The process's peak resident memory in bytes since the last reset (or the start).
std::uint64_t PeakMemory();

} // namespace roadbench
