/*
 * Returns fixed gamuts; the built-in one differs from SrgbGamut only in its white x, 0.313 against
 * 0.3127.
 */
#include "colorengine/rules/standard_gamuts.h"

GamutXy BuiltInSrgbGamut() { return {0.64f, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, 0.313f, 0.329f}; }

GamutXy SrgbGamut() { return {0.64f, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, 0.3127f, 0.329f}; }

GamutXy AdobeRgbGamut() { return {0.64f, 0.33f, 0.21f, 0.71f, 0.15f, 0.06f, 0.3127f, 0.329f}; }

GamutXyY SrgbGamutXyY() {
  return {0.64f, 0.33f, 0.2126f, 0.30f, 0.60f, 0.7152f, 0.15f, 0.06f, 0.0722f, 0.3127f, 0.329f, 1};
}
