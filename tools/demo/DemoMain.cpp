// A demo form: the main window's size, caption and colours with a Cyrillic label and the black
// rectangle where the game will draw. Closing the window ends the program.
#include <cstdio>
#include <exception>

#include "platform/forms/Forms.h"

namespace {

class TDemoForm : public TForm {
 public:
  explicit TDemoForm(TComponent* AOwner) : TForm(AOwner) {
    SetBounds(91, 47, 840, 655);
    SetCaption("Korvane");
    SetColor(clBtnFace);
    Font()->Name = "MS Sans Serif";
    Font()->Height = -16;

    GameArea = CreateComponent<TPanel>(this);
    GameArea->SetParent(this);
    GameArea->SetBounds(16, 8, 800, 560);
    GameArea->SetColor(clBlack);

    Title = CreateComponent<TLabel>(this);
    Title->ParentFont = false;
    Title->SetParent(this);
    Title->Font()->Name = "Times New Roman";
    Title->Font()->Height = -24;
    Title->Font()->Style = fsBold | fsItalic;
    Title->Font()->Color = 0xFF8080;
    Title->SetColor(clBlack);
    Title->SetLeft(40);
    Title->SetTop(40);
    // "Korvane: guard the transport" in Windows-1251.
    Title->SetCaption("Korvane: \xEE\xF5\xF0\xE0\xED\xFF\xE9\xF2\xE5 \xF2\xF0\xE0\xED\xF1\xEF\xEE\xF0\xF2");

    Hint = CreateComponent<TLabel>(this);
    Hint->SetParent(this);
    Hint->SetLeft(16);
    Hint->SetTop(580);
    // "Demo form. Close the window to quit."
    Hint->SetCaption(
        "\xC4\xE5\xEC\xEE\xED\xF1\xF2\xF0\xE0\xF6\xE8\xEE\xED\xED\xE0\xFF \xF4\xEE\xF0\xEC\xE0. "
        "\xC7\xE0\xEA\xF0\xEE\xE9\xF2\xE5 \xEE\xEA\xED\xEE, \xF7\xF2\xEE\xE1\xFB \xE2\xFB\xE9\xF2\xE8.");
  }

  TPanel* GameArea;
  TLabel* Title;
  TLabel* Hint;
};

TDemoForm* DemoForm = nullptr;

}  // namespace

int main() {
  try {
    TApplication application;
    Application->Initialize();
    Application->Title = "Korvane";
    Application->CreateForm(DemoForm);
    Application->Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "korvane: %s\n", e.what());
    return 1;
  }
  return 0;
}
