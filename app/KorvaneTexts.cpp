// The game's texts, written here in UTF-8 and kept in Windows-1251.
#include "app/KorvaneTexts.h"

#include <cstdlib>
#include <string_view>

#include "platform/win/Cp1251.h"

namespace {

// Copies field by field, so a field added to TKorvaneTexts needs its own line here or it stays
// empty in both languages.
TKorvaneTexts Encoded(const TKorvaneTexts& Utf8) {
  TKorvaneTexts t;
  auto c = [](const std::string& text) { return win::Utf8ToCp1251(text); };
  t.Victory = c(Utf8.Victory);
  t.TransportLost = c(Utf8.TransportLost);
  t.ShipLost = c(Utf8.ShipLost);
  t.GoOn = c(Utf8.GoOn);
  for (const std::string& line : Utf8.Help) t.Help.push_back(c(line));
  t.HelpStart = c(Utf8.HelpStart);
  t.Paused = c(Utf8.Paused);
  t.PausedHow = c(Utf8.PausedHow);
  t.ToBase = c(Utf8.ToBase);
  return t;
}

// Built on the first call and kept until the program ends, so a reference such as the HUD's stays
// valid. The strings are matched to the fields by position alone: two swapped ones would still
// compile.
const TKorvaneTexts& RussianTexts() {
  static const TKorvaneTexts texts = Encoded({
      "Победа! Транспорт прибыл на место назначения!",
      "Вы потеряли эскортируемый транспорт...",
      "Вы погибли...",
      "Enter — новая игра, Escape — выход",
      {"Охраняйте транспорт, пока он не долетит до дальней базы.",
       "Стрелка вверх — лететь вперёд, влево и вправо — поворот.",
       "Пробел — ракета. Кнопка справа вверху — пауза, Escape — выход.",
       "Полоска вверху слева — здоровье транспорта и его путь до базы;",
       "стрелки у края поля показывают, где транспорт и пришельцы."},
      "Нажмите любую клавишу или щёлкните мышью, чтобы начать",
      "Пауза",
      "Нажмите кнопку паузы справа вверху, чтобы продолжить",
      "до базы",
  });
  return texts;
}

// A table of its own, built only when English is asked for. Its order must match the fields as
// well.
const TKorvaneTexts& EnglishTexts() {
  static const TKorvaneTexts texts = Encoded({
      "Victory! The transport has reached its destination!",
      "You have lost the transport you were escorting...",
      "You have been killed...",
      "Enter: new game    Escape: quit",
      {"Guard the transport until it reaches the far base.",
       "Up arrow: fly forward.   Left and Right arrows: turn.",
       "Space: fire a rocket.   The button top right pauses, Escape quits.",
       "The bars top left: the transport's health and its way to the base;",
       "arrows at the field's edge show where the transport and aliens are."},
      "Press any key or click to start",
      "Paused",
      "Press the pause button top right to resume",
      "to base",
  });
  return texts;
}

}  // namespace

TKorvaneLanguage KorvaneLanguage() {
  const char* chosen = std::getenv("KORVANE_LANG");
  if (chosen == nullptr) return TKorvaneLanguage::Russian;
  const std::string_view lang(chosen);
  // Takes "en", "EN", "en_GB" and "en.UTF-8", but not "english", whose third letter is no
  // separator. The length is tested before each index, so an empty value or a lone "e" falls
  // through to Russian.
  const bool english = lang.size() >= 2 && (lang[0] == 'e' || lang[0] == 'E') &&
                       (lang[1] == 'n' || lang[1] == 'N') &&
                       (lang.size() == 2 || lang[2] == '_' || lang[2] == '-' || lang[2] == '.');
  return english ? TKorvaneLanguage::English : TKorvaneLanguage::Russian;
}

// Every value other than English gets the Russian table.
const TKorvaneTexts& KorvaneTexts(TKorvaneLanguage Language) {
  return Language == TKorvaneLanguage::English ? EnglishTexts() : RussianTexts();
}

// The environment variable is read again on each call, so a caller that wants one language
// throughout should keep the reference.
const TKorvaneTexts& KorvaneTexts() {
  return KorvaneTexts(KorvaneLanguage());
}
