#pragma once

#include "baseclasses/class_factory.h"

// The classes that the module serves: the filter, then its settings page and its about page.
std::span<const CFactoryTemplate> ModuleClasses();
