// Lock base of the SDK: an object that owns one unnamed, re-entrant Windows mutex.
#pragma once

#include <windows.h>

class IWaitableObject {
 public:
  virtual ~IWaitableObject() = default;
  virtual int Lock() = 0;
  virtual int LockTimeout(int milliseconds) = 0;
  virtual int Unlock() = 0;
};

class CWaitableObject : public IWaitableObject {
 public:
  CWaitableObject();
  ~CWaitableObject() override;
  CWaitableObject(const CWaitableObject&) = delete;
  CWaitableObject& operator=(const CWaitableObject&) = delete;

  // Waits for the mutex without time-out; returns the wait result.
  int Lock() override;
  // Waits at most `milliseconds`; returns WAIT_OBJECT_0, WAIT_TIMEOUT or WAIT_ABANDONED.
  int LockTimeout(int milliseconds) override;
  // Releases the mutex once; nonzero on success.
  int Unlock() override;

 private:
  HANDLE mutex_;
};

// Holds a lock for the lifetime of the guard, so every exit path releases it.
class CScopedLock {
 public:
  explicit CScopedLock(IWaitableObject* object) : object_(object) { object_->Lock(); }
  ~CScopedLock() { object_->Unlock(); }
  CScopedLock(const CScopedLock&) = delete;
  CScopedLock& operator=(const CScopedLock&) = delete;

 private:
  IWaitableObject* object_;
};
