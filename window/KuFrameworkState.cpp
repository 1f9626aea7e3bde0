#include "KuBackEnd.h"
#include "KuKeyCode.h"
#include "KuSimpleWindowInternal.h"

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

void KuFatal(KuWindowHandle owner, const char *text, const char *caption)
{
    KuBackEndMessageBox(owner, text, caption);
    KuBackEndExit(1);
}
