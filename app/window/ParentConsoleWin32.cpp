// zentaku.exe is a Windows (GUI) program: started from Explorer it opens its
// window and no console. Its standard output and error still go where the
// program that started it sent them: a pipe or a file given by the parent is
// kept as it is; a stream that was not redirected goes to the console of
// the parent process when there is one (a Command Prompt or PowerShell that
// started it: AttachConsole), and otherwise nowhere, silently (to NUL, so
// that writes do not fail).
//
// This runs before main, while the key tables are built, so that nothing the
// program prints can come before it.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace {

// A handle that already leads somewhere: a file or pipe the parent gave, or
// a console this process is attached to (a parent may hand its console on
// with the handles it gives). Not a missing handle, nor one of a console
// the process does not have.
bool Usable(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return false;
    const DWORD type = GetFileType(handle);
    DWORD mode = 0;
    return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE ||
           (type == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode));
}

// Points descriptor 1 or 2 (and the Win32 standard handle) at `target`, a
// device opened as it exists ("CONOUT$", "NUL"), and the C stream at that
// descriptor. A Windows program started without handles has streams with no
// descriptor at all (-2), which freopen does not take in every C runtime;
// the stream's record then gets the descriptor directly.
void Reopen(std::FILE *stream, int streamFd, DWORD which, const char *target)
{
    const HANDLE handle = CreateFileA(target, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return;
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_TEXT);
    if (fd < 0) {
        CloseHandle(handle);
        return;
    }
    if (fd != streamFd) {
        const bool moved = _dup2(fd, streamFd) == 0;
        _close(fd);
        if (!moved)
            return;
    }
#ifdef _UCRT
    if (_fileno(stream) != streamFd && std::freopen(target, "w", stream) == nullptr)
        return;
#else
    if (stream->_file != streamFd)
        stream->_file = streamFd;
#endif
    std::clearerr(stream);
    SetStdHandle(which, reinterpret_cast<HANDLE>(_get_osfhandle(streamFd)));
}

struct ParentConsole {
    ParentConsole()
    {
        const bool outUsable = Usable(STD_OUTPUT_HANDLE);
        const bool errUsable = Usable(STD_ERROR_HANDLE);
        if (outUsable && errUsable)
            return;
        // The console of the shell that started the program. The shell does
        // not wait for a Windows program, so a Ctrl+C typed there is meant
        // for the shell, not for the window.
        const bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != FALSE;
        if (attached)
            SetConsoleCtrlHandler(nullptr, TRUE);
        const char *target = attached ? "CONOUT$" : "NUL";
        if (!outUsable)
            Reopen(stdout, 1, STD_OUTPUT_HANDLE, target);
        if (!errUsable)
            Reopen(stderr, 2, STD_ERROR_HANDLE, target);
    }
};

const ParentConsole parentConsole;

}  // namespace
