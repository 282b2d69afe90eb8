/*
 * Halves the memory Linux reports as available, or failing that the physical memory, giving bytes,
 * or 0 when neither is known.
 */
#include <unistd.h>

#include <fstream>
#include <string>

#include "brackwen/tiles.h"

namespace brackwen {

std::size_t defaultMemory() {
  std::ifstream info("/proc/meminfo");
  std::string key;
  // Skipping the rest of the line drops the "kB" unit, which would otherwise be read as the next
  // key.
  for (std::size_t kib = 0; info >> key >> kib; info.ignore(64, '\n'))
    if (key == "MemAvailable:") return kib * 1024 / 2;
  const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
  return pages > 0 && size > 0 ? static_cast<std::size_t>(pages) * static_cast<std::size_t>(size) / 2 : 0;
}

}  // namespace brackwen
