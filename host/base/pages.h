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
// Gives back the pages MapPages gave for the same `bytes`.
void UnmapPages(void* pages, std::size_t bytes);

} // namespace host
