// Locked increments and loads on plain record fields, so that records stay
// trivially copyable and can be zeroed as a whole.
#pragma once

#include <cstdint>

inline void AtomicIncrement8(uint8_t *p) { __atomic_fetch_add(p, 1, __ATOMIC_SEQ_CST); }
inline void AtomicDecrement8(uint8_t *p) { __atomic_fetch_sub(p, 1, __ATOMIC_SEQ_CST); }
inline uint8_t AtomicLoad8(const uint8_t *p) { return __atomic_load_n(p, __ATOMIC_SEQ_CST); }
inline int32_t AtomicLoad32(const int32_t *p) { return __atomic_load_n(p, __ATOMIC_SEQ_CST); }
inline void AtomicStore32(int32_t *p, int32_t v) { __atomic_store_n(p, v, __ATOMIC_SEQ_CST); }
// Returns true when the flag was clear and is now set by the caller.
inline bool AtomicTrySet8(uint8_t *p) { return __atomic_exchange_n(p, uint8_t{1}, __ATOMIC_ACQUIRE) == 0; }
inline void AtomicClear8(uint8_t *p) { __atomic_store_n(p, uint8_t{0}, __ATOMIC_RELEASE); }
