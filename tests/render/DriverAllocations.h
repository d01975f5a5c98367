#pragma once
// Mesa's GL driver keeps allocations it never frees (shader compiler caches, config strings).
// Under LeakSanitizer, tests that open a window ignore allocations made while one of these is
// alive, so the driver's leftovers do not fail the run; our own data code is leak-checked by
// the headless tests.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
struct DriverAllocations {
  DriverAllocations() { __lsan_disable(); }
  ~DriverAllocations() { __lsan_enable(); }
  DriverAllocations(const DriverAllocations&) = delete;
  DriverAllocations& operator=(const DriverAllocations&) = delete;
};
#else
struct DriverAllocations {
  DriverAllocations() {}  // user-provided, so a scoped instance is not an unused variable
};
#endif
