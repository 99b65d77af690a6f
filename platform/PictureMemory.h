#pragma once
// Memory for whole pictures. A fresh block of tens of megabytes costs the kernel a zeroed page
// for every 4 KB first written, which takes as long as a good part of a photo's decode; opening
// one photo after another paid it every time. Large blocks are therefore asked for in huge
// pages, and a freed one is kept a short while for the next picture of about its size (a few
// at most, and none when the memory the system has available runs low).

#include <cstddef>

namespace platform {

// From this size on a block is large: below it the heap's reused pages serve just as well.
inline constexpr size_t kLargePictureBlock = size_t{8} << 20;

// A block of at least `size` bytes, aligned for any pixel type, or null when size is 0 or
// memory is short. Its bytes are unspecified: a reused block still holds an earlier picture,
// so the caller writes every byte it will read. Free it with ReleasePictureBlock only.
void* AcquirePictureBlock(size_t size);
// Gives back a block from AcquirePictureBlock (null is ignored); thread-safe.
void ReleasePictureBlock(void* block) noexcept;
// Returns every kept block to the system now.
void DropKeptPictureBlocks() noexcept;
// How many large blocks are kept for reuse right now.
size_t KeptPictureBlockCount() noexcept;

// For std::unique_ptr over such a block.
struct PictureBlockRelease {
    void operator()(void* block) const noexcept { ReleasePictureBlock(block); }
};

}  // namespace platform
