// The monitor PnP codes filled from the Windows display enumeration.
#pragma once

// Clears the table and stores the code of every active monitor that is not a mirroring
// driver, by the display number of its adapter (monitor_pnp_codes.h). The adapters, monitors
// and monitor count come from the SDK's system-query table.
void FillMonitorPnpCodesFromSystem();
