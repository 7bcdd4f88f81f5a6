// The places where the colour-space data framework meets the machine, each replaceable by a
// test: the executable's folder the sources search, the start of a loader thread, the factory
// of a display's data source and the load of the maker's colour-space library.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "sdk/seam.h"

namespace HVOSDK {
class IDisplay;
}
class CColorDataObject;

// The folder of the running executable, with a trailing backslash.
using ColorDataFolderQuery = std::function<std::string()>;
Seam<ColorDataFolderQuery>& ColorDataFolderSeam();

// Starts a thread that runs routine(parameter) at once, with default security and stack size;
// its handle, or null when no thread could be created.
using LoaderThreadStart = std::function<HANDLE(LPTHREAD_START_ROUTINE routine, void* parameter)>;
Seam<LoaderThreadStart>& LoaderThreadStartSeam();

// Makes the data source of a display (CreateColorSpaceData unless a test replaced it).
using ColorDataSourceFactory =
    std::function<std::unique_ptr<CColorDataObject>(HVOSDK::IDisplay& owner)>;
Seam<ColorDataSourceFactory>& ColorDataSourceFactorySeam();

// Loads the library at this full path (LoadLibraryExA with the altered search path, so that the
// library's own folder serves its imports); its handle, or null.
using ColorLibraryLoad = std::function<HMODULE(const std::string& path)>;
Seam<ColorLibraryLoad>& ColorLibraryLoadSeam();
