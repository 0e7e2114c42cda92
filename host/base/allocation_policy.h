#pragma once
// How the C library's allocator serves a program: set once, where the program starts.
//
// glibc moves its mmap threshold up by itself as large blocks are freed, but only as long as no
// program ever sets one of its parameters: a single mallopt of the heap's padding, threshold or trim
// fixes them all for the rest of the process. A library that set one for a while (the drawing
// reader did, to grow the heap in big steps) would leave every later large block of the program
// mapped and unmapped each time. So the program sets the whole policy once, at its start, to
// the values the dynamic threshold would reach in a long run, plus the big growth steps that
// reading a drawing wants; nothing changes them later.

namespace host {

// The heap grows 32 MB at a time (a drawing read fills it in big steps, which the reader asks for
// in huge pages and brings in ahead of itself on another core), blocks under 32 MB come from the
// heap (larger ones are mapped alone) and up to 64 MB of free room at the heap's top is kept.
// Elsewhere than glibc nothing changes.
void SetAllocationPolicy();

} // namespace host
