// The maker's decryption library, "decrypt.dll", as our own declaration. The library owns one
// instance of the class; its factory is exported under HVO_DECRYPT_INSTANCE_EXPORT and Decrypt
// is reached through the instance's table of virtual operations.
#pragma once

#if defined(_WIN32)
#define HVO_DECRYPT_CALL __stdcall
#else
#define HVO_DECRYPT_CALL
#endif

#define HVO_DECRYPT_LIBRARY_NAME "decrypt.dll"
#define HVO_DECRYPT_LIBRARY_NAME_W L"decrypt.dll"
#define HVO_DECRYPT_INSTANCE_EXPORT "HVODecryptInterface_Instance"
#define HVO_DECRYPT_INSTANCE_EXPORT_W L"HVODecryptInterface_Instance"

class HVODecryptInterface {
 public:
  // The library's instance (null when the library is not there); never deleted by the caller.
  static HVODecryptInterface* Instance();

  // Decrypts the NUL-terminated `input` into `output` and stores the number of bytes written
  // (without the terminator) in *length. Returns 1 on success, 0 on failure.
  virtual int HVO_DECRYPT_CALL Decrypt(char* input, char* output, unsigned long* length) = 0;

 protected:
  ~HVODecryptInterface() = default;
};

extern "C" {
typedef HVODecryptInterface*(HVO_DECRYPT_CALL* HVODecryptInterface_Instance_t)(void);
}
