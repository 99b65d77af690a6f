#pragma once
// The first paint of a large window writes every byte of its surface, memory the program has
// never touched: on a virtual machine the kernel's page faults alone cost about 4 ms a megabyte
// (20 ms for a maximized 1280 x 1024 window), on the user-interface thread, in the middle of
// the first frame. WarmUpWindowSurface makes the top-level window's surface at its present size
// now and has a worker fault its pages in while the thread goes on, so that the first paint
// finds them mapped. Where the surface is made again at another size (a window manager's frame)
// the work was merely spent; where the kernel cannot populate pages nothing happens.

class QWidget;

#include <cstddef>

// `window` is a top-level widget about to be shown.
void WarmUpWindowSurface(QWidget& window);

// Has a worker map the pages of `bytes` bytes from `bits` (memory just allocated, that a paint
// will soon write) without waiting for it; the contents stay as they are, so the caller may
// write them meanwhile. Memory freed meanwhile leaves the call failing, harmlessly.
void WarmUpPages(const void* bits, size_t bytes);
