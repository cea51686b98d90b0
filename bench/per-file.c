/* What reading one small file costs, per file, two ways: the calls a run
 * makes (openat, fstat, the lock test, one read, close), and the same with
 * the opens, reads and closes of 64 files submitted together through
 * io_uring (the fstat and the lock test, which io_uring has no operation
 * for, stay calls of their own). The files' bytes are copied into a 1 MiB
 * block written out as it fills, as a run's output is. The two ways take
 * turns, ROUNDS times; printed is the CPU time per file (user and system)
 * at the best round, the first quarter and the median.
 *
 *   tidewell-per-file FOLDER OUT [ROUNDS]   (FOLDER holds s00000.seq ...
 *                                            s19999.seq: bench/make-workload small)
 *   => plain   cpu per file: best 2530 ns, first quarter 2706 ns, median 2834 ns
 *      uring   ...
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <liburing.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

enum { kFiles = 20000, kBatch = 64, kMaxRounds = 101 };

static char names[kFiles][16];
static char buffers[kBatch][4096];
static char block[1 << 20];
static size_t pending;
static int folder, out;
static long long total;
static long failures;
static struct io_uring ring;

static void Emit(const char *bytes, size_t size) {
  if (pending + size > sizeof block) {
    if (write(out, block, pending) != (ssize_t)pending) failures++;
    pending = 0;
  }
  memcpy(block + pending, bytes, size);
  pending += size;
}

static double Cpu(void) {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return (double)usage.ru_utime.tv_sec + (double)usage.ru_utime.tv_usec / 1e6 + (double)usage.ru_stime.tv_sec +
         (double)usage.ru_stime.tv_usec / 1e6;
}

static void TestLock(int fd) {
  struct flock lock = {0};
  lock.l_type = F_RDLCK;
  if (fcntl(fd, F_OFD_GETLK, &lock) != 0 || lock.l_type != F_UNLCK) failures++;
}

static void Plain(void) {
  for (int i = 0; i < kFiles; ++i) {
    const int fd = openat(folder, names[i], O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) {
      failures++;
      continue;
    }
    TestLock(fd);
    const ssize_t got = read(fd, buffers[0], (size_t)st.st_size + 1);
    if (got >= 0) {
      total += got;
      Emit(buffers[0], (size_t)got);
    }
    close(fd);
  }
}

// Takes `count` completions; those of user_data below kBatch give a result.
static void Reap(int count, int *results) {
  for (; count > 0; --count) {
    struct io_uring_cqe *cqe;
    if (io_uring_wait_cqe(&ring, &cqe) != 0) {
      failures++;
      return;
    }
    if (cqe->res < 0) failures++;
    if (cqe->user_data < kBatch) results[cqe->user_data] = cqe->res;
    io_uring_cqe_seen(&ring, cqe);
  }
}

static void Uring(void) {
  int fds[kBatch], got[kBatch];
  for (int start = 0; start < kFiles; start += kBatch) {
    const int n = kFiles - start < kBatch ? kFiles - start : kBatch;
    for (int k = 0; k < n; ++k) {
      struct io_uring_sqe *sqe = io_uring_get_sqe(&ring);
      io_uring_prep_openat(sqe, folder, names[start + k], O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0);
      sqe->user_data = (unsigned)k;
    }
    io_uring_submit(&ring);
    Reap(n, fds);
    for (int k = 0; k < n; ++k) {
      struct stat st;
      if (fstat(fds[k], &st) != 0) failures++;
      TestLock(fds[k]);
      struct io_uring_sqe *sqe = io_uring_get_sqe(&ring);
      io_uring_prep_read(sqe, fds[k], buffers[k], (unsigned)st.st_size + 1, 0);
      sqe->flags |= IOSQE_IO_HARDLINK;  // a short read must not cancel the close
      sqe->user_data = (unsigned)k;
      sqe = io_uring_get_sqe(&ring);
      io_uring_prep_close(sqe, fds[k]);
      sqe->user_data = kBatch + (unsigned)k;
    }
    io_uring_submit(&ring);
    Reap(2 * n, got);
    for (int k = 0; k < n; ++k) {
      total += got[k];
      Emit(buffers[k], (size_t)got[k]);
    }
  }
}

static int Less(const void *a, const void *b) {
  const double x = *(const double *)a, y = *(const double *)b;
  return (x > y) - (x < y);
}

int main(int argc, char **argv) {
  if (argc < 3) {
    fputs("usage: tidewell-per-file FOLDER OUT [ROUNDS]\n", stderr);
    return 64;
  }
  const int rounds = argc > 3 ? atoi(argv[3]) : 21;
  folder = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (folder < 0 || out < 0 || rounds < 1 || rounds > kMaxRounds) {
    perror("tidewell-per-file");
    return 1;
  }
  if (io_uring_queue_init(4 * kBatch, &ring, 0) != 0) {
    fputs("tidewell-per-file: io_uring is refused here\n", stderr);
    return 1;
  }
  for (int i = 0; i < kFiles; ++i) snprintf(names[i], sizeof names[i], "s%05d.seq", i);

  static const char *const ways[] = {"plain", "uring"};
  static double cpu[2][kMaxRounds];
  for (int round = 0; round < rounds; ++round) {
    for (int way = 0; way < 2; ++way) {
      if (ftruncate(out, 0) != 0 || lseek(out, 0, SEEK_SET) != 0) failures++;
      pending = 0;
      total = 0;
      const double start = Cpu();
      way == 0 ? Plain() : Uring();
      if (write(out, block, pending) != (ssize_t)pending) failures++;
      cpu[way][round] = (Cpu() - start) / kFiles * 1e9;
      if (total != (long long)kFiles * 1024) failures++;
    }
  }
  for (int way = 0; way < 2; ++way) {
    qsort(cpu[way], (size_t)rounds, sizeof cpu[way][0], Less);
    printf("%-6s cpu per file: best %.0f ns, first quarter %.0f ns, median %.0f ns\n", ways[way], cpu[way][0],
           cpu[way][rounds / 4], cpu[way][rounds / 2]);
  }
  if (failures != 0) fprintf(stderr, "tidewell-per-file: %ld calls failed or read less\n", failures);
  return failures == 0 ? 0 : 1;
}
