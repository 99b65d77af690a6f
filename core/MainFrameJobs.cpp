#include "core/MainFrameJobs.h"

namespace zel {
namespace {
// Made before main() and gone after it, so they outlast every worker.
OutputJob g_outputJob;
SearchJob g_searchJob;
}  // namespace

OutputJob& TheOutputJob() {
    return g_outputJob;
}
SearchJob& TheSearchJob() {
    return g_searchJob;
}

}  // namespace zel
