// `text` written `times` times over, for long typed, pasted or piped inputs.
#pragma once

#include <string>

inline std::string Repeat(const std::string &text, int times)
{
    std::string out;
    out.reserve(text.size() * std::size_t(times > 0 ? times : 0));
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}
