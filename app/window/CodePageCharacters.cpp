// Outside Windows the window's character codes are Unicode already.
#include "CodePageCharacters.h"

CodePageCharacters::CodePageCharacters() = default;

int32_t CodePageCharacters::Take(int32_t code)
{
    return code;
}
