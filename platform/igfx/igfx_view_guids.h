// The GUIDs that name the Intel driver's view and extended-colour-block records
// (igfx_view_records.h) in its data-block methods.
#pragma once

#include <windows.h>

namespace igfx {

// {CEB7E9C6-00BF-4985-BBF0-917D8FD9BB59}: the current view, method 4.
constexpr GUID kCurrentViewGuid = {
    0xCEB7E9C6, 0x00BF, 0x4985, {0xBB, 0xF0, 0x91, 0x7D, 0x8F, 0xD9, 0xBB, 0x59}};
// {BC51E8BC-3A25-402E-9D20-4C3FC4E68BF2}: the view configuration, methods 43 and 44.
constexpr GUID kViewConfigurationGuid = {
    0xBC51E8BC, 0x3A25, 0x402E, {0x9D, 0x20, 0x4C, 0x3F, 0xC4, 0xE6, 0x8B, 0xF2}};
// {6D4C394C-D7F8-4123-8483-6B723C537414}: the configuration list, method 43.
constexpr GUID kConfigurationListGuid = {
    0x6D4C394C, 0xD7F8, 0x4123, {0x84, 0x83, 0x6B, 0x72, 0x3C, 0x53, 0x74, 0x14}};
// {381ECED3-EFF1-4DF2-B560-6648E352B18E}: the display activation, method 11.
constexpr GUID kDisplayActivationGuid = {
    0x381ECED3, 0xEFF1, 0x4DF2, {0xB5, 0x60, 0x66, 0x48, 0xE3, 0x52, 0xB1, 0x8E}};
// {AC8A94D8-1B95-4292-82BF-4064129B1622}: the extended colour block, methods 45 and 46.
constexpr GUID kExtendedBlockGuid = {
    0xAC8A94D8, 0x1B95, 0x4292, {0x82, 0xBF, 0x40, 0x64, 0x12, 0x9B, 0x16, 0x22}};

}  // namespace igfx
