// A two-way binding to one model value: a getter and a setter that the view that places a control
// hands to it.
#pragma once

#include <functional>

namespace quillmark::ui {

template <typename T>
struct Binding {
    std::function<T()> get;
    std::function<void(T)> set;
};

}  // namespace quillmark::ui
