#pragma once
// The platform's standard exception box. Every screen handler connected to a
// signal goes through guard(): an exception must never unwind into Qt's event
// loop (Qt cannot carry it and the program would end); the user sees its text
// in an error box instead, and the program goes on.
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace ui {

// The language index of the error box (0/1 Portuguese, 2 English, 3 Spanish).
// The session points it at the logged-in user's language; 1 until then.
extern std::function<int()> currentLanguageIndex;

// Runs `f`; db::SilentAbort ends it quietly, any other exception shows its
// text in an error box.
void runGuarded(const std::function<void()>& f);

namespace detail {

template <class F>
class Guarded {
public:
    explicit Guarded(F f) : f_(std::move(f)) {}

    // Takes as many leading arguments of a signal as `f` accepts, so a
    // handler without parameters can be connected to clicked(bool) and the
    // like. Qt probes this operator to count the arguments it passes.
    template <class... Args, std::enable_if_t<std::is_invocable_v<F&, Args...>, int> = 0>
    void operator()(Args&&... args)
    {
        runGuarded([&] { f_(std::forward<Args>(args)...); });
    }

private:
    F f_;
};

} // namespace detail

template <class F>
auto guard(F f)
{
    return detail::Guarded<F>(std::move(f));
}

} // namespace ui
