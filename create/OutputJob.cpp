#include "create/OutputJob.h"

namespace zel {

OutputJob& TheOutputJob() {
    // Made on first use and gone after main(), so it outlasts every worker.
    static OutputJob job;
    return job;
}

}  // namespace zel
