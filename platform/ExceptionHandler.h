#pragma once
// The application's default handler: an exception that no handler takes ends only the event
// it happened in and is shown in a message box. No exception crosses Qt's event dispatch.
#include <exception>
#include <stdexcept>

// The message followed by "." (unless it already ends a sentence), with the application's
// title as caption and the error icon.
void ShowException(const std::exception& e);

template <class F>
void Guarded(F&& f) noexcept {
    try {
        f();
    } catch (const std::exception& e) {
        ShowException(e);
    } catch (...) {
        ShowException(std::runtime_error("Unexpected error"));
    }
}
