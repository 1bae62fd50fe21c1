#pragma once
// Message boxes with the application's title as caption; a recorder replaces them in tests.
#include <functional>
#include <string>

enum TMsgIcon { miNone, miError, miInformation, miWarning, miQuestion };
enum TMsgButtons { mbOK, mbOKCancel, mbYesNo, mbYesNoCancel };
enum TMsgResult { mrOK = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

struct TMessageBoxCall {
    std::string Text;
    std::string Caption;
    TMsgIcon Icon;
    TMsgButtons Buttons;
};

// Text and caption are UTF-8 (a path goes in through PathText); an empty caption means the
// application's title.
TMsgResult ShowMessageBox(const std::string& text, TMsgIcon icon = miNone, TMsgButtons buttons = mbOK,
                          const std::string& caption = std::string());

// While a recorder is set, no box is shown: the recorder gets the call and gives the answer.
using TMessageBoxRecorder = std::function<TMsgResult(const TMessageBoxCall&)>;
void SetMessageBoxRecorder(TMessageBoxRecorder recorder);

// The application's title ("Zorbin 2" once the program has started).
std::string ApplicationTitle();
