// The locales that give Wine the code pages a Windows user meets, Western
// (1252) from en_US.UTF-8 and Japanese (932) from ja_JP.UTF-8, made with
// localedef into a folder of the test's own (LOCPATH), so that nothing of
// the system's locales is needed or changed. Wine takes its code pages from
// the locale its server started in: Use ends the running wineserver first
// and waits for it to be gone.
#pragma once

#include <string>

class WineLocales {
public:
    // Makes en_US.UTF-8 and ja_JP.UTF-8 and points LOCPATH at them.
    WineLocales();
    // Ends the Wine session, unsets LOCPATH and LC_ALL, removes the folder.
    ~WineLocales();
    WineLocales(const WineLocales &) = delete;
    WineLocales &operator=(const WineLocales &) = delete;

    // "" when the locales were made, else what failed.
    const std::string &Error() const { return error_; }
    // The folder, for the test's own files too.
    const std::string &Folder() const { return folder_; }

    // The Wine session runs in this locale ("ja_JP.UTF-8") from here on.
    void Use(const char *locale);

private:
    std::string folder_, error_;
};
