#pragma once
// Memory straight from the system in whole pages, for the big arrays and the record regions: a
// block of 2 MB or more is asked for in huge pages where the system offers them (Linux transparent
// huge pages), so that filling it costs one page fault for every 2 MB instead of every 4 KB;
// elsewhere it is made of ordinary pages.

#include <cstddef>

namespace host {

// `bytes` rounded up to whole pages, zero-filled, readable and writable; null when the system has
// no room (or `bytes` is 0).
void* MapPages(std::size_t bytes);
// Gives back the pages MapPages gave for the same `bytes`. Population asked for inside them stops
// first: a step under way there ends before the pages go.
void UnmapPages(void* pages, std::size_t bytes);

// Asks a thread of its own to bring the writable pages of [begin, begin + bytes) into memory, 2 MB
// at a time in the order asked, ahead of the code that is about to fill them: memory a process
// touches for the first time is slow to give, and the second core gives it while the first one
// works. The pages are faulted in as a write would, without writing, so what they hold stays.
// Nothing is done when the process may run on one core only, or where the system cannot populate
// (kernels before 5.14). Pages given back through UnmapPages are left alone; where a range is
// unmapped otherwise (the heap's top given back), a step may still fault in what is mapped there
// afterwards, which costs only memory. A child process made by fork starts with nothing asked and
// uses a thread of its own.
void PopulateAhead(const void* begin, std::size_t bytes);

} // namespace host
