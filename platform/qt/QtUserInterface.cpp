#include "platform/qt/QtUserInterface.h"
