// Whether the tests run under a sanitizer (address or thread). Its slowness is not the program's: a
// test that bounds a time or a share of the processor checks there what happened (counts, order) and
// leaves the speed to the benchmarks.
#pragma once

namespace testapp
{

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

} // namespace testapp
