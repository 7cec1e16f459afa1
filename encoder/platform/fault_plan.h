// Shared by the platform implementations: decides whether an injected fault
// hits the current call (see OsSetFaultPlan).
#pragma once

#include <cstdint>

// Returns how many of bytes a write may transfer.
uint32_t FaultWriteAllowance(uint32_t bytes);
bool FaultAllocFails();
bool FaultThreadFails();
