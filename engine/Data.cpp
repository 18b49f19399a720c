#include "engine/Data.h"
