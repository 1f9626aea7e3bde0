#include "WineLocales.h"

#include <cstdlib>
#include <unistd.h>

WineLocales::WineLocales()
{
    char name[] = "/tmp/zentaku-locales-XXXXXX";
    if (!mkdtemp(name)) {
        error_ = "cannot make a folder for the locales";
        return;
    }
    folder_ = name;
    for (const char *locale : {"en_US", "ja_JP"}) {
        const std::string make =
            "localedef -i " + std::string(locale) + " -f UTF-8 " + folder_ + "/" + locale + ".UTF-8";
        if (std::system(make.c_str()) != 0) {
            error_ = make + " failed";
            return;
        }
    }
    setenv("LOCPATH", folder_.c_str(), 1);
}

WineLocales::~WineLocales()
{
    unsetenv("LOCPATH");
    unsetenv("LC_ALL");
    std::system("wineserver -k >/dev/null 2>&1");
    if (!folder_.empty())
        std::system(("rm -rf " + folder_).c_str());
}

void WineLocales::Use(const char *locale)
{
    // The server is gone before the next program starts, so that program
    // starts a new one in the new locale rather than meeting one that ends.
    std::system("wineserver -k >/dev/null 2>&1; wineserver -w >/dev/null 2>&1");
    setenv("LC_ALL", locale, 1);
}
