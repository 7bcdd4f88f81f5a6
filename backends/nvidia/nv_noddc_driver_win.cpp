/*
 * The colour side of the NVIDIA back-end. DisplayIdOf turns a display's port record into an NVAPI
 * display id, using the card from the port key and the output mask. GetDisplayGamut reads the
 * colour record and encodes it as a message. Both setters decode their input into an
 * NvColorMessage and share WriteColorRecord, and SetGammaRamp takes the same path as the message
 * setter. NVAPI failures are logged with their status text.
 */
#include "backends/nvidia/color/nv_color_message.h"
#include "backends/nvidia/nv_display.h"
#include "backends/nvidia/nv_noddc_driver.h"
#include "sdk/sdk_log.h"

// A derived combined back-end sets its own name afterwards.
CNVNODDCDriver::CNVNODDCDriver() { SetApiName("NV3 NODDC API"); }

CNVNODDCDriver::~CNVNODDCDriver() = default;

int CNVNODDCDriver::GetDriverInfo(DriverInfo* info) {
  FillDriverInfo(info, kCapabilityFlags);
  return 1;
}

bool CNVNODDCDriver::DisplayIdOf(CDisplay* display, nvapi::DisplayId* id) {
  CNVDisplay* nv = nullptr;
  NVPortInfo port;
  if (!ReadPortInfo(display, &nv, &port, "CNVNODDCDriver::DisplayIdOf")) return false;
  // The low 16 bits of the port key hold the card: key 0x20001 gives card 1, which is gpus_[0].
  const nvapi::PhysicalGpuHandle gpu = GpuOfCard(port.portNo & 0xFFFF);
  if (gpu == nullptr) return false;
  *id = 0;
  return Nvapi().GetDisplayIdFromGpuAndOutputId(gpu, port.outputMask, id) == nvapi::kOk;
}

void CNVNODDCDriver::LogStatus(nvapi::Status status) {
  SdkPrint("[%s][%s] error code: %d\n", ApiName().c_str(), StatusText(status).c_str(),
           static_cast<int>(status));
}

bool CNVNODDCDriver::GetDisplayGamut(CDisplay* display, std::string* reply) {
  SdkPrint("[CNVNODDCDriver::GetDisplayGamut] Get method\n");
  // Zeroed, so a display without an id still gets a reply encoding zeros.
  NvColorRecordImage image{};
  bool read = false;
  nvapi::DisplayId id = 0;
  if (DisplayIdOf(display, &id)) {
    nvapi::ColorRecord record{};
    record.version = nvapi::kColorRecordVersion;
    const nvapi::Status status = Nvapi().GetColorRecord(id, &record);
    if (status != nvapi::kOk) {
      LogStatus(status);
    } else {
      read = true;
    }
    // The record is converted whether or not the read succeeded.
    image = ToImage(record);
  }
  if (reply != nullptr) *reply = EncodeColorMessage(image);
  return read;
}

int CNVNODDCDriver::WriteColorRecord(CDisplay* display, const NvColorMessage& message) {
  nvapi::DisplayId id = 0;
  if (!DisplayIdOf(display, &id)) return 0;
  nvapi::ColorRecord record = ToNvapiRecord(message);
  const nvapi::Status status = Nvapi().SetColorRecord(id, &record);
  if (status != nvapi::kOk) {
    LogStatus(status);
    return 0;
  }
  return 1;
}

int CNVNODDCDriver::SetDisplayGamut(CDisplay* display, const std::string& record) {
  SdkPrint("[CNvDriver::SetDisplayGamut] Set method\n");
  NvColorMessage message;
  // A record that NvImageFromBytes refuses is logged with its size and the expected image size,
  // and nothing is written.
  if (!NvImageFromBytes(reinterpret_cast<const uint8_t*>(record.data()), record.size(),
                        &message.image)) {
    SdkPrint("[%s][CNVNODDCDriver::SetDisplayGamut] a record of %u bytes refused: it has %u\n",
             ApiName().c_str(), static_cast<unsigned>(record.size()),
             static_cast<unsigned>(sizeof(NvColorRecordImage)));
    return 0;
  }
  return WriteColorRecord(display, message);
}

int CNVNODDCDriver::SetDisplayGamutWithLut(CDisplay* display, std::string* data) {
  SdkPrint("[CNvDriver::SetDisplayGamut] Set method\n");
  NvColorMessage message;
  // A null message is refused before decoding.
  if (data == nullptr || !DecodeColorMessage(*data, &message)) {
    SdkPrint("[%s][CNVNODDCDriver::SetDisplayGamutWithLut] a message of %u bytes refused\n",
             ApiName().c_str(), data != nullptr ? static_cast<unsigned>(data->size()) : 0u);
    return 0;
  }
  return WriteColorRecord(display, message);
}

int CNVNODDCDriver::SetGammaRamp(CDisplay* display, std::string* ramp) {
  // The ramp string is taken as a colour message with both tables.
  return SetDisplayGamutWithLut(display, ramp);
}
