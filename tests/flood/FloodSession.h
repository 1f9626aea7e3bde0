// What the flood tests share: the running converter they flood, the text
// they type and the end marker they wait for.
#pragma once

#include "ExpectedView.h"
#include "ZentakuSession.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Points inside the "US Keyboard" and the "JA Keyboard" box.
constexpr int kUsBoxX = 160, kJaBoxX = 480, kBoxY = 357;

// The server's own key repeat off: on a loaded machine xdotool (or the X
// server) can be held up for longer than the repeat delay between a key's
// press and its release, and the server would then type that key again,
// adding characters the tests did not send.
bool TurnOffKeyRepeat();

// A converter with its window open and its first picture drawn; null (with
// a failure added) when it does not come up.
std::unique_ptr<ZentakuSession> StartProgram();

// About size characters of words that commit, picked by a fixed generator
// from seed, with capitals typed and taken back with as many BackSpaces after
// about every third word: each capital is a Shift key code without a
// character, and the BackSpaces reopen nothing, so the text keeps committing.
std::string CommittingStream(std::size_t size, std::uint32_t seed);

// The end marker of a flood: a click on the "US Keyboard" box, sent after
// everything else. Until the program has taken the whole flood the JA box is
// checked, whatever the text shows, so the first picture with the US box
// checked is the one after the last entry, and it must be the expected one.
std::string WaitForMarkedView(ZentakuSession &program, const PanelView &view, std::chrono::seconds limit);
std::vector<UserAction> WithMarker(std::vector<UserAction> actions);
