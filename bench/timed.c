/* Runs a command and writes what it cost: wall time from its start to its
 * end (CLOCK_MONOTONIC), its CPU time (user and system, its children
 * included) to the microsecond, and its peak resident set. /usr/bin/time
 * gives hundredths of a second, too coarse for the small workload.
 *
 *   tidewell-bench-time OUT CMD ARG...   => OUT: "wall-s user-s system-s peak-KiB"
 *                                           e.g. "0.104211 0.031877 0.070034 5432"
 * Exits with the command's status (128 + the signal that ended it).
 */
#define _GNU_SOURCE
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Seconds(struct timeval t) { return (double)t.tv_sec + (double)t.tv_usec / 1e6; }

int main(int argc, char **argv) {
  if (argc < 3) {
    fputs("usage: tidewell-bench-time OUT CMD ARG...\n", stderr);
    return 64;
  }
  struct timespec start, end;
  clock_gettime(CLOCK_MONOTONIC, &start);
  const pid_t child = fork();
  if (child < 0) {
    perror("fork");
    return 71;
  }
  if (child == 0) {
    execvp(argv[2], argv + 2);
    perror(argv[2]);
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  if (wait4(child, &status, 0, &usage) != child) {
    perror("wait4");
    return 71;
  }
  clock_gettime(CLOCK_MONOTONIC, &end);
  const double wall = (double)(end.tv_sec - start.tv_sec) + (double)(end.tv_nsec - start.tv_nsec) / 1e9;
  FILE *out = fopen(argv[1], "w");
  if (out == NULL) {
    perror(argv[1]);
    return 73;
  }
  fprintf(out, "%.6f %.6f %.6f %ld\n", wall, Seconds(usage.ru_utime), Seconds(usage.ru_stime),
          usage.ru_maxrss);
  if (fclose(out) != 0) {
    perror(argv[1]);
    return 73;
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}
