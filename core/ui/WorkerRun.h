#pragma once
// A job the user waits for, run on a thread of its own at the program's priority while the GUI
// thread goes on painting, moving its windows and answering the job's questions (a box the worker
// asks for). The caller holds the user's input meanwhile when the job's outcome depends on what
// is shown. Work nobody waits for does not come here (platform/ThreadPriority.h).

#include <functional>

// Runs `work` on a worker and returns once it has ended. Called off the GUI thread, or without
// an application, it runs `work` in place. When the program is asked to end meanwhile,
// `onQuit` is called once on the GUI thread (a job of many items stops after its current one)
// and the window keeps answering until the worker is done.
void RunOnWorker(const std::function<void()>& work, const std::function<void()>& onQuit = {});
