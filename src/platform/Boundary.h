// Where the system calls into our code (a window procedure, a toolkit's event handler), nothing
// may unwind back through the system's frames: that is undefined. Anything that still throws
// there ends the program at once, with one line saying where and why.
#pragma once

#include <cstdio>
#include <exception>
#include <new>
#include <type_traits>
#include <utility>

#if defined(__EMSCRIPTEN__)
#include <emscripten/console.h>

#include <string>
#endif

namespace korvella::platform {

// Ends the program: `where` and `why` on one line of standard error (the page's console in the
// browser), then std::terminate.
[[noreturn]] inline void Fatal(const char* where, const char* why) noexcept {
#if defined(__EMSCRIPTEN__)
    // Straight to the console: the C library's streams would bring their whole machinery into
    // the page's WebAssembly and script for this one line.
    emscripten_console_error((std::string("korvella: fatal: ") + where + ": " + why).c_str());
#else
    std::fputs("korvella: fatal: ", stderr);
    std::fputs(where, stderr);
    std::fputs(": ", stderr);
    std::fputs(why, stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
#endif
    std::terminate();
}

// Runs `body` and returns what it returns; an exception ends the program through Fatal.
// Built without exceptions (the browser build), whatever would throw ends the program where it
// happens, and `body` simply runs.
template <typename TBody>
auto Guarded(const char* where, TBody&& body) noexcept -> std::invoke_result_t<TBody> {
#if !defined(__cpp_exceptions)
    static_cast<void>(where);
    return std::forward<TBody>(body)();
#else
    try {
        return std::forward<TBody>(body)();
    } catch (const std::bad_alloc&) {
        Fatal(where, "out of memory");
    } catch (const std::exception& e) {
        Fatal(where, e.what());
    } catch (...) {
        Fatal(where, "unknown exception");
    }
#endif
}

}  // namespace korvella::platform
