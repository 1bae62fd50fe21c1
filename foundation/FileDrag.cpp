/*
 * A drop arrives from the drop target, which exists only when there is an owner window, and is
 * split into three parallel lists before the handler runs, so one index names the same file in
 * each.
 */
#include "FileDrag.h"

#include "DragDrop.h"
#include "Errors.h"

TFileDrag::TFileDrag(QWidget* owner) {
    if (owner) Target = std::make_unique<TDropTarget>(owner, [this](const std::vector<std::string>& f) { FilesDropped(f); });
    SetEnableDrop(false);
}

TFileDrag::~TFileDrag() = default;

bool TFileDrag::EnableDrop() const { return Target && Target->Enabled(); }

void TFileDrag::SetEnableDrop(bool value) {
    if (Target) Target->SetEnabled(value);
}

void TFileDrag::FilesDropped(const std::vector<std::string>& files) {
    FNameWithPath.clear();
    FNameOnly.clear();
    FExtension.clear();
    FFileCount = CheckedInt32(static_cast<int64_t>(files.size()));
    for (const std::string& path : files) {
        // The bare name follows the last "/"; its extension follows its first ".".
        const size_t slash = path.rfind('/');
        const std::string bare = slash == std::string::npos ? path : path.substr(slash + 1);
        const size_t dot = bare.find('.');
        FNameWithPath.push_back(path);
        FNameOnly.push_back(bare);
        // For "/a/b.tar.gz" this stores "tar.gz"; a name without a dot still adds an empty entry,
        // which keeps the indexes aligned.
        FExtension.push_back(dot == std::string::npos ? std::string() : bare.substr(dot + 1));
    }
    if (OnDrop) OnDrop(this);
}
