/*
 * Checks the way from a help context or topic key, through the topics.txt beside the help index,
 * to the page shown in the viewer window. Some tests write a small help folder of their own, while
 * others use the built help and so also check its pages. The help file, the viewer and the message
 * box recorder are shared by the whole process, so the fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>

#include "HelpViewer.h"
#include "MessageBox.h"
#include "TestApp.h"

namespace {

const std::string BuiltHelp = std::string(ZORBIN2_BUILD_DIR) + "/help/index.html";

void WriteFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Gives the file name of the current page, with "#" and the anchor when there is one, such as
// "options.html#game". It is empty when no viewer is open, so comparing with a page name also
// proves that the window exists.
QString ShownPage() {
    QWidget* viewer = HelpViewerWindow();
    if (!viewer) return QString();
    auto* browser = viewer->findChild<QTextBrowser*>();
    return browser ? browser->source().fileName() + (browser->source().hasFragment() ? "#" + browser->source().fragment() : "")
                   : QString();
}

// The recorder answers mrOK in place of a real message box, which would wait for a user.
class HelpViewer : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        SetMessageBoxRecorder([this](const TMessageBoxCall& call) {
            Boxes.push_back(call);
            return mrOK;
        });
    }
    void TearDown() override {
        // The recorder goes first because its lambda holds this fixture, which is about to be
        // destroyed.
        SetMessageBoxRecorder(nullptr);
        FreeHelpViewer();
        SetHelpFile(std::string());
    }
    std::vector<TMessageBoxCall> Boxes;
};

}  // namespace

TEST_F(HelpViewer, TopicMapLookups) {
    QTemporaryDir dir;
    WriteFile(dir.filePath("index.html"), "<html><body>contents</body></html>");
    // A line holds a key, blanks and one page name; a carriage return at the end is dropped. Keys
    // 60 to 63 have pages that leave the folder, are absolute, are followed by a further word or
    // contain a backslash, and such lines count as absent.
    WriteFile(dir.filePath("topics.txt"),
              "# comment line\n"
              "50   newgame.html\r\n"
              "hpad200 contact.html#write\n"
              "\n"
              "60 ../outside.html\n"
              "61 /etc/passwd\n"
              "62 a.html extra\n"
              "63 sub\\x.html\n");
    SetHelpFile(dir.filePath("index.html").toStdString());
    const struct {
        const char* key;
        const char* page;
    } cases[] = {{"50", "newgame.html"}, {"hpad200", "contact.html#write"}, {"60", ""}, {"61", ""},
                 {"62", ""},            {"63", ""},                         {"5", ""},  {"", ""},
                 {"# comment", ""}};
    // Keys match whole: "5" does not find "50", and a comment line is no key.
    for (const auto& c : cases) EXPECT_EQ(HelpPageFor(c.key), c.page) << c.key;
}

TEST_F(HelpViewer, EveryContextOfTheProgramReachesAnExistingPageAndAnchor) {
    SetHelpFile(BuiltHelp);
    // This list is kept by hand, so a new help context is only checked once its key is added here.
    const char* keys[] = {"30",  "50",  "60",  "70",  "80",  "90",  "100", "110",  "120",  "130",  "140",
                          "150", "180", "200", "210", "220", "230", "240", "250",  "260",  "270",  "280",
                          "290", "300", "330", "340", "350", "360", "380", "390",  "400",  "410",  "420",
                          "430", "440", "450", "460", "470", "510", "550", "560",  "570",  "580",  "600",
                          "610", "620", "630", "750", "930", "1020", "1030", "1100", "1270", "1280",
                          "hpad200", "hpad930"};
    const QString folder = QString::fromStdString(std::string(ZORBIN2_BUILD_DIR) + "/help/");
    for (const char* key : keys) {
        const QString page = QString::fromStdString(HelpPageFor(key));
        ASSERT_FALSE(page.isEmpty()) << key;
        // For "options.html#game", section 0 is the file to open and section 1 the anchor, which
        // must appear in the page as id="game".
        const QString file = page.section('#', 0, 0);
        QFile f(folder + file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << key << " " << file.toStdString();
        const QString text = QString::fromUtf8(f.readAll());
        if (page.contains('#')) {
            EXPECT_TRUE(text.contains("id=\"" + page.section('#', 1) + "\"")) << key << " " << page.toStdString();
        }
    }
}

TEST_F(HelpViewer, ContextsTopicsAndContentsOpenTheirPages) {
    SetHelpFile(BuiltHelp);
    HelpContext(1270);
    EXPECT_EQ(ShownPage(), "sound.html");
    HelpJump("hpad200");
    EXPECT_EQ(ShownPage(), "contact.html");
    HelpContext(90);
    EXPECT_EQ(ShownPage(), "options.html#game");
    HelpContext(4711);  // a context the map does not know opens the contents
    EXPECT_EQ(ShownPage(), "index.html");
    HelpJump("nosuchtopic");
    EXPECT_EQ(ShownPage(), "index.html");
    HelpContents();
    EXPECT_EQ(ShownPage(), "index.html");
    ASSERT_NE(HelpViewerWindow(), nullptr);
    EXPECT_TRUE(HelpViewerWindow()->isVisible());
    // Unknown contexts and topics fall back to the contents without a message.
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(HelpViewer, MissingHelpGivesAClearMessageAndNoWindow) {
    QTemporaryDir dir;
    SetHelpFile(dir.filePath("help/index.html").toStdString());
    HelpContext(50);
    // The count is asserted because the lines below index into the list.
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Icon, miError);
    EXPECT_NE(Boxes[0].Text.find("help"), std::string::npos);
    EXPECT_NE(Boxes[0].Text.find("not found"), std::string::npos);
    EXPECT_EQ(HelpViewerWindow(), nullptr);

    // The contents exist but the mapped page does not.
    QDir().mkpath(dir.filePath("help"));
    WriteFile(dir.filePath("help/index.html"), "<html></html>");
    WriteFile(dir.filePath("help/topics.txt"), "50 gone.html\n");
    // The help file is not set again, so the files just written must be found by this call. A
    // mapped page that is missing gives a message naming it, and not the contents page.
    HelpContext(50);
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_NE(Boxes[1].Text.find("gone.html"), std::string::npos);
    EXPECT_EQ(HelpViewerWindow(), nullptr);
}

TEST_F(HelpViewer, F1InAMenuOpensTheHighlightedItemsContextElseTheMenus) {
    SetHelpFile(BuiltHelp);
    QMenu menu;
    SetHelpContext(menu.menuAction(), 1030);
    QAction* item = menu.addAction("&New...");
    // The item has its own context and the menu's action carries 1030, which serves items without
    // one. A context of 0 means none.
    SetHelpContext(item, 50);
    QAction* plain = menu.addAction("Plain");
    EnableMenuHelp(&menu);
    EXPECT_EQ(HelpContextOf(item), 50);
    EXPECT_EQ(HelpContextOf(plain), 0);
    EXPECT_EQ(HelpContextOf(nullptr), 0);

    menu.setActiveAction(item);
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // sendEvent delivers the key directly, so the menu need not be shown or have the focus.
    QApplication::sendEvent(&menu, &f1);
    EXPECT_EQ(ShownPage(), "newgame.html");

    menu.setActiveAction(plain);
    QApplication::sendEvent(&menu, &f1);
    EXPECT_EQ(ShownPage(), "menus.html#game");
}
