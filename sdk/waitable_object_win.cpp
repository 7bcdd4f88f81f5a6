/*
 * Wraps one unnamed Windows mutex: Lock and LockTimeout return the raw wait result, and Unlock
 * returns 1 when the release succeeds and 0 otherwise.
 */
#include "sdk/waitable_object.h"

CWaitableObject::CWaitableObject() : mutex_(CreateMutexA(nullptr, FALSE, nullptr)) {}

CWaitableObject::~CWaitableObject() {
  if (mutex_ != nullptr) CloseHandle(mutex_);
}

int CWaitableObject::Lock() { return static_cast<int>(WaitForSingleObject(mutex_, INFINITE)); }

int CWaitableObject::LockTimeout(int milliseconds) {
  return static_cast<int>(WaitForSingleObject(mutex_, static_cast<DWORD>(milliseconds)));
}

int CWaitableObject::Unlock() { return ReleaseMutex(mutex_) ? 1 : 0; }
