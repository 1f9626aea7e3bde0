/*
 * Runs a child process to its end with its three standard streams on files, and returns what it
 * left behind. The input text is written to a temporary file first, then the forked child puts its
 * descriptors in place and executes the program, while the parent waits and only then reads the
 * output files back. The temporary files go when the call returns.
 */
#include "RunProgram.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// A temporary file, removed when done. Files rather than pipes, so that a
// large output cannot block the child while we feed its input.
struct TempFile {
    std::string path;
    TempFile()
    {
        char name[] = "/tmp/zentaku-test-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0)
            throw std::runtime_error("mkstemp failed");
        close(fd);
        path = name;
    }
    ~TempFile() { std::remove(path.c_str()); }
    std::string Read() const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

}  // namespace

ProgramResult RunProgram(const std::string &path, const std::vector<std::string> &args, const std::string &input,
                         const RunOptions &options)
{
    TempFile in, out, err;
    {
        // The inner block closes the stream, and so flushes it, before the fork; the child would
        // otherwise find the input short.
        std::ofstream f(in.path, std::ios::binary);
        f << input;
    }
    const std::string inputPath = options.inputPath.empty() ? in.path : options.inputPath;
    const std::string outputPath = options.discardOutput ? "/dev/null" : out.path;

    // Built before the fork, since growing a vector allocates memory, which the child must not do.
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(path.c_str()));
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);

    ProgramResult result;
    const pid_t pid = fork();
    if (pid < 0) {
        result.err = "cannot start " + path;
        return result;
    }
    if (pid == 0) {
        // Only async-signal-safe calls from here on.
        const int fds[3] = {open(inputPath.c_str(), O_RDONLY), open(outputPath.c_str(), O_WRONLY | O_TRUNC),
                            open(err.path.c_str(), O_WRONLY | O_TRUNC)};
        // open gives the lowest free number, so fds[i] is at least i and dup2 never overwrites a
        // descriptor still to be moved.
        for (int i = 0; i < 3; ++i) {
            if (fds[i] < 0 || dup2(fds[i], i) < 0)
                _exit(126);
            if (fds[i] > 2)
                close(fds[i]);
        }
        if (options.addressSpaceLimit > 0) {
            const rlimit limit{rlim_t(options.addressSpaceLimit), rlim_t(options.addressSpaceLimit)};
            if (setrlimit(RLIMIT_AS, &limit) != 0)
                _exit(126);
        }
        execve(path.c_str(), argv.data(), environ);
        // Reached only when execve fails; 126 marks a failed set-up step.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this child alone, where RUSAGE_CHILDREN would give the largest of
    // all children so far.
    wait4(pid, &status, 0, &usage);
    if (WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    result.maxResidentKb = usage.ru_maxrss;
    result.out = out.Read();
    result.err = err.Read();
    return result;
}
