/*
 * Lets a test start this same test binary again as a child that acts one named role. A
 * namespace-scope constant is initialized before main by reading two environment variables; when
 * the role variable is set, the matching role function runs, stdio is flushed and the process
 * exits with that code, so the test runner never starts in the child. Spawn copies the parent's
 * environment, adds both variables and starts /proc/self/exe, and Wait reaps the child and returns
 * its exit status.
 */
#include "tests/platform/ChildProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace childprocess {
namespace {

constexpr const char* kRoleVariable = "MNEMORA_TEST_CHILD_ROLE";
constexpr const char* kArgumentVariable = "MNEMORA_TEST_CHILD_ARGUMENT";

// Runs before main, so the child never starts the test runner.
bool ActRoleWhenAsked() {
    const char* role = std::getenv(kRoleVariable);
    if (!role)
        return false;
    const char* argument = std::getenv(kArgumentVariable);
    std::string arg = argument ? argument : "";
    // A role name that matches none of the checks below leaves the code at 2, and the child still
    // exits here without running any test.
    int code = 2;
    if (std::strcmp(role, "registry-appender") == 0)
        code = RegistryAppender(arg);
    if (std::strcmp(role, "lock-holder") == 0)
        code = LockHolder(arg);
    if (std::strcmp(role, "folder-holder") == 0)
        code = FolderHolder(arg);
    if (std::strcmp(role, "temp-folder-user") == 0)
        code = TempFolderUser(arg);
    std::fflush(nullptr);
    // _exit skips static destructors and atexit handlers, which is why buffered output is flushed
    // just before it.
    _exit(code);
}

// Initializing this constant is what calls ActRoleWhenAsked during static initialization; in the
// parent process it returns false and has no effect.
[[maybe_unused]] const bool kActedRole = ActRoleWhenAsked();

}  // namespace

pid_t Spawn(const std::string& role, const std::string& argument) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) variables.emplace_back(*entry);
    variables.push_back(std::string(kRoleVariable) + "=" + role);
    variables.push_back(std::string(kArgumentVariable) + "=" + argument);
    std::vector<char*> envp;
    for (auto& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe";
    char* argv[] = {self.data(), nullptr};
    pid_t child = -1;
    if (posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    return child;
}

int Wait(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

}  // namespace childprocess
