/*
 * Runs the tests inside COM's multithreaded apartment, with a scratch root that is destroyed after
 * COM is closed.
 */
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "support/scratch.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const ScratchRoot scratch;
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  const int result = RUN_ALL_TESTS();
  CoUninitialize();
  return result;
}
