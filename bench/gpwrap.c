/* Stands in for gnuplot in the benchmark: runs gnuplot with the same
** arguments and appends to the file named by MIPA_BENCH_LOG one line of
** the CPU seconds it took (its own and gnuplot's), the resident kB of its
** parent (the program, waiting for gnuplot meanwhile) and gnuplot's peak
** resident kB: so the program's own share of a graph phase can be told from
** its children's, and the peak memory of the whole run is the largest sum
** of the two. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

static double seconds(struct timeval tv)
{
    return tv.tv_sec + tv.tv_usec / 1e6;
}

/* VmRSS of process `pid` in kB, 0 when it cannot be read. */
static long resident_kb(pid_t pid)
{
    char path[64], line[256];
    long kb = 0;
    snprintf(path, sizeof path, "/proc/%ld/status", (long)pid);
    FILE *f = fopen(path, "r");
    if (!f) return 0;
    while (fgets(line, sizeof line, f))
        if (strncmp(line, "VmRSS:", 6) == 0) kb = strtol(line + 6, NULL, 10);
    fclose(f);
    return kb;
}

int main(int argc, char **argv)
{
    (void)argc;
    const long parent_kb = resident_kb(getppid());
    pid_t pid = fork();
    if (pid == 0) {
        argv[0] = "gnuplot";
        execvp("gnuplot", argv);
        _exit(127);
    }
    int status = 0;
    struct rusage gp;
    if (pid < 0 || wait4(pid, &status, 0, &gp) < 0) return 1;
    struct rusage self;
    getrusage(RUSAGE_SELF, &self);
    const char *log = getenv("MIPA_BENCH_LOG");
    FILE *f = log ? fopen(log, "a") : NULL;
    if (f) {
        fprintf(f, "%.6f %ld %ld\n",
                seconds(self.ru_utime) + seconds(self.ru_stime) + seconds(gp.ru_utime) +
                    seconds(gp.ru_stime),
                parent_kb, gp.ru_maxrss);
        fclose(f);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
