/*
 * Runs a child process with its three standard streams redirected to temporary files and gathers
 * the results into a ProgramResult. The input file is written before the spawn, and the output
 * files are read after the wait, when the child has ended. The files are deleted as their owners
 * leave scope, on the early return too.
 */
#include "RunProgram.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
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
        if (fd < 0) throw std::runtime_error("mkstemp failed");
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

} // namespace

ProgramResult RunProgram(const std::string &path, const std::vector<std::string> &args, const std::string &input)
{
    TempFile in, out, err;
    {
        // The inner scope closes the stream, which flushes the input to disk before the child
        // opens the file.
        std::ofstream f(in.path, std::ios::binary);
        f << input;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.path.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.path.c_str(), O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.path.c_str(), O_WRONLY | O_TRUNC, 0);

    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(path.c_str()));
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);

    ProgramResult result;
    pid_t pid = 0;
    // The path is used as given, with no PATH search. Passing environ lets variables set with
    // setenv reach the child.
    const int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        result.err = "cannot start " + path;
        return result;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal leaves status at -1.
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    result.out = out.Read();
    result.err = err.Read();
    return result;
}
