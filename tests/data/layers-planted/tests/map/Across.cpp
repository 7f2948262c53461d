// Planted: a fixture of another layer's tests.
#include <gtest/gtest.h>

#include "tests/engine/EngineFixture.h"
#include "tests/support/HeadlessFixture.h"
