/*
 * Turns a help context number, a topic name or a press of F1 into a page shown in one shared
 * viewer window. Contexts are kept as a dynamic property on widgets and menu actions; the window
 * shortcut and the menu filter look them up and pass the number to HelpContext. From there
 * HelpPageFor finds the page in the topic map, and OpenPage checks that the files exist before it
 * creates or reuses the viewer. The contents page set by SetHelpFile also fixes the folder of the
 * map and the pages, so it must be set before help is opened.
 */
#include "HelpViewer.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

#include "ExceptionHandler.h"
#include "FileAccess.h"
#include "MessageBox.h"

namespace {

const char* const TopicMapName = "topics.txt";
const char* const ContextProperty = "zorbin2HelpContext";
const char* const HelpKeyName = "zorbin2HelpKey";
// A longer map is refused by ReadWholeFile, and every lookup then ends at the contents page.
constexpr qint64 MaxTopicMapSize = 64 * 1024;

std::string& HelpFileName() {
    static std::string name;
    return name;
}

QString HelpFolder() { return QFileInfo(PathToQt(HelpFileName())).absolutePath(); }

class THelpWindow : public QWidget {
public:
    THelpWindow() {
        setWindowTitle(QString::fromUtf8((ApplicationTitle() + " Help").c_str()));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* bar = new QToolBar(this);
        Browser = new QTextBrowser(this);
        Browser->setOpenExternalLinks(false);
        Browser->setOpenLinks(true);
        QAction* back = bar->addAction(tr("&Back"), Browser, &QTextBrowser::backward);
        QAction* forward = bar->addAction(tr("&Forward"), Browser, &QTextBrowser::forward);
        bar->addAction(tr("&Contents"), this, [this] { Show(QString()); });
        // Both start disabled because there is no history yet; the browser's signals below switch
        // them from then on.
        back->setEnabled(false);
        forward->setEnabled(false);
        back->setShortcut(QKeySequence::Back);
        forward->setShortcut(QKeySequence::Forward);
        connect(Browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
        connect(Browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
        layout->addWidget(bar);
        layout->addWidget(Browser);
        resize(640, 560);
    }

    // An empty page is the contents.
    void Show(const QString& page) {
        StandOver(QApplication::activeModalWidget());
        QUrl url = QUrl::fromLocalFile(PathToQt(HelpFileName()));
        if (!page.isEmpty()) {
            // "contact.html#write" has its hash at 12, giving the file "contact.html" and the
            // fragment "write". The two are set apart because fromLocalFile would take "#" as part
            // of the file name. Without a hash, left(-1) returns the whole name.
            const qsizetype hash = page.indexOf('#');
            url = QUrl::fromLocalFile(HelpFolder() + "/" + page.left(hash));
            if (hash >= 0) url.setFragment(page.mid(hash + 1));
        }
        Browser->setSource(url);
        show();
        raise();
        activateWindow();
    }

    QTextBrowser* Browser;

private:
    // Asked for from a modal window, help is a window of that window's own: it stands in front
    // of it, and the modal window, which blocks every other window, leaves it free to take
    // clicks and keys. Asked for from anywhere else it is a window of its own again. It keeps
    // its place and size.
    void StandOver(QWidget* owner) {
        // A window cannot be its own parent, and an unchanged owner needs no setParent, which
        // would hide the window.
        if (owner == this || owner == parentWidget()) return;
        const bool wasVisible = isVisible();
        const QRect place = geometry();
        setParent(owner, Qt::Window);
        if (wasVisible) setGeometry(place);
    }
};

// As a child of a modal window the viewer is deleted along with it. The QPointer then becomes
// null, and OpenPage makes a new viewer.
QPointer<THelpWindow>& Viewer() {
    static QPointer<THelpWindow> viewer;
    return viewer;
}

// A page of the map must be a file of the help folder itself.
bool PlainPageName(const std::string& page) {
    // Only the part before "#" is checked, so an anchor may hold a slash, while "#write" alone is
    // refused for its empty file name.
    const std::string file = page.substr(0, page.find('#'));
    return !file.empty() && file.find('/') == std::string::npos && file.find('\\') == std::string::npos &&
           file != "." && file != "..";
}

void ShowHelpMissing(const QString& what) {
    ShowMessageBox("The help pages could not be opened: " + what.toUtf8().toStdString() +
                       " was not found.\r\nZorbin 2 looks for its help in the folder \"help\" beside the program.",
                   miError);
}

void OpenPage(const std::string& page) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    const QString contents = PathToQt(HelpFileName());
    if (HelpFileName().empty() || !IsRegularFile(HelpFileName())) {
        ShowHelpMissing(HelpFileName().empty() ? QStringLiteral("the help file") : contents);
        return;
    }
    QString name = QString::fromLatin1(page.c_str());
    if (!page.empty()) {
        const QString file = HelpFolder() + "/" + name.left(name.indexOf('#') < 0 ? name.size() : name.indexOf('#'));
        if (!QFileInfo(file).isFile()) {
            ShowHelpMissing(file);
            return;
        }
    }
    if (!Viewer()) {
        Viewer() = new THelpWindow;
        // The viewer is a widget, so it has to be deleted while the QApplication still exists.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { FreeHelpViewer(); });
    }
    Viewer()->Show(name);
}

class TMenuHelpFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
            return false;
        auto* menu = qobject_cast<QMenu*>(watched);
        if (!menu) return false;
        // The highlighted item comes first, then the menu's own action. With neither context set,
        // the key press goes on to the menu as usual.
        int32_t context = HelpContextOf(menu->activeAction());
        if (context == 0) context = HelpContextOf(menu->menuAction());
        if (context == 0) return false;
        Guarded([context] { HelpContext(context); });
        return true;
    }
};

// A property that was never set does not convert to a number and gives 0, so 0 means "no context"
// throughout and cannot serve as a real one.
int32_t ObjectContext(const QObject* object) {
    if (!object) return 0;
    bool ok = false;
    const int32_t context = object->property(ContextProperty).toInt(&ok);
    return ok ? context : 0;
}

// One F1 key per window: a key of each control would match together with the keys of the
// groups and the window around it, and two keys that match at once do nothing. It answers
// whatever has the focus, and with no focus at all.
class TWindowHelpKey : public QObject {
public:
    explicit TWindowHelpKey(QWidget* window) : QObject(window), Window(window) {
        setObjectName(QLatin1String(HelpKeyName));
        auto* key = new QShortcut(QKeySequence(Qt::Key_F1), window);
        key->setContext(Qt::WindowShortcut);
        connect(key, &QShortcut::activated, this, [this] { Guarded([this] { Open(); }); });
    }

    // When set, it replaces the window's property entirely: a result of 0 opens nothing, even if
    // the property holds a number.
    std::function<int32_t()> Own;

private:
    // The focused control's context, else that of the nearest group around it that has one,
    // else the window's own.
    void Open() const {
        int32_t context = 0;
        // Climbs from the focused control and stops at the first context found. An edit field
        // without one, inside a group with 50, opens 50. The window itself is left out of the loop
        // because Own may answer for it.
        for (QWidget* w = QApplication::focusWidget(); w && w != Window && !w->isWindow() && context == 0;
             w = w->parentWidget())
            context = ObjectContext(w);
        if (context == 0) context = Own ? Own() : ObjectContext(Window);
        if (context != 0) HelpContext(context);
    }

    QWidget* Window;
};

// Finds the window's existing key by object name, so repeated calls never add a second F1
// shortcut, which would make the key ambiguous. The class has no Q_OBJECT, hence dynamic_cast
// rather than qobject_cast.
TWindowHelpKey* WindowHelpKey(QWidget* window) {
    if (auto* key = dynamic_cast<TWindowHelpKey*>(
            window->findChild<QObject*>(QLatin1String(HelpKeyName), Qt::FindDirectChildrenOnly)))
        return key;
    return new TWindowHelpKey(window);
}

}  // namespace

void SetHelpFile(const std::string& contentsPage) { HelpFileName() = contentsPage; }
const std::string& HelpFile() { return HelpFileName(); }

// The map is read afresh at each call, so an edited map takes effect without a restart.
std::string HelpPageFor(const std::string& key) {
    if (HelpFileName().empty() || key.empty()) return std::string();
    QByteArray text;
    try {
        const std::vector<uint8_t> bytes = ReadWholeFile(PathFromQt(HelpFolder() + "/" + TopicMapName), MaxTopicMapSize);
        text = QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    } catch (const EFileError&) {
        return std::string();
    }
    for (const QByteArray& rawLine : text.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        // Runs of blanks and tabs count as one separator, so "50   newgame.html" still gives two
        // fields. Any other number of fields skips the line, so a key cannot contain a blank.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() != 2 || fields[0].toStdString() != key) continue;
        const std::string page = fields[1].toStdString();
        // The first line with the key decides: if its page name is refused, later lines with the
        // same key are not tried.
        return PlainPageName(page) ? page : std::string();
    }
    return std::string();
}

void HelpContents() { OpenPage(std::string()); }

// A context or topic the map does not name opens the contents.
void HelpContext(int32_t context) { OpenPage(HelpPageFor(std::to_string(context))); }
void HelpJump(const std::string& topic) { OpenPage(HelpPageFor(topic)); }

// The F1 key goes to the window the widget is in at this moment, so call this once the widget has
// been placed in its final window.
void SetHelpContext(QWidget* widget, int32_t context) {
    widget->setProperty(ContextProperty, context);
    WindowHelpKey(widget->window());
}

// Takes the window itself; unlike the overload for a number, it does not climb from a child to its
// window.
void SetHelpContext(QWidget* window, std::function<int32_t()> context) {
    WindowHelpKey(window)->Own = std::move(context);
}

// Only stores the number; F1 reaches it through a menu that was given to EnableMenuHelp.
void SetHelpContext(QAction* action, int32_t context) { action->setProperty(ContextProperty, context); }

int32_t HelpContextOf(const QAction* action) { return ObjectContext(action); }

// The menu owns the filter, so both go together. A submenu is a separate object and needs its own
// call.
void EnableMenuHelp(QMenu* menu) { menu->installEventFilter(new TMenuHelpFilter(menu)); }

QWidget* HelpViewerWindow() { return Viewer(); }

// Harmless when there is no viewer, and help can be opened again afterwards, since the pointer
// clears itself.
void FreeHelpViewer() { delete Viewer().data(); }
