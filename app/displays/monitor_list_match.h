// Which monitor record belongs to a monitor device. A monitor device's name is its adapter's
// device name, a backslash and the monitor's own part ("\\.\DISPLAY1\Monitor0"); the record
// of the adapter's monitor carries the adapter's device name ("\\.\DISPLAY1").
#pragma once

#include <string>
#include <vector>

// The adapter part of a monitor device's name: everything before its last backslash; empty
// when the name has none.
std::wstring AdapterPartOf(const std::wstring& monitorDeviceName);

// The index of the first of `recordDeviceNames` that equals the adapter part of
// `monitorDeviceName`, or -1. An empty adapter part matches nothing.
int MatchMonitorRecord(const std::wstring& monitorDeviceName,
                       const std::vector<std::wstring>& recordDeviceNames);
