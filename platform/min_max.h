#pragma once
// The larger and the smaller of two values of possibly different types, in the common type
// of both (an int and a double give a double). Header only: the companion programs use it
// without linking the logger's library.

namespace CommonWithVemb {

template <class A, class B>
auto MaxOf(A a, B b) -> decltype(a + b) {
    return a > b ? a : b;
}

template <class A, class B>
auto MinOf(A a, B b) -> decltype(a + b) {
    return a < b ? a : b;
}

}  // namespace CommonWithVemb
