#include "KuBackEnd.h"
#include "KuSimpleWindowInternal.h"

void KuPause(int milliseconds)
{
    if (milliseconds > 0)
        KuBackEndSleep(milliseconds);
}

std::int64_t KuClockMilliseconds()
{
    KuFrameworkState &s = KuState();
    const std::int64_t tick = KuBackEndTickCount();
    if (tick < s.clockLastTick)
        s.clockCarry += std::int64_t(1) << 32;  // the 32-bit tick wrapped
    s.clockLastTick = tick;
    if (s.clockFirstCall) {
        s.clockBase = s.clockCarry + tick;
        s.clockFirstCall = false;
        return 0;
    }
    return s.clockCarry + tick - s.clockBase;
}

std::int64_t KuLapMilliseconds()
{
    KuFrameworkState &s = KuState();
    if (s.lapFirstCall) {
        s.lapPrevious = KuClockMilliseconds();
        s.lapFirstCall = false;
    }
    const std::int64_t now = KuClockMilliseconds();
    const std::int64_t lap = now - s.lapPrevious;
    s.lapPrevious = now;
    return lap;
}

int KuEnterProgramFolder()
{
    // The whole path, however long: a fixed buffer would cut a long path and
    // then change into the wrong folder.
    std::string path;
    if (!KuBackEndExecutablePath(path) || path.empty())
        return -1;
    // Without a separator the text stays whole and the change fails.
    const std::string::size_type separator = path.find_last_of("\\/");
    if (separator != std::string::npos) {
        path.erase(separator);
        if (path.empty())
            path = "/";  // the executable sits in the root folder
    }
    return KuBackEndChangeDirectory(path);
}
