// hello_window: a window with a line of text in it, the shortest program on the engine.
#include "engine/Vorn2dApp.h"

int main(int argc, char** argv) {
  TVorn2dApp app(argc, argv, "Hello window", 640, 480);
  return app.Run([](TVorn2dApp& a) { a.World().AddText("Hello from Vorn2d!", clWhite, 250, 230); });
}
