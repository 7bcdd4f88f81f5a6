// The product's list of vendor back-ends. A program that links them calls this once at
// start-up, before anything enumerates displays; the SDK itself never does.
#pragma once

class CDriverRegistry;

// Each vendor enters its combined, no-DDC/CI and DDC/CI classes under their three names; the
// service back-end enters itself with registry.RegisterService.
void RegisterProductDrivers(CDriverRegistry& registry);
