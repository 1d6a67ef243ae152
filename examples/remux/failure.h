// How a run fails: with one line for the user. The filters themselves answer HRESULTs.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/platform.h"

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct UsageError : Failure {
  using Failure::Failure;
};

// If `hr` is a failure, throws "<action>: <what it means>".
void Check(HRESULT hr, const std::string& action);
