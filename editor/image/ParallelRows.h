#pragma once
// Runs the rows of an effect on several threads where the result does not depend on the order
// in which pixels are visited. Each worker takes one contiguous band of rows.

#include <cstdint>
#include <functional>

// Threads an effect may use; 0 (the default) means one per core. Benchmarks lower it to share
// the machine fairly with the program they are compared with.
void SetEffectThreadLimit(int threads);
int EffectThreadCount();

// Calls work(begin, end) on contiguous bands covering [0, count). Small jobs (under
// `minWorkPerBand` units of work in all, with `workPerItem` units an item) run on the calling
// thread. Returns when every band is done.
void ParallelBands(int32_t count, int64_t workPerItem,
                   const std::function<void(int32_t, int32_t)>& work);
