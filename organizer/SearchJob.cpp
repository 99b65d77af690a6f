#include "organizer/SearchJob.h"

namespace zel {

SearchJob& TheSearchJob() {
    // Made on first use and gone after main(), so it outlasts every worker.
    static SearchJob job;
    return job;
}

}  // namespace zel
