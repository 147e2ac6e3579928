/* The least that an analysis of MP3 files must do: for each file named on the command line, open
 * it, read its first 16 KB, read the three bytes 128 bytes before its end, close it, and print one
 * line. bench_media runs it beside the program's own analysis as the floor of what the work
 * costs in system calls and CPU time. */
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    static char head[16384];
    char tail[3];
    for (int i = 1; i < argc; ++i) {
        const int fd = open(argv[i], O_RDONLY | O_CLOEXEC);
        ssize_t got = -1, tagged = 0;
        if (fd >= 0) {
            struct stat st;
            got = read(fd, head, sizeof head);
            if (fstat(fd, &st) == 0 && st.st_size >= 128)
                tagged = pread(fd, tail, 3, st.st_size - 128) == 3 && tail[0] == 'T' && tail[1] == 'A' && tail[2] == 'G';
            close(fd);
        }
        printf("%s %zd %zd\n", argv[i], got, tagged);
    }
    return 0;
}
