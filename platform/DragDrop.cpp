/*
 * Takes local files dropped on a window by filtering the window's events before it sees them. Drag
 * events are accepted only while the target is enabled and the drag holds a local file; a drop
 * makes the same check again and then calls the handler. The filter object holds the window, the
 * handler and the enabled state.
 */
#include "DragDrop.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include "ExceptionHandler.h"
#include "FileAccess.h"

std::vector<std::string> LocalFilesOf(const QMimeData* data) {
    std::vector<std::string> files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        const QString path = url.toLocalFile();
        if (!path.isEmpty()) files.push_back(PathFromQt(path));
    }
    return files;
}

class TDropTarget::TFilter : public QObject {
public:
    TFilter(QWidget* window, THandler handler) : Window(window), Handler(std::move(handler)) {
        if (Window) Window->installEventFilter(this);
    }
    ~TFilter() override {
        // The window may be destroyed first; QPointer is null by then, so neither call touches a
        // dead widget.
        if (Window) {
            Window->removeEventFilter(this);
            Window->setAcceptDrops(false);
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != Window) return false;
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                // One cast serves both events, since QDragEnterEvent derives from QDragMoveEvent.
                auto* drag = static_cast<QDragMoveEvent*>(event);
                if (Enabled && !LocalFilesOf(drag->mimeData()).empty())
                    drag->acceptProposedAction();
                else
                    drag->ignore();
                // True ends the event here, so the window's own drag handling cannot change the
                // answer.
                return true;
            }
            case QEvent::Drop: {
                auto* drop = static_cast<QDropEvent*>(event);
                const std::vector<std::string> files = Enabled ? LocalFilesOf(drop->mimeData()) : std::vector<std::string>();
                if (files.empty()) {
                    drop->ignore();
                    return true;
                }
                drop->acceptProposedAction();
                // The handler runs before this returns, so holding the list by reference is
                // enough; Guarded keeps its exceptions out of Qt's event dispatch.
                if (Handler) Guarded([this, &files] { Handler(files); });
                return true;
            }
            default:
                return false;
        }
    }

    QPointer<QWidget> Window;
    THandler Handler;
    bool Enabled = false;
};

TDropTarget::TDropTarget(QWidget* window, THandler handler)
    : Filter(std::make_unique<TFilter>(window, std::move(handler))) {}

TDropTarget::~TDropTarget() = default;

void TDropTarget::SetEnabled(bool enabled) {
    // Without a window the target stays disabled, whatever was asked.
    Filter->Enabled = enabled && Filter->Window;
    if (Filter->Window) Filter->Window->setAcceptDrops(Filter->Enabled);
}

bool TDropTarget::Enabled() const { return Filter->Enabled; }
