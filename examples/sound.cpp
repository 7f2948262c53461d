// sound: a sound loaded in one call and played in another. A short chime is written as a WAV
// file at start (any WAV or Ogg Vorbis file in the program's folder would do), played once when
// the world starts and again, panned by where the ball is, each time it bounces off a side.
#include <cmath>
#include <cstdio>
#include <vector>

#include "Pictures.h"
#include "engine/Vorn2dApp.h"
#include "platform/host/HostAudio.h"

namespace {

// 0.3 seconds of a falling tone at 22 050 Hz.
void WriteChime(const char* FileName) {
  std::vector<int16_t> samples(6615);
  for (size_t i = 0; i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / 22050;
    samples[i] = static_cast<int16_t>(12000 * std::exp(-t * 12) * std::sin(2 * M_PI * 880 * t));
  }
  host::WriteWavFile(FileName, samples, 22050, 1);
}

class TBounceWorld : public TVornGameWorld {
 public:
  explicit TBounceWorld(TVorn2dEngine* AEngine)
      : TVornGameWorld(GetTickCount(), AEngine, 0, 0, 640, 480) {
    AddSprite("ball.bmp", 1, false, 10);
    FChime = AddSound("chime.wav");
    AddObj(true, 1, 100, 200, 40, 0, 1, -1, 0);
    SetDestination(0, 600, 200);
  }

  bool UpdateFrame(uint32_t Now) override {
    TVornGameObject& ball = *Objects[0];
    if (ball.Arrived) {
      ball.PlaySound(FChime);  // panned toward the side it bounced off
      SetDestination(0, ball.X > 320 ? 0 : 600, 200);
      std::printf("bounce at x = %d\n", ball.X);
    }
    return TVornGameWorld::UpdateFrame(Now);
  }

 private:
  int32_t FChime = -1;
};

}  // namespace

int main(int argc, char** argv) {
  examples::WriteDisc("ball.bmp", 32, clYellow);
  WriteChime("chime.wav");
  TVorn2dApp app(argc, argv, "Sound", 640, 480);
  return app.Run([](TVorn2dApp& a) {
    a.MakeWorld<TBounceWorld>();
    a.Sound("chime.wav").Play();  // the short form: the world's sound of that file
  });
}
