// "decrypt.dll" stand-in: the decryption library's one instance and its factory export.
#include <windows.h>

#include <cstdio>

#include "platform/hvo_decrypt.h"
#include "sim/decrypt/decrypt_transform.h"

namespace {

// Ignores the incoming *length: `input` must be NUL-terminated and `output` must hold its length
// plus the terminator; the length reported excludes that terminator.
class Rot47Decrypt final : public HVODecryptInterface {
 public:
  int HVO_DECRYPT_CALL Decrypt(char* input, char* output, unsigned long* length) override {
    if (input == nullptr || output == nullptr) {
      std::fprintf(stderr, "decrypt stand-in: Decrypt called with a null buffer\n");
      return 0;
    }
    const size_t n = Rot47Text(input, output);
    if (length != nullptr) *length = static_cast<unsigned long>(n);
    return 1;
  }
};

// The factory hands out this one static object every time; callers never own or free it.
Rot47Decrypt g_instance;

}  // namespace

extern "C" __declspec(dllexport) HVODecryptInterface* HVO_DECRYPT_CALL
    HVODecryptInterface_Instance() {
  return &g_instance;
}
