// zentaku.exe is a Windows (GUI) program: started from Explorer it opens its
// window and no console. Its standard output and error still go where the
// program that started it sent them: a pipe or a file given by the parent is
// kept as it is; a stream that was not redirected goes to the console of
// the parent process when there is one (a Command Prompt or PowerShell that
// started it), and otherwise nowhere, silently (to NUL, so that writes do
// not fail).
//
// This runs before main, while the key tables are built, so that nothing the
// program prints can come before it.
#include <windows.h>

#include <cstdio>

namespace {

// A handle the parent gave as a file or pipe; not a console, not missing.
bool Redirected(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return false;
    const DWORD type = GetFileType(handle);
    return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
}

void Reopen(std::FILE *stream, DWORD which, const char *target)
{
    if (std::freopen(target, "w", stream) == nullptr)
        return;
    // The Win32 handle too, for whatever asks for it rather than for the
    // C stream.
    const HANDLE handle = CreateFileA(target, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    if (handle != INVALID_HANDLE_VALUE)
        SetStdHandle(which, handle);
}

struct ParentConsole {
    ParentConsole()
    {
        const bool outRedirected = Redirected(STD_OUTPUT_HANDLE);
        const bool errRedirected = Redirected(STD_ERROR_HANDLE);
        if (outRedirected && errRedirected)
            return;
        // The console of the shell that started the program. The shell does
        // not wait for a Windows program, so a Ctrl+C typed there is meant
        // for the shell, not for the window.
        const bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != FALSE;
        if (attached)
            SetConsoleCtrlHandler(nullptr, TRUE);
        const char *target = attached ? "CONOUT$" : "NUL";
        if (!outRedirected)
            Reopen(stdout, STD_OUTPUT_HANDLE, target);
        if (!errRedirected)
            Reopen(stderr, STD_ERROR_HANDLE, target);
    }
};

const ParentConsole parentConsole;

}  // namespace
