/* The copy floor: one read and one write of every byte in user space, the
 * least a program that changes the bytes on their way has to do. The files
 * named are read in turn into a 1 MiB block, which is written out whenever
 * it is full, and at the end.
 *
 *   tidewell-copy-floor OUT FILE...   => OUT holds the files' bytes, joined
 */
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

enum { kBlock = 1 << 20 };

static char block[kBlock];

static int WriteAll(int out, size_t size) {
  for (size_t done = 0; done < size;) {
    const ssize_t n = write(out, block + done, size - done);
    if (n < 0) return -1;
    done += (size_t)n;
  }
  return 0;
}

int main(int argc, char **argv) {
  if (argc < 2) {
    fputs("usage: tidewell-copy-floor OUT FILE...\n", stderr);
    return 64;
  }
  const int out = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) {
    perror(argv[1]);
    return 1;
  }
  size_t fill = 0;
  for (int i = 2; i < argc; ++i) {
    const int in = open(argv[i], O_RDONLY);
    if (in < 0) {
      perror(argv[i]);
      return 1;
    }
    ssize_t got;
    while ((got = read(in, block + fill, kBlock - fill)) > 0) {
      fill += (size_t)got;
      if (fill == kBlock) {
        if (WriteAll(out, fill) != 0) {
          perror(argv[1]);
          return 1;
        }
        fill = 0;
      }
    }
    if (got < 0) {
      perror(argv[i]);
      return 1;
    }
    close(in);
  }
  if (WriteAll(out, fill) != 0 || close(out) != 0) {
    perror(argv[1]);
    return 1;
  }
  return 0;
}
