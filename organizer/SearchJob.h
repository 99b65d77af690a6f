#pragma once
// The photo search's job block. The search command fills it before it starts the worker and
// leaves it alone until the worker has closed the "Processing!" window; one search runs at a
// time behind that modal window, so the block needs no lock. It lives for the whole process.

#include <cstdint>
#include <string>
#include <vector>

class QObject;

namespace zel {

// The photo search's job: the criteria (texts in lower case, date ranges only when their check
// is on), the files to test, and the hits the worker appends in candidate order.
struct SearchJob {
    int64_t modifiedFrom = 0, modifiedTo = 0;
    int64_t createdFrom = 0, createdTo = 0;
    int modifiedCheck = 0, createdCheck = 0;
    std::string description;
    std::string fileName;
    std::string keyword;
    std::vector<std::string> candidates;
    QObject* progressDialog = nullptr;  // the worker reports to it and closes it
    std::vector<std::string> results;
};

SearchJob& TheSearchJob();

}  // namespace zel
