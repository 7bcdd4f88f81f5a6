// The Windows calls of the service back-end, in three small tables (the service control
// manager, the named pipes, SetupAPI's monitor class), and the pipe wait, each behind a seam so
// that tests can put their own in place. The product reads them through
// ServiceControlSeam().Current() and so on.
#pragma once

#include <windows.h>
#include <setupapi.h>

#include "sdk/seam.h"

struct ServiceControlCalls {
  SC_HANDLE(WINAPI* openManager)(LPCSTR machine, LPCSTR database, DWORD access);
  SC_HANDLE(WINAPI* openService)(SC_HANDLE manager, LPCSTR name, DWORD access);
  BOOL(WINAPI* control)(SC_HANDLE service, DWORD code, LPSERVICE_STATUS status);
  BOOL(WINAPI* queryStatusEx)
  (SC_HANDLE service, SC_STATUS_TYPE level, LPBYTE buffer, DWORD size, LPDWORD needed);
  BOOL(WINAPI* closeHandle)(SC_HANDLE handle);
};
Seam<ServiceControlCalls>& ServiceControlSeam();

struct ServicePipeCalls {
  HANDLE(WINAPI* createFile)
  (LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
   DWORD flags, HANDLE templateFile);
  BOOL(WINAPI* waitNamedPipe)(LPCSTR name, DWORD timeoutMs);
  BOOL(WINAPI* setHandleState)(HANDLE pipe, LPDWORD mode, LPDWORD maxCount, LPDWORD timeout);
  BOOL(WINAPI* serverProcessId)(HANDLE pipe, PULONG processId);
  BOOL(WINAPI* transact)
  (HANDLE pipe, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize, LPDWORD read,
   LPOVERLAPPED overlapped);
  BOOL(WINAPI* cancelIo)(HANDLE pipe, LPOVERLAPPED overlapped);
  BOOL(WINAPI* overlappedResult)(HANDLE pipe, LPOVERLAPPED overlapped, LPDWORD done, BOOL wait);
  BOOL(WINAPI* closeHandle)(HANDLE handle);
};
Seam<ServicePipeCalls>& ServicePipeSeam();

// How long a pipe is waited for: a busy pipe to take the call, a transaction to be answered.
Seam<DWORD>& ServicePipeWaitSeam();

struct MonitorDeviceCalls {
  HDEVINFO(WINAPI* getClassDevs)
  (const GUID* classGuid, PCSTR enumerator, HWND parent, DWORD flags, HDEVINFO set, PCSTR machine,
   PVOID reserved);
  BOOL(WINAPI* enumDeviceInfo)(HDEVINFO set, DWORD index, PSP_DEVINFO_DATA info);
  BOOL(WINAPI* getRegistryProperty)
  (HDEVINFO set, PSP_DEVINFO_DATA info, DWORD property, PDWORD type, PBYTE buffer, DWORD size,
   PDWORD required);
  HKEY(WINAPI* openDevRegKey)
  (HDEVINFO set, PSP_DEVINFO_DATA info, DWORD scope, DWORD profile, DWORD keyType, REGSAM access);
  BOOL(WINAPI* destroyList)(HDEVINFO set);
};
Seam<MonitorDeviceCalls>& MonitorDeviceSeam();
