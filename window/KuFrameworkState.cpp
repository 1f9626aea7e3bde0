#include "KuBackEnd.h"
#include "KuKeyCode.h"
#include "KuSimpleWindowInternal.h"

#include <cstdio>
#include <cstdlib>

namespace {

KuFrameworkState state;

void PauseAtExit()
{
    KuPause(KU_EXIT_PAUSE_MILLISECONDS);
}

// Before main(): the key tables are built first (registering their release),
// then the exit pause, so that at exit the pause runs before the release.
struct StaticInit {
    StaticInit()
    {
        KuKeyTranslationTables();
        std::atexit(PauseAtExit);
    }
};
StaticInit staticInit;

}  // namespace

KuFrameworkState &KuState()
{
    return state;
}

void KuSetHooks(const KuHooks &hooks)
{
    state.hooks = hooks;
}

const KuHooks &KuGetHooks()
{
    return state.hooks;
}

void KuSetApplicationName(const char *name)
{
    state.applicationName = (name && *name) ? name : KU_DEFAULT_APPLICATION_NAME;
}

void KuFatal(KuWindowHandle owner, const char *text, const char *caption)
{
    // On the console too, where the diagnostic lines go: with the caption
    // the box shows, the platform's default one when none is given.
    std::fprintf(stderr, "%s: %s\n", caption ? caption : KU_DEFAULT_BOX_CAPTION, text);
    if (!state.failureCause.empty())
        std::fprintf(stderr, "%s: %s\n", state.applicationName.c_str(), state.failureCause.c_str());
    std::fflush(stderr);
    KuBackEndMessageBox(owner, text, caption);
    KuExit(1);
}

void KuNoteFailureCause(const std::string &cause)
{
    state.failureCause = cause;
}

void KuExit(int code)
{
    std::fflush(stdout);
    std::exit(code);
}
