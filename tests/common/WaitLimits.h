#pragma once
// How long a test waits for something it expects: a window, a worker's answer, a child program's
// end. Every such wait ends as soon as the event comes, so the limit costs nothing on a healthy
// run; it only bounds a test whose event never comes. It is set for the slowest machine the suite
// runs on: the sanitizer build, with every core busy three times over.

namespace testenv {

inline constexpr int kEventLimitMs = 120'000;

}  // namespace testenv
