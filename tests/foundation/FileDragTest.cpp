/*
 * Sends synthetic Qt drag and drop events to a widget and checks how a TFileDrag built on that
 * widget answers them. Files builds the payload, DragAccepted delivers the entry and returns the
 * verdict, and Drop sends an entry followed by the drop itself. QApplication::sendEvent delivers
 * synchronously, so a test can look at the lists and the OnDrop counter as soon as a helper
 * returns.
 */
#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "FileDrag.h"
#include "TestApp.h"

namespace {

class TKeyCounter : public QWidget {
public:
    int Keys = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++Keys; }
};

// The caller owns the result and must keep it alive while events point to it, since Qt events
// don't take ownership of their payload. The URLs in more are appended unchanged after the local
// paths, so a test can mix in remote ones.
QMimeData* Files(const QStringList& paths, const QList<QUrl>& more = {}) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& p : paths) urls.push_back(QUrl::fromLocalFile(p));
    urls += more;
    data->setUrls(urls);
    return data;
}

bool DragAccepted(QWidget& w, const QMimeData* data) {
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    return enter.isAccepted();
}

// A drop always follows the drag's entry, as on a real desktop.
void Drop(QWidget& w, const QMimeData* data) {
    // The verdict is dropped here: the drop goes out even after a refused entry, so a refused
    // payload is also tested at the drop.
    DragAccepted(w, data);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &drop);
}

}  // namespace

TEST(FileDrag, DropFillsTheThreeListsInOrderAndFiresOnce) {
    TestApp();
    QWidget window;
    TFileDrag drag(&window);
    EXPECT_FALSE(drag.EnableDrop());  // a new component starts switched off
    drag.SetEnableDrop(true);
    EXPECT_TRUE(window.acceptDrops());
    int fired = 0;
    drag.OnDrop = [&](TFileDrag* sender) {
        EXPECT_EQ(sender, &drag);
        ++fired;
    };
    const QString longName = QString(140, 'n') + ".gub";
    // Four URLs go in and three files come out, because the https URL is no local file and is left
    // out of the lists.
    std::unique_ptr<QMimeData> data(
        Files({"/games/levels/my.level.zb2", "/games/v1.2/readme", "/tmp/" + longName},
              {QUrl("https://example.org/x.gub")}));
    EXPECT_TRUE(DragAccepted(window, data.get()));
    Drop(window, data.get());
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(drag.FileCount(), 3);
    const std::vector<std::string> full = {"/games/levels/my.level.zb2", "/games/v1.2/readme",
                                           "/tmp/" + longName.toStdString()};
    const std::vector<std::string> bare = {"my.level.zb2", "readme", longName.toStdString()};
    // The extension is what follows the first dot of the bare name, so my.level.zb2 gives
    // level.zb2. The dot in the folder v1.2 doesn't count, which leaves readme with an empty entry
    // that keeps the lists aligned.
    const std::vector<std::string> ext = {"level.zb2", "", "gub"};
    EXPECT_EQ(drag.NameWithPath(), full);
    EXPECT_EQ(drag.NameOnly(), bare);
    EXPECT_EQ(drag.Extension(), ext);

    // The next drop replaces the lists.
    std::unique_ptr<QMimeData> one(Files({"/a/b.gub"}));
    Drop(window, one.get());
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(drag.NameWithPath(), std::vector<std::string>{"/a/b.gub"});
    EXPECT_EQ(drag.FileCount(), 1);
}

TEST(FileDrag, DragsWithoutALocalFileAndDisabledDropsAreRefused) {
    TestApp();
    TKeyCounter window;
    TFileDrag drag(&window);
    drag.SetEnableDrop(true);
    int fired = 0;
    drag.OnDrop = [&](TFileDrag*) { ++fired; };

    std::unique_ptr<QMimeData> remote(Files({}, {QUrl("https://example.org/x.gub")}));
    QMimeData text;
    // Plain text that looks like a path is still no file URL, so it's refused.
    text.setText("/a/b.gub");
    EXPECT_FALSE(DragAccepted(window, remote.get()));
    EXPECT_FALSE(DragAccepted(window, &text));
    Drop(window, remote.get());
    Drop(window, &text);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(drag.FileCount(), 0);

    // Names in any language come as the native paths of the same files.
    std::unique_ptr<QMimeData> names(Files({QString::fromUtf8("/a/\u0436.gub"), QString::fromUtf8("/a/caf\u00e9.gub")}));
    Drop(window, names.get());
    EXPECT_EQ(fired, 1);
    // The expected names are narrow literals, so this comparison relies on UTF-8 both for the
    // compiler's literals and for file names.
    EXPECT_EQ(drag.NameWithPath(), (std::vector<std::string>{"/a/\u0436.gub", "/a/caf\u00e9.gub"}));

    drag.SetEnableDrop(false);
    EXPECT_FALSE(window.acceptDrops());
    std::unique_ptr<QMimeData> local(Files({"/a/b.gub"}));
    EXPECT_FALSE(DragAccepted(window, local.get()));
    Drop(window, local.get());
    // The count is still 1 from the two named files; the drop after switching off added nothing.
    EXPECT_EQ(fired, 1);

    // Other events still reach the window.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(&window, &key);
    EXPECT_EQ(window.Keys, 1);
}

TEST(FileDrag, WithoutAnOwnerTheComponentIsInert) {
    TFileDrag drag(nullptr);
    // Without an owner there is no window to switch, so the request is ignored and the flag stays
    // false.
    drag.SetEnableDrop(true);
    EXPECT_FALSE(drag.EnableDrop());
}
