// The floor of zentaku-keys' throughput (tools/bench-keys): reads standard
// input a line at a time and writes each line back, through stdio with the
// same 64 KB output buffer, doing nothing else.
#include <cstdio>

int main()
{
    static char input[1 << 16], output[1 << 16];
    std::setvbuf(stdin, input, _IOFBF, sizeof input);
    std::setvbuf(stdout, output, _IOFBF, sizeof output);
    static char line[1 << 16];
    while (std::fgets(line, sizeof line, stdin))
        std::fputs(line, stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
