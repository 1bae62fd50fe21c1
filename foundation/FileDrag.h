#pragma once
// Files dropped on a window: the lists of the last drop and the handler that acts on it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;
class TDropTarget;

class TFileDrag {
public:
    // Without an owner window the component stays inert. Dropping starts switched off.
    explicit TFileDrag(QWidget* owner);
    ~TFileDrag();
    TFileDrag(const TFileDrag&) = delete;
    TFileDrag& operator=(const TFileDrag&) = delete;

    const std::vector<std::string>& NameWithPath() const { return FNameWithPath; }
    const std::vector<std::string>& NameOnly() const { return FNameOnly; }
    const std::vector<std::string>& Extension() const { return FExtension; }
    int32_t FileCount() const { return FFileCount; }

    bool EnableDrop() const;
    void SetEnableDrop(bool value);

    std::function<void(TFileDrag* sender)> OnDrop;

    // One drop of files in the order the drag gave them; fills the lists and fires OnDrop.
    void FilesDropped(const std::vector<std::string>& files);

private:
    std::vector<std::string> FNameWithPath;
    std::vector<std::string> FNameOnly;
    std::vector<std::string> FExtension;
    int32_t FFileCount = 0;
    std::unique_ptr<TDropTarget> Target;
};
