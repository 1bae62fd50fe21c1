#pragma once
// Local files dragged onto a window from the desktop or a file manager.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMimeData;
class QWidget;

// The local files a drag carries, in its order, as native paths; other URLs are left out.
std::vector<std::string> LocalFilesOf(const QMimeData* data);

// Watches a window for drops. A drag that carries no local file is refused, so it is never
// dropped; a drop hands its local files to the handler.
class TDropTarget {
public:
    using THandler = std::function<void(const std::vector<std::string>& files)>;
    TDropTarget(QWidget* window, THandler handler);
    ~TDropTarget();
    TDropTarget(const TDropTarget&) = delete;
    TDropTarget& operator=(const TDropTarget&) = delete;

    void SetEnabled(bool enabled);
    bool Enabled() const;

private:
    class TFilter;
    std::unique_ptr<TFilter> Filter;
};
