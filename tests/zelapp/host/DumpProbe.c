// Loaded into a program of the suite by the end tests: at the program's exit it notes whether the
// process could still have left a core file or been read by a debugger of the same user.
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

__attribute__((destructor)) static void NoteDumpability(void) {
    const char* path = getenv("MNEMORA_DUMP_PROBE");
    if (!path)
        return;
    struct rlimit core;
    if (getrlimit(RLIMIT_CORE, &core) != 0)
        return;
    char line[128];
    const int length = snprintf(line, sizeof line, "%d dumpable=%d core=%llu\n", (int)getpid(),
                                prctl(PR_GET_DUMPABLE, 0, 0, 0, 0),
                                (unsigned long long)core.rlim_cur);
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (write(fd, line, (size_t)length) != length)
        perror("dump probe");
    close(fd);
}
