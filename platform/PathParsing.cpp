#include "platform/PathParsing.h"
