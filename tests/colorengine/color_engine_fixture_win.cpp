/*
 * Implements the pieces the colour-engine tests share. MapColorSource is a CColorDataObject whose
 * DataLoadThread copies a SourceRecipe into the base's maps, optionally after waiting at a gate
 * event, and whose read methods note whether they ran before that copy finished.
 * ScopedMapSourceFactory replaces the data-source factory seam so that every source made is a
 * MapColorSource. InitializeOnThread and InitializeWithin run Initialize on a thread of their own
 * with a time limit. ColorEngineTest points the data-folder seam at a temporary folder and sets
 * the display's cache index.
 */
#include "tests/colorengine/color_engine_fixture_win.h"

#include "colorengine/rules/ini_name_pool.h"

MapColorSource::MapColorSource(HVOSDK::IDisplay& owner, const SourceRecipe& recipe)
    : CColorDataObject(owner), recipe_(recipe) {
  ReadOwnerPnpId(owner);
}

bool MapColorSource::GetNativeGamut(GamutXy* out) {
  // Without a gamut, false is returned and *out is left as it was.
  if (!recipe_.hasGamut) return false;
  *out = recipe_.gamut;
  return true;
}

int MapColorSource::DataLoadThread() {
  // Kept so that a test can tell which thread ran the loader.
  loaderThread = GetCurrentThreadId();
  if (recipe_.gate != nullptr) {
    // atGate tells the test that the loader has reached the gate. The wait's result is ignored, so
    // after 20000 ms the loader fills the maps anyway.
    SetEvent(recipe_.atGate);
    WaitForSingleObject(recipe_.gate, 20000);
  }
  sourceName_ = recipe_.sourceName;
  colorSpaces_ = recipe_.colorSpaces;
  colorProfiles_ = recipe_.colorProfiles;
  gamutNames_ = recipe_.gamutNames;
  rampNames_ = recipe_.rampNames;
  profileNames_ = recipe_.profileNames;
  dataAvailable_ = recipe_.reportsData;
  // Set only after every field is copied, so a read made during the copy still counts as one made
  // before the loader finished.
  finished_ = true;
  // When signals is false the loader still returns and finished_ is still set; only the loader
  // event is left unsignalled.
  if (recipe_.signals) SignalLoaderEvent();
  return 1;
}

bool MapColorSource::GetColorSpaceMap(ColorSpaceMap& out) {
  // Each overridden read notes an early read first, then forwards to the base unchanged.
  NoteRead();
  return CColorDataObject::GetColorSpaceMap(out);
}

bool MapColorSource::GetColorProfileMap(ColorSpaceMap& out) {
  NoteRead();
  return CColorDataObject::GetColorProfileMap(out);
}

bool MapColorSource::GetGamutNames(std::vector<std::string>& out) {
  NoteRead();
  return CColorDataObject::GetGamutNames(out);
}

bool MapColorSource::IsDataAvailable() {
  NoteRead();
  return CColorDataObject::IsDataAvailable();
}

ScopedMapSourceFactory::ScopedMapSourceFactory()
    : factory_(ColorDataSourceFactorySeam(), [this](HVOSDK::IDisplay& owner) {
        auto source = std::make_unique<MapColorSource>(owner, recipe);
        last = source.get();
        return std::unique_ptr<CColorDataObject>(std::move(source));
      }) {}

InitializeOnThread::InitializeOnThread(ColorMathDisplay& engine)
    : returned_(CreateEventA(nullptr, TRUE, FALSE, nullptr)), thread_([this, &engine] {
        engine.Initialize(0);
        SetEvent(returned_);
      }) {}

InitializeOnThread::~InitializeOnThread() {
  // join blocks until Initialize returns, even after ReturnedWithin has timed out.
  thread_.join();
  CloseHandle(returned_);
}

bool InitializeOnThread::ReturnedWithin(DWORD ms) const {
  return WaitForSingleObject(returned_, ms) == WAIT_OBJECT_0;
}

bool InitializeWithin(ColorMathDisplay& engine, int displayIndex, DWORD ms) {
  InitializeOnThread run(engine);
  const bool inTime = run.ReturnedWithin(ms);
  if (!inTime) {
    // The named event only exists if something created it. When it does not, nothing is signalled
    // and the join in run's destructor waits for Initialize as it is.
    const HANDLE event = OpenEventA(EVENT_ALL_ACCESS, FALSE, LoaderEventName(displayIndex).c_str());
    if (event != nullptr) {
      SetEvent(event);
      CloseHandle(event);
    }
  }
  return inTime;
}

// The ini-name pool is replaced by an empty list, and the data folder resolves to the temporary
// folder with a trailing backslash.
ColorEngineTest::ColorEngineTest()
    : pool_(g_iniNamePool, {}),
      folderSeam_(ColorDataFolderSeam(), [this] { return folder_.path() + "\\"; }) {
  // Index 3 is also the index the loader-event name is built from in the helpers.
  display_.SetCacheIndex(kDisplayIndex);
}

ColorSpaceRecord RecordWithRamp(std::uint16_t entry, std::uint16_t type) {
  ColorSpaceRecord record{};
  // For example, RecordWithRamp(257, 5) gives every entry of every channel the value 257 and the
  // profile type 5.
  for (auto& channel : record.ramp.channel) {
    for (auto& value : channel) value = entry;
  }
  record.profile.Type = type;
  return record;
}
