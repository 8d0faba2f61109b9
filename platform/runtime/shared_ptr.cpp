// The one function that std::make_shared needs of the C++ library, whose own copy brings exceptions along.
#include <memory>

// Only asked by code built against an older library, of which the image has none.
bool std::_Sp_make_shared_tag::_S_eq(const std::type_info&) noexcept {
  return false;
}
