#pragma once
// <coroutine>, or the pre-standard header where the standard library still only has that one
// (the web build's libc++ 13): the names the engine uses are brought into std so one spelling
// serves both.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
