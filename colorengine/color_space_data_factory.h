// CreateColorSpaceData: the data source of one display, chosen by the files in or below the
// executable's folder (color_source_choice.h).
#pragma once

#include <memory>
#include <string>

#include "colorengine/color_data_object.h"
#include "colorengine/rules/color_source_choice.h"

// The source kind the files below `folder` choose, with the ini-name pool as it stands.
ColorSourceKind ChooseColorSourceIn(const std::string& folder);

// A new source for `owner`: the ini source when a free pool name exists as a file, else the
// binary source for "ct.dat", else the library source for "colorspacedata.dll", else the
// source without data, with a log line naming the folder (its end, when the whole path does not
// fit the line). Each file counts only under its own name (FindDataFileBelow); the folder is the
// one ColorDataFolderSeam gives.
std::unique_ptr<CColorDataObject> CreateColorSpaceData(HVOSDK::IDisplay& owner);
