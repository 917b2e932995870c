// bench/peak_memory.cpp: runs a command and tells its peak resident memory, for bench/figures.
//
// usage: peak_memory COMMAND [ARGUMENT...]; prints "peak_memory: KB" on standard error and exits as the
// command did. A process keeps the peak of the one it was forked from, so a command forked straight
// from a large script would show the script's size: forked from this small program, it shows its own.
#include <cstdio>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: peak_memory COMMAND [ARGUMENT...]\n");
        return 2;
    }
    const pid_t child = fork();
    if (child < 0)
        return 127;
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (wait4(child, &status, 0, &usage) != child)
        return 127;
    std::fprintf(stderr, "peak_memory: %ld\n", usage.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
