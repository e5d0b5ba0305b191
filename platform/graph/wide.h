#pragma once

// Private to the kit: integers of 128 bits, for the exact products of the outline, arc and
// line tests at any radius or length. The compiler's own where it has them (64-bit
// targets); Boost's fixed-width ones on 32-bit targets (i386, armhf), which have none.
#ifdef __SIZEOF_INT128__
namespace graph::detail {
using Wide = __int128;
using UWide = unsigned __int128;
}  // namespace graph::detail
#else
#include <boost/multiprecision/cpp_int.hpp>
namespace graph::detail {
using Wide = boost::multiprecision::int128_t;
using UWide = boost::multiprecision::uint128_t;
}  // namespace graph::detail
#endif
