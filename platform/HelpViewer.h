#pragma once
// Help: our own HTML pages in a folder beside the program, shown in one viewer window.
// The folder holds the contents page and "topics.txt", which maps each help context number
// and topic name to a page ("50 newgame.html", "hpad200 contact.html#write").
#include <cstdint>
#include <functional>
#include <string>

class QAction;
class QMenu;
class QWidget;

// The contents page; its folder holds the other pages and the topic map.
void SetHelpFile(const std::string& contentsPage);
const std::string& HelpFile();

void HelpContents();
void HelpContext(int32_t context);
void HelpJump(const std::string& topic);

// The page (with its anchor, if any) that the topic map gives a context number or topic
// name; empty when the map has no such entry or cannot be read.
std::string HelpPageFor(const std::string& key);

// F1 anywhere in the widget's window opens help at the context of the focused control, else of
// the nearest widget around it that has one, else of the window itself.
void SetHelpContext(QWidget* widget, int32_t context);
// The window's own context where its state decides it (the page it shows), asked at each F1.
void SetHelpContext(QWidget* window, std::function<int32_t()> context);
// The context F1 opens while the item is highlighted in its menu (see EnableMenuHelp).
void SetHelpContext(QAction* action, int32_t context);
int32_t HelpContextOf(const QAction* action);  // 0 when none
// Lets F1 in the menu open help at the highlighted item's context, or at the menu's own.
void EnableMenuHelp(QMenu* menu);

// The viewer window, nullptr until help has been shown; freed before the application ends.
QWidget* HelpViewerWindow();
void FreeHelpViewer();
