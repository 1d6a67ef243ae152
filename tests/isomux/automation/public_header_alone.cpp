// An application has this one header and none of our others, so it has to compile by itself.
#include "vkisomux.h"
