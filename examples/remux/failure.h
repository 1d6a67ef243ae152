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

// "<action>: <what it means>".
std::string Describe(HRESULT hr, const std::string& action);
// If `hr` is a failure, throws that.
void Check(HRESULT hr, const std::string& action);
