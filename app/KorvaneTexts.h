// The game's texts in its two languages. Russian is the game's own language; KORVANE_LANG=en
// (the browser page's ?lang=en sets it too) shows every text in English. Each text is given in
// Windows-1251, the code page the game draws in.
#pragma once

#include <string>
#include <vector>

enum class TKorvaneLanguage { Russian, English };

// From KORVANE_LANG: "en" (or "en_GB", "en-US" ...) is English, anything else Russian.
TKorvaneLanguage KorvaneLanguage();

struct TKorvaneTexts {
  // The three outcome messages.
  std::string Victory;
  std::string TransportLost;
  std::string ShipLost;
  // Under an outcome message, in larger type: how to go on.
  std::string GoOn;
  // The start help: the goal, the keys, and how to begin.
  std::vector<std::string> Help;
  std::string HelpStart;
  // While paused, with how to resume.
  std::string Paused;
  std::string PausedHow;
  // Beside the transport's marker and the route in the top row: the way left to the far base.
  std::string ToBase;
};

// The texts of a language, in Windows-1251.
const TKorvaneTexts& KorvaneTexts(TKorvaneLanguage Language);
// The texts of the language KORVANE_LANG asks for.
const TKorvaneTexts& KorvaneTexts();
