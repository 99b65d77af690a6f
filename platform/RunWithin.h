#pragma once
// Running a helper program to its end within a time limit, with its own words kept: a caller
// that tells the user why the helper failed says how it ended (its status, the signal that killed
// it, its time running out) and what it wrote, never one for the other.

#include <string>
#include <vector>

#include "platform/Process.h"

namespace platform {

// Ends a RunWithin from another thread: the program it waits for is killed at once. One Stop()
// ends every run that waits with it, before or after the call.
class RunStop {
public:
    RunStop();
    ~RunStop();
    RunStop(const RunStop&) = delete;
    RunStop& operator=(const RunStop&) = delete;
    void Stop();
    int WaitableFd() const { return fd_; }  // readable once stopped

private:
    int fd_;
};

// Runs the program with nothing on its standard input, in a process group of its own, and waits
// for its end, for `limitMs` at the most and only until `stop` is stopped; it answers how the run
// ended with what the program wrote. A program over its time or stopped is killed with whatever it
// started. The wait ends on the program's end, not on a poll of it.
ProcessEnd RunWithin(const std::vector<std::string>& argv, int limitMs, const RunStop* stop = nullptr);

}  // namespace platform
