/* Stands in for gnuplot in the benchmark: runs gnuplot with the same
** arguments and appends the CPU seconds it took (its own and gnuplot's) to
** the file named by MIPA_BENCH_LOG, so that the program's own share of a
** graph phase can be told from its children's. */
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

static double seconds(struct timeval tv)
{
    return tv.tv_sec + tv.tv_usec / 1e6;
}

int main(int argc, char **argv)
{
    (void)argc;
    pid_t pid = fork();
    if (pid == 0) {
        argv[0] = "gnuplot";
        execvp("gnuplot", argv);
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) < 0) return 1;
    struct rusage self, kids;
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &kids);
    const char *log = getenv("MIPA_BENCH_LOG");
    FILE *f = log ? fopen(log, "a") : NULL;
    if (f) {
        fprintf(f, "%.6f\n", seconds(self.ru_utime) + seconds(self.ru_stime) +
                                 seconds(kids.ru_utime) + seconds(kids.ru_stime));
        fclose(f);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
