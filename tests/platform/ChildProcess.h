#pragma once
// Cases that need a second process (a store shared by two writers, a lock held elsewhere) start
// this test program again in a child role. The child acts its role before any test runs and
// exits with the role's result.

#include <sys/types.h>

#include <string>

namespace childprocess {

// The roles; each answers the child's exit code.
int RegistryAppender(const std::string& argument);
int LockHolder(const std::string& argument);
int FolderHolder(const std::string& argument);
int TempFolderUser(const std::string& argument);

// Starts this program again acting `role` with `argument`; answers the child's pid, or -1.
pid_t Spawn(const std::string& role, const std::string& argument);

// Waits for the child and answers its exit code (-1 when it died of a signal).
int Wait(pid_t child);

}  // namespace childprocess
