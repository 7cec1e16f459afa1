// The library's allocator: 32-byte aligned blocks from a private heap, and
// owner objects allocated together with all their buffers in one staggered
// block. Process-wide and unguarded: instances are created and freed by one
// thread at a time.
#pragma once

#include <cstdint>

// Null for a size of 0 or 0xFFFFFFFF or when the heap has no room.
void *AlignedAlloc(uint32_t size);
void AlignedFree(void *p);

// Appends a reservation: *slot receives the buffer's address when the next
// AllocateWithReserved succeeds. Returns false when the list could not grow
// or the running total would overflow (the pending list is then dropped).
bool ReserveBuffer(void **slot, uint32_t size);
// One AlignedAlloc for the owner and every pending reservation; freeing the
// owner with AlignedFree frees them all. Null on failure (slots untouched).
void *AllocateWithReserved(uint32_t ownerSize);
// Drops the pending reservations without allocating.
void CancelReservations();
