#pragma once
// Whether memory a worker was asked to map beforehand is mapped: how many of the pages under an
// image's pixels the kernel holds.

#include <QImage>

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testenv {

// How many of the pages under `image`'s pixels the kernel has mapped; `pages` receives how many
// there are.
inline size_t MappedPages(const QImage& image, size_t& pages) {
    const long page = ::sysconf(_SC_PAGESIZE);
    const uintptr_t first = reinterpret_cast<uintptr_t>(image.constBits()) & ~uintptr_t(page - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(image.constBits()) + uintptr_t(image.sizeInBytes());
    pages = (end - first + uintptr_t(page) - 1) / uintptr_t(page);
    std::vector<unsigned char> resident(pages);
    if (::mincore(reinterpret_cast<void*>(first), end - first, resident.data()) != 0)
        return 0;
    size_t mapped = 0;
    for (unsigned char r : resident) mapped += r & 1;
    return mapped;
}

}  // namespace testenv
