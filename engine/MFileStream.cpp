#include "engine/MFileStream.h"
