#pragma once
// The C++20 coroutine library names, from <coroutine> where the standard
// library has it, else from <experimental/coroutine> (the libc++ of the
// browser toolchain), where the compiler finds them just the same.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
