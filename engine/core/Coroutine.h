#pragma once
// The coroutine types under one name: clang 14's libc++ (the browser build) has them only as
// std::experimental.
#if __has_include(<coroutine>)
#include <coroutine>
namespace sip::co {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace sip::co
#else
#include <experimental/coroutine>
namespace sip::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace sip::co
#endif
