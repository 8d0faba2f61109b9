// What std::shared_ptr needs of the C and C++ libraries, whose own copies bring exceptions and threads along.
#include <memory>

// Only asked by code built against an older library, of which the image has none.
bool std::_Sp_make_shared_tag::_S_eq(const std::type_info&) noexcept {
  return false;
}

// There are no threads.
extern "C" {
int _CRT_MT = 0;
}
