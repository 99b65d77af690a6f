#pragma once
// What a walk killed half-way leaves for the next start: the key its hidden names were made
// with, on its journal (as the program keeps one), which no living program holds any more.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "core/files/MarkedFileJournal.h"
#include "platform/MarkedNameLog.h"
#include "protector/EjpNames.h"

namespace walktest {

// A key noted by a process that then ended without its clean-up, as a killed walk's is.
inline uint64_t KeyOfAKilledWalk() {
    const uint64_t key = platform::NewNameKey();
    const pid_t child = fork();
    if (child == 0) {
        KeepMarkedFileJournal();
        _exit(platform::NoteNameKey(key) == 0 ? 0 : 1);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the key was not journaled";
    return key;
}

// The hidden name such a walk gave its form of `name` (a file name without its folder).
inline std::string KilledWalkName(uint64_t key, const std::string& name) {
    const std::string prefix = WalkHiddenPrefix(name);
    return prefix + platform::KeyedLetters(key, prefix, 0);
}

}  // namespace walktest
