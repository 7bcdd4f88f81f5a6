// The colour engine's mapping of a colour-profile type code to the value its callers use.
#pragma once

// Codes 0 to 14 map to 2, 3, 5, 1, 2, 2, 3, 4, 2, 3, 6, 5, 0, 7, 8; any other code to 0.
int MapColorProfileTypeCode(int type);
