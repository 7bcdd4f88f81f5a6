#include "sdk/capstring.h"

CCapstring* g_capstring = nullptr;
