#include <cstdio>

#include "engine/core/Engine.h"

int main() {
  tw::Engine engine;
  for (int i = 0; i < 600; ++i) engine.frame(1.0f / 60.0f);
  std::printf("frames=%lld\n", static_cast<long long>(engine.framesRun()));
  return 0;
}
