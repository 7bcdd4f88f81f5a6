/*
 * Pointers 1 to 5 map to byte offsets 1, 3, 5, 7 and 9; for example, pointer 3 gives offset 5.
 */
#include "sdk/power_table.h"

int PowerTableEntryOffset(uint8_t pointer) {
  if (pointer < 1 || pointer > 5) return -1;
  return 2 * pointer - 1;
}
