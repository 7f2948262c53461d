// Worlds in the object stream, shared by the world reader fuzzer and the replay of its seed
// corpus: the small pictures a world's sprite records name, a started headless engine to read
// worlds on, reading a world (the boxes it shows and any error it raises), saving it again and
// running frames of it.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/BasaltBase.h"
#include "engine/EngineClasses.h"
#include "engine/Tables.h"
#include "engine/Vorn2dEngine.h"
#include "platform/forms/Forms.h"
#include "platform/host/HeadlessHost.h"

namespace world_records {

// The pictures worlds may name, written into the working folder. The top-left pixel of each is
// black, its key; every other pixel has a colour of its own place.
struct Picture {
  const char* name;
  TPixelFormat format;
  int width, height;
};
inline constexpr Picture kPictures[] = {
    {"ship.bmp", pf24bit, 40, 10},    // two frames of 20
    {"star.bmp", pf8bit, 4, 4},       // palette
    {"spark.bmp", pf32bit, 6, 6},     // 32 bits
    {"rock.bmp", pf16bit, 12, 8},     // 5-6-5
    {"strip.bmp", pf24bit, 150, 10},  // wide: many narrow frames
};

inline void WritePictures() {
  for (const Picture& p : kPictures) {
    TBitmap bitmap;
    bitmap.SetSize(p.width, p.height);
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        const auto red = static_cast<BYTE>(40 + 5 * x), green = static_cast<BYTE>(60 + 9 * y);
        const TColor colour = x == 0 && y == 0 ? 0 : RGB(red, green, 200);
        bitmap.Canvas()->SetPixels(x, y, colour);
      }
    }
    bitmap.SetPixelFormat(p.format);
    bitmap.SaveToFile(p.name);
  }
}

// A form carrying a small windowed engine panel, as the game's form does at its size.
class TWorldForm : public TForm {
 public:
  static constexpr int kPanelWidth = 160, kPanelHeight = 120;
  explicit TWorldForm(TComponent* AOwner) : TForm(AOwner) {
    SetBounds(91, 47, kPanelWidth + 40, kPanelHeight + 55);
    SetCaption("Korvane");
    Engine = CreateComponent<TVorn2dEngine>(this);
    Engine->SetParent(this);
    Engine->SetBounds(16, 8, kPanelWidth, kPanelHeight);
    Engine->SetVisible(false);
    Engine->ColouredBack = true;
    Engine->Windowed = true;
  }
  TVorn2dEngine* Engine;
};

// A new application with the form shown and its engine started on the installed host.
inline std::unique_ptr<TApplication> StartEngine(TWorldForm*& Form) {
  auto app = std::make_unique<TApplication>();
  app->Title = "Korvane";
  app->CreateForm(Form);
  Form->Show();
  app->ProcessMessages();
  Form->Engine->Start(Form);
  return app;
}

struct ReadResult {
  std::unique_ptr<TVornGameWorld> world;  // none when reading raised
  std::vector<std::string> messages;      // the boxes shown while reading
  std::string raised;                     // the error that ended reading; empty for none
};

// Reads path as the object stream: one world of type 2 with objects of type 1, on Engine.
inline ReadResult ReadWorld(const std::string& Path, TVorn2dEngine* Engine,
                            const host::HeadlessHost& Host) {
  ReadResult result;
  const size_t boxes = Host.MessageBoxes().size();
  OpenStreamForReading(Path);
  try {
    result.world =
        std::make_unique<TVornGameWorld>(Engine, 2, 1, &TVornGameObject::CreateFromStream);
  } catch (const std::exception& e) {
    result.raised = e.what();
    if (result.raised.empty()) result.raised = "an error without a message";
  }
  CloseStream();
  for (size_t i = boxes; i < Host.MessageBoxes().size(); ++i) {
    result.messages.push_back(Host.MessageBoxes()[i].text);
  }
  return result;
}

inline std::string FileBytes(const std::string& Path) {
  std::ifstream file(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The world's record as SaveToStream writes it into a new stream at Path.
inline std::string SavedBytes(TVornGameWorld& World, const std::string& Path) {
  OpenStream(Path);
  World.SaveToStream();
  CloseStream();
  return FileBytes(Path);
}

// The errors reading a world from outside may end in: a picture that cannot be loaded, or does
// not make a sprite. Any other error is a fault of the reader.
inline bool ExpectedRefusal(const std::string& Raised) {
  for (const char* start : {"TVornSprite ", "Cannot open file ",
                            "Bitmap image is not valid: ", "Unsupported Pixel Format: "}) {
    if (Raised.rfind(start, 0) == 0) return true;
  }
  return false;
}

// Every object that has a sprite shows one of its frames.
inline bool FramesWithinSprites(const TVornGameWorld& World) {
  for (const auto* layer : {&World.Objects, &World.BackObjects}) {
    for (const auto& object : *layer) {
      if (object->Sprite == nullptr) continue;
      if (object->Frame < 1 || object->Frame > object->Sprite->FFrameCount) return false;
    }
  }
  return true;
}

// Frames of World on Engine, one per timer tick, run by the application's idle call as the
// message loop runs them; then a pause of an hour, which moves the stored times when the world
// resumes, and two frames more. The engine lets go of the world at the end.
inline void RunFrames(TApplication& App, host::HeadlessHost& Host, TVorn2dEngine& Engine,
                      TVornGameWorld& World, int Frames) {
  Engine.SetWorld(&World);
  const auto frame = [&] {
    Host.AdvanceTicks(1);
    bool done = true;
    App.OnIdle(&App, done);
    FlushWindows();
  };
  for (int i = 0; i < Frames; ++i) frame();
  Engine.Pause();
  Host.AdvanceTicks(64 * 3600);
  Engine.Resume();
  frame();
  frame();
  Engine.SetWorld(nullptr);
  App.ProcessMessages();  // what the frames and any error boxes left in the queue
}

}  // namespace world_records
