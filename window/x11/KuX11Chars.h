// The characters of X11 key presses as Win32's translation types them: one
// code per character (UTF-16 code units, as input-method results come), and
// Ctrl and Ctrl+Alt as Win32 treats them.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

// UTF-8 text as UTF-16 code units, strictly decoded (KuUtf8.h): each
// malformed sequence is left out.
std::vector<std::uint16_t> KuX11Utf16FromUtf8(const std::string &text);

// The text that the input context gives for a key press (a key press or
// committed input-method text), as UTF-16 code units, and the keysym it
// stands for; empty when it gives no characters.
std::vector<std::uint16_t> KuX11InputContextText(XIC inputContext, XKeyEvent &event, KeySym &keysym);

// What a key press that the input method let through types, for the
// message's virtual key. Through the input context when there is one, so
// that every character set comes out as the same codes.
std::vector<std::uint16_t> KuX11TypedCharacters(Display *display, XIC inputContext, const XKeyEvent &press,
                                                int virtualKey);
