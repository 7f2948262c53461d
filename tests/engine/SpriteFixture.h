// The sprite tests' fixture: tests/support's sprites on a started headless engine, with strips
// written as BMP files in the scratch folder.
#pragma once

#include "tests/engine/EngineFixture.h"
#include "tests/support/SpriteTest.h"
#include "tests/support/StripFiles.h"

namespace engine_test {

using test_support::ColumnColour;
using test_support::SpriteTest;
using test_support::WriteStrip;

}  // namespace engine_test
