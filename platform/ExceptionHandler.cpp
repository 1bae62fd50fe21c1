/*
 * Shows an exception's message in an error box, adding a full stop where needed.
 */
#include "ExceptionHandler.h"

#include <string>

#include "MessageBox.h"

void ShowException(const std::exception& e) {
    std::string text = e.what();
    if (!text.empty() && text.back() != '.' && text.back() != '!' && text.back() != '?') text += '.';
    ShowMessageBox(text, miError);
}
